// What another copy of the program saves reaches this one as a change of a table, a competition
// and a record, without a re-read of the data: by the server's notices, or by a look at the file.
// Runs on the file and on the server.
#include "core/records/ChangeWatcher.h"
#include "core/records/EditorData.h"
#include "core/records/RecordVersion.h"
#include "core/store/Database.h"
#include "core/store/Installation.h"
#include "core/store/LeagueStore.h"
#include "core/store/ServerStore.h"
#include "core/table/Standings.h"
#include "tests/common/TestFolder.h"
#include "widgets/Udm.h"

#include <QScopeGuard>
#include <QtTest>
#include <ctime>

namespace {

// The promise is "within a second"; the tests allow half a second more for a busy machine and
// the sanitizers, which is still far below what a missing notice would take (never).
constexpr int kWithinMs = 1500;

struct League
{
    qint64 a = TestFolder::insertTeam(QStringLiteral("Lúčky"));
    qint64 b = TestFolder::insertTeam(QStringLiteral("Čierna"));
    qint64 liga = TestFolder::insertCompetition(QStringLiteral("Liga"), {a, b});
    qint64 match = TestFolder::insertMatch(liga, QStringLiteral("2026-08-02"), a, b, 1, 0);
};

// Every batch the watcher hands on, in order.
struct Heard
{
    QList<QList<RecordChange>> batches;
    QMetaObject::Connection link = QObject::connect(
        &dm->Zmeny, &ChangeWatcher::changed, [this](const QList<RecordChange>& c) { batches.append(c); });
    ~Heard() { QObject::disconnect(link); }

    bool has(const QString& table, qint64 record) const
    {
        return std::any_of(batches.cbegin(), batches.cend(), [&](const QList<RecordChange>& b) {
            return concernsRecord(b, table, record) && !b.first().anything();
        });
    }
    bool hasAnything() const
    {
        return std::any_of(batches.cbegin(), batches.cend(), [](const QList<RecordChange>& b) {
            return std::any_of(b.cbegin(), b.cend(), [](const RecordChange& c) { return c.anything(); });
        });
    }
};

// A second copy of the program on the same records: its own connection, as the other process has.
struct OtherCopy
{
    Connection c;
    explicit OtherCopy(const TestFolder& f)
    {
        if (const QString why = thrownMessage([&] { openInstallation(c, f.path()); }); !why.isEmpty())
            qFatal("the second copy does not open: %s", qPrintable(why));
    }
    SaveOutcome saveScore(const League& l, int home)
    {
        Query w(c);
        return EditorData::updateMatch(w, l.match,
                                       EditorData::Match{QDate(2026, 8, 2), l.a, l.b, home, 0, false},
                                       recordVersion(c, RecordKey::match(l.match)));
    }
};

double cpuSeconds()
{
    return double(std::clock()) / CLOCKS_PER_SEC;
}

} // namespace

class TestDataChanges : public QObject
{
    Q_OBJECT
private slots:
    void anotherCopysSaveArrives()
    {
        TestFolder f;
        const League l;
        dm->Zmeny.start();
        Heard heard;
        // This copy's own save is no news to it: the window that saved reads its list itself.
        const qint64 own = TestFolder::insertMatch(l.liga, QStringLiteral("2026-08-09"), l.b, l.a, 2, 2);
        dm->Zmeny.check();

        OtherCopy other(f);
        QVERIFY(other.saveScore(l, 4).saved());
        QTRY_VERIFY_WITH_TIMEOUT(heard.has(QStringLiteral("VYSLEDKY"), l.match), kWithinMs);
        QVERIFY(!heard.has(QStringLiteral("VYSLEDKY"), own));
        const RecordChange& c = heard.batches.last().first();
        QCOMPARE(c.table, QStringLiteral("VYSLEDKY"));
        QCOMPARE(c.competition, l.liga);
        QVERIFY(concerns(heard.batches.last(), {QStringLiteral("VYSLEDKY")}, l.liga));
        QVERIFY(!concerns(heard.batches.last(), {QStringLiteral("VYSLEDKY")}, l.liga + 1));
        QVERIFY(!concerns(heard.batches.last(), {QStringLiteral("MUZSTVA")}));

        // A deleted team and its membership: two tables in one batch, the team without a competition.
        heard.batches.clear();
        const qint64 extra = TestFolder::insertTeam(QStringLiteral("Senec"));
        other.c.execute(
            QStringLiteral("INSERT INTO SUTAZ_MUZSTVA (ID_SUTAZ, ID_MUZSTVO, KOREKCIA) VALUES (?, ?, 0)"),
            {l.liga, extra});
        {
            Transaction t(other.c);
            other.c.execute(QStringLiteral("DELETE FROM SUTAZ_MUZSTVA WHERE ID_MUZSTVO = ?"), {extra});
            other.c.execute(QStringLiteral("DELETE FROM MUZSTVA WHERE ID_MUZSTVO = ?"), {extra});
            t.commit();
        }
        QTRY_VERIFY_WITH_TIMEOUT(heard.has(QStringLiteral("MUZSTVA"), extra), kWithinMs);
        QVERIFY(heard.has(QStringLiteral("SUTAZ_MUZSTVA"), extra));
        QVERIFY(concernsRecord(heard.batches.last(), QStringLiteral("SUTAZ_MUZSTVA"), extra, l.liga));
    }

    // On a server the admin's change of the server's points reaches every open copy's tables, of
    // every competition (the file's points are each computer's own file).
    void serverPointsChangeArrives()
    {
        TestFolder f;
        const League l;
        if (!TestFolder::onServer()) {
            // A file keeps no points of its own, each computer's settings file has them: the
            // server's row is not there to write.
            Query q(dm->ADOConnection1);
            QVERIFY_THROWS_EXCEPTION(AppError, LeagueStore(q).saveServerPoints(Scoring{}));
            return;
        }
        dm->Zmeny.start();
        Heard heard;
        OtherCopy other(f);
        Query q(other.c);
        Scoring points;
        points.W = 2;
        LeagueStore(q).saveServerPoints(points);
        QTRY_VERIFY_WITH_TIMEOUT(heard.has(QStringLiteral("NASTAVENIE"), 1), kWithinMs);
        QVERIFY(concerns(heard.batches.last(), standingsTables(), l.liga));
        QVERIFY(concerns(heard.batches.last(), standingsTables(), l.liga + 1));
    }

    // A season's import at once: a batch or two that say "anything", not a flood of them.
    void manyChangesComeAsOneBatch()
    {
        TestFolder f;
        const League l;
        dm->Zmeny.start();
        Heard heard;
        OtherCopy other(f);
        {
            Transaction t(other.c);
            for (int i = 0; i < ChangeWatcher::kMaxRows + 5; ++i)
                other.c.execute(
                    QStringLiteral("INSERT INTO VYSLEDKY (ID_SUTAZ, DATUM, HOME, AWAY, HOME_GOAL, "
                                   "AWAY_GOAL, KONTUMACIA) VALUES (?, '2026-09-01', ?, ?, 1, 1, 0)"),
                    {l.liga, l.a, l.b});
            t.commit();
        }
        const auto heardAll = [&] {
            qsizetype n = 0;
            for (const QList<RecordChange>& b : heard.batches)
                n += b.size();
            return heard.hasAnything() || n >= ChangeWatcher::kMaxRows + 5;
        };
        QTRY_VERIFY_WITH_TIMEOUT(heardAll(), kWithinMs);
        QVERIFY2(heard.batches.size() <= 2, qPrintable(QString::number(heard.batches.size())));
    }

    // The connection goes away under the watcher: nothing crashes and nothing spins. On the server
    // the watcher makes it again by itself, without a statement of the program, says meanwhile
    // that it does not follow, and counts everything as changed, as notices sent meanwhile are
    // lost; the file is opened again by the program.
    void watcherOutlivesItsConnection()
    {
        TestFolder f;
        const League l;
        dm->Zmeny.start();
        Heard heard;
        QList<bool> following;
        const auto link = connect(&dm->Zmeny, &ChangeWatcher::followingChanged,
                                  [&following](bool on) { following.append(on); });
        const auto unlink = qScopeGuard([&link] { disconnect(link); });
        OtherCopy other(f);
        const int before =
            dm->ADOConnection1.isServer() ? dm->ADOConnection1.server()->connectionNumber() : 0;
        if (dm->ADOConnection1.isServer()) {
            Query mine(dm->ADOConnection1);
            mine.setSql(QStringLiteral("SELECT pg_backend_pid() AS P"));
            mine.open();
            Query q(other.c);
            q.setSql(QStringLiteral("SELECT pg_terminate_backend(CAST(? AS INTEGER))"));
            q.setParams({mine.asInteger(QStringLiteral("P"))});
            q.open();
        } else {
            dm->ADOConnection1.close();
        }
        // A dead socket is always ready to read: a watcher that kept waiting on it would take a
        // whole processor for the time below.
        const double cpu = cpuSeconds();
        QTest::qWait(3 * ChangeWatcher::kPollMs);
        QVERIFY2(cpuSeconds() - cpu < 0.5, "the watcher spins on a lost connection");

        if (dm->ADOConnection1.isServer()) {
            QTRY_VERIFY_WITH_TIMEOUT(heard.hasAnything(), ChangeWatcher::kReconnectMs + kWithinMs);
            QVERIFY(dm->ADOConnection1.server()->connectionNumber() > before);
            QCOMPARE(following, (QList<bool>{false, true}));
            QVERIFY(dm->Zmeny.following());
        } else {
            QVERIFY_THROWS_NO_EXCEPTION(openInstallation(dm->ADOConnection1, f.path()));
            dm->Zmeny.check(); // what the file holds now is where the watcher starts from
            QVERIFY(following.isEmpty());
        }
        heard.batches.clear();
        QVERIFY(other.saveScore(l, 7).saved());
        QCOMPARE(recordVersion(dm->ADOConnection1, RecordKey::match(l.match)), 2);
        QTRY_VERIFY_WITH_TIMEOUT(heard.has(QStringLiteral("VYSLEDKY"), l.match), kWithinMs);
    }
};

QTEST_GUILESS_MAIN(TestDataChanges)
#include "test_data_changes.moc"
