// Schema versions: a file of the release before them opens, gains every step and shows the same
// tables; a new file is current; a file of a newer program and a failed step change nothing.
#include "core/planning/Demo.h"
#include "core/publish/FragmentRenderer.h"
#include "core/publish/Outputs.h"
#include "core/records/RecordVersion.h"
#include "core/store/Database.h"
#include "core/store/Installation.h"
#include "core/store/SchemaVersions.h"
#include "core/store/StageStore.h"
#include "core/table/HtmlFragment.h"
#include "core/table/Standings.h"
#include "tests/common/TestFolder.h"
#include "widgets/Shared.h"
#include "widgets/Udm.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <sqlite3.h>

namespace {

const QString kOldRelease = QStringLiteral(LIGOVKA_UPGRADE_DATA "/v0");
// The release with the first schema step, before record versions and the history.
const QString kVersionOneRelease = QStringLiteral(LIGOVKA_UPGRADE_DATA "/v1");
// The release before the keys of saves.
const QString kVersionFiveRelease = QStringLiteral(LIGOVKA_UPGRADE_DATA "/v5");
// The release before the server guarded its records by itself and each competition kept its sport.
const QString kVersionSixRelease = QStringLiteral(LIGOVKA_UPGRADE_DATA "/v6");

// A copy of the old release's folder: opening upgrades the file in place.
bool copyOldRelease(const QTemporaryDir& to, const QString& release = kOldRelease)
{
    for (const QString& name : {kDatabaseFile, kInstallFile})
        if (!QFile::copy(QDir(release).filePath(name), QDir(to.path()).filePath(name)))
            return false;
    return true;
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One number read from the file with SQLCipher alone, so that nothing upgrades it; -1 on failure.
qint64 rawScalar(const QString& path, const QByteArray& key, const char* sql)
{
    sqlite3* db = nullptr;
    qint64 value = -1;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
            SQLITE_OK &&
        sqlite3_key(db, key.constData(), int(key.size())) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            value = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close_v2(db);
    return value;
}

const char* const kHasVersionTable = "SELECT COUNT(*) FROM sqlite_master WHERE name = 'VERZIA'";
const char* const kHasRuleColumn =
    "SELECT COUNT(*) FROM sqlite_master WHERE name = 'SUTAZ' AND sql LIKE '%PORADIE%'";
const QByteArray kOldPassword = QByteArrayLiteral("Heslo-stareho-vydania-1");
const QByteArray kVersionOnePassword = QByteArrayLiteral("Heslo-vydania-1-skuska");
const QByteArray kVersionFivePassword = QByteArrayLiteral("Heslo-vydania-5-skuska");
const QByteArray kVersionSixPassword = QByteArrayLiteral("Heslo-vydania-6-skuska");

qint64 scalar(Connection& c, const QString& sql)
{
    Query q(c);
    q.setSql(sql);
    q.open();
    return q.cell(0, 0).toLongLong();
}

// What step 7 added on the server, taken away again; an editor deletes matches himself, as
// before it.
void dropRecordGuards(Connection& c)
{
    c.execute(QStringLiteral("DROP TRIGGER VYSLEDKY_ODKAZY ON VYSLEDKY;"
                             "DROP TRIGGER SUTAZ_MUZSTVA_ODKAZY ON SUTAZ_MUZSTVA;"
                             "DROP FUNCTION ODKAZY_KONTROLA(); DROP FUNCTION ZMAZ_ZAPAS(INTEGER, INTEGER);"
                             "ALTER TABLE VYSLEDKY DROP CONSTRAINT VYSLEDKY_DVE_MUZSTVA,"
                             " DROP CONSTRAINT VYSLEDKY_GOLY;"
                             "DROP TRIGGER MUZSTVA_NAZOV ON MUZSTVA; DROP TRIGGER SUTAZ_NAZOV ON SUTAZ;"
                             "DROP FUNCTION NAZOV_KONTROLA();"
                             "DO $d$ BEGIN EXECUTE format('GRANT DELETE ON VYSLEDKY TO %I',"
                             " (SELECT SKUPINA FROM ROLY WHERE ROLA = 'editor')); END $d$"));
}

// What the stages' step added, taken away again on the server.
void dropStages(Connection& c)
{
    c.execute(
        QStringLiteral("DROP TABLE FAZA, SKUPINA, SKUPINA_MUZSTVA, DVOJICA;"
                       "ALTER TABLE VYSLEDKY DROP COLUMN ID_FAZA, DROP COLUMN ID_SKUPINA, DROP COLUMN "
                       "ID_DVOJICA, DROP COLUMN HOME_GOAL_PP, DROP COLUMN AWAY_GOAL_PP, DROP COLUMN HOME_PK,"
                       " DROP COLUMN AWAY_PK"));
}

// What step 10 added, taken away again on the server.
void dropSets(Connection& c)
{
    c.execute(
        QStringLiteral("ALTER TABLE SUTAZ DROP COLUMN NAJVIAC_SETOV; ALTER TABLE VYSLEDKY DROP COLUMN SETY"));
}

// What steps 8 to 11 added, taken away again on the server (the history's function, made again
// by step 9, writes the history of the tables before it as it did).
void dropSports(Connection& c)
{
    dropStages(c);
    dropSets(c);
    c.execute(QStringLiteral("DROP TABLE NASTAVENIE;"
                             "ALTER TABLE SUTAZ DROP COLUMN SPORT, DROP COLUMN BODY;"
                             "ALTER TABLE VYSLEDKY DROP COLUMN ROZHODNUTIE"));
}

// What the steps after the first added, taken away again on the server. The group roles stay,
// as a dropped database's would: the step takes them over.
void dropLaterSteps(Connection& c)
{
    dropSports(c);
    dropRecordGuards(c);
    c.execute(QStringLiteral(
        "DROP TABLE ULOZENIA; DROP TABLE PRAVA, ROLY CASCADE;"
        "DROP POLICY CITANIE ON VYSLEDKY; DROP POLICY SPRAVCA ON VYSLEDKY;"
        "DROP POLICY CITANIE ON SUTAZ_MUZSTVA; DROP POLICY SPRAVCA ON SUTAZ_MUZSTVA;"
        "ALTER TABLE VYSLEDKY DISABLE ROW LEVEL SECURITY; ALTER TABLE SUTAZ_MUZSTVA DISABLE ROW LEVEL "
        "SECURITY;"
        "DROP TABLE HISTORIA; DROP FUNCTION HISTORIA_ZAPIS() CASCADE; DROP FUNCTION HISTORIA_OZNAM();"
        "DROP FUNCTION HISTORIA_RIADOK(JSON);"
        "ALTER TABLE MUZSTVA DROP COLUMN VERZIA; ALTER TABLE SUTAZ DROP COLUMN VERZIA;"
        "ALTER TABLE SUTAZ_MUZSTVA DROP COLUMN VERZIA; ALTER TABLE VYSLEDKY DROP COLUMN VERZIA"));
}

// This release's database on the server with the invented season, made older: `undo` takes
// away what the later steps added. The connection string.
QString olderServer(const std::function<void(Connection&)>& undo)
{
    QString server = TestFolder::newServerSchema();
    Connection c;
    c.connectServer(server);
    initServerDatabase(c, true);
    undo(c);
    return server;
}

// The release with the first step on the server: the season as that release wrote it.
QString versionOneOnServer()
{
    return olderServer([](Connection& c) {
        dropLaterSteps(c);
        c.execute(QStringLiteral("UPDATE VERZIA SET CISLO = 1"));
    });
}

// The first release's database on the server: its tables (no version table, no rule column)
// and the same invented season, which its code wrote as this one does. The connection string.
QString firstReleaseOnServer()
{
    return olderServer([](Connection& c) {
        c.execute(QStringLiteral("DROP TABLE VERZIA; ALTER TABLE SUTAZ DROP COLUMN PORADIE"));
        dropLaterSteps(c);
    });
}

// The release before the keys of saves on the server, as it wrote its database.
QString versionFiveOnServer()
{
    return olderServer([](Connection& c) {
        dropSports(c);
        dropRecordGuards(c);
        c.execute(QStringLiteral("DROP TABLE ULOZENIA; UPDATE VERZIA SET CISLO = 5"));
    });
}

// The release before the server guarded its records and competitions kept a sport, with what it
// let through: a team playing itself, negative goals. The connection string.
QString versionSixOnServer()
{
    return olderServer([](Connection& c) {
        dropSports(c);
        dropRecordGuards(c);
        c.execute(QStringLiteral("UPDATE VERZIA SET CISLO = 6"));
    });
}

qint64 serverTables(Connection& c, const char* name)
{
    return scalar(c, QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = "
                                    "current_schema() AND table_name = '%1'")
                         .arg(QLatin1String(name)));
}

} // namespace

class TestDataVersions : public QObject
{
    Q_OBJECT
private slots:
    void stepsAreNumberedWithoutGaps()
    {
        int expected = 1;
        for (const SchemaStep& s : schemaSteps())
            QCOMPARE(s.version, expected++);
        QCOMPARE(currentSchemaVersion(), int(schemaSteps().size()));
    }

    void newFileIsCurrent()
    {
        TestFolder f;
        QCOMPARE(schemaVersion(dm->ADOConnection1), currentSchemaVersion());
        QCOMPARE(scalar(dm->ADOConnection1, QStringLiteral("SELECT COUNT(*) FROM VERZIA")), qint64(1));
        const qint64 id = TestFolder::insertCompetition(QStringLiteral("Nová"), {});
        QCOMPARE(loadTieRule(dm->Work2, int(id)).key, QStringLiteral("skore"));
    }

    void oldReleaseOpensWithTheSameTables_data()
    {
        QTest::addColumn<int>("release");
        QTest::addColumn<QString>("competition");
        QTest::addColumn<int>("viewNumber");
        QTest::addColumn<QString>("golden");
        for (int release : {0, 1, 6}) {
            const QByteArray v = "v" + QByteArray::number(release) + ": ";
            QTest::newRow(v + "league overall")
                << release << "Krajská liga mužov 2026/27" << int(kOverall) << "krajska-celkom.html";
            QTest::newRow(v + "league away")
                << release << "Krajská liga mužov 2026/27" << int(kAway) << "krajska-vonku.html";
            QTest::newRow(v + "winter cup")
                << release << "Zimný turnaj 2027" << int(kOverall) << "zimny-celkom.html";
        }
    }

    void oldReleaseOpensWithTheSameTables()
    {
        QFETCH(int, release);
        QFETCH(QString, competition);
        QFETCH(int, viewNumber);
        const auto view = TableView(viewNumber);
        QFETCH(QString, golden);
        QTemporaryDir dir;
        Connection c;
        qint64 history = 0;
        if (TestFolder::onServer()) {
            const QString server = release == 0   ? firstReleaseOnServer()
                                   : release == 1 ? versionOneOnServer()
                                                  : versionSixOnServer();
            if (release == 6) {
                Connection raw;
                raw.connectServer(server);
                history = scalar(raw, QStringLiteral("SELECT COUNT(*) FROM HISTORIA"));
            }
            QVERIFY_THROWS_NO_EXCEPTION(c.openServer(server));
        } else if (release == 0) {
            QVERIFY(copyOldRelease(dir));
            QCOMPARE(rawScalar(dir.filePath(kDatabaseFile), kOldPassword, kHasVersionTable), qint64(0));
            QVERIFY_THROWS_NO_EXCEPTION(openInstallation(c, dir.path()));
        } else {
            const bool six = release == 6;
            QVERIFY(copyOldRelease(dir, six ? kVersionSixRelease : kVersionOneRelease));
            QCOMPARE(rawScalar(dir.filePath(kDatabaseFile), six ? kVersionSixPassword : kVersionOnePassword,
                               "SELECT CISLO FROM VERZIA"),
                     qint64(release));
            if (six)
                history = rawScalar(dir.filePath(kDatabaseFile), kVersionSixPassword,
                                    "SELECT COUNT(*) FROM HISTORIA");
            QVERIFY_THROWS_NO_EXCEPTION(openInstallation(c, dir.path()));
        }
        // Every record starts at version 1, and the history starts empty (a release with the
        // history keeps the demo's inserts): the upgrade itself is no officer's change.
        QCOMPARE(scalar(c, QStringLiteral("SELECT COUNT(*) FROM VYSLEDKY WHERE VERZIA <> 1")), qint64(0));
        QVERIFY(scalar(c, QStringLiteral("SELECT COUNT(*) FROM VYSLEDKY")) > 0);
        QCOMPARE(scalar(c, QStringLiteral("SELECT COUNT(*) FROM HISTORIA")), history);
        QCOMPARE(schemaVersion(c), currentSchemaVersion());
        Query q(c);
        q.setSql(QStringLiteral("SELECT ID_SUTAZ FROM SUTAZ WHERE NAZOV = ?"));
        q.setParams({competition});
        q.open();
        QCOMPARE(q.recordCount(), 1);
        const int id = int(q.asInteger(QStringLiteral("ID_SUTAZ")));
        QCOMPARE(loadTieRule(q, id).key, QStringLiteral("skore"));
        // Every competition is football, with no points of its own, and every match was decided
        // in regulation time.
        QCOMPARE(scalar(c, QStringLiteral("SELECT COUNT(*) FROM SUTAZ WHERE SPORT <> 'futbal' OR BODY IS NOT "
                                          "NULL")),
                 qint64(0));
        QCOMPARE(
            scalar(c, QStringLiteral("SELECT COUNT(*) FROM VYSLEDKY WHERE ROZHODNUTIE <> '' OR SETY <> ''")),
            qint64(0));
        // A volleyball match has at most five sets unless a competition says three.
        QCOMPARE(scalar(c, QStringLiteral("SELECT COUNT(*) FROM SUTAZ WHERE NAJVIAC_SETOV <> 5")), qint64(0));
        // Each competition is one round-robin stage holding all its matches, none of them after
        // extra time or penalties.
        const QList<StageRecord> stages = StageStore(q).stages(id);
        QCOMPARE(stages.size(), 1);
        QCOMPARE(stages.first().id, 0);
        QCOMPARE(int(stages.first().kind), int(StageKind::RoundRobin));
        QCOMPARE(scalar(c, QStringLiteral(
                               "SELECT COUNT(*) FROM VYSLEDKY WHERE ID_FAZA IS NOT NULL OR ID_DVOJICA IS "
                               "NOT NULL OR HOME_GOAL_PP IS NOT NULL OR HOME_PK IS NOT NULL")),
                 qint64(0));
        // A server keeps the points of such competitions, the defaults after the upgrade; a file
        // keeps taking them from its settings file.
        if (TestFolder::onServer()) {
            QCOMPARE(serverTables(c, "nastavenie"), qint64(1));
            const Scoring points = LeagueStore(q).footballPoints();
            QCOMPARE((QList<int>{points.W, points.T, points.L, int(points.PlusMinus)}),
                     (QList<int>{3, 1, 0, 1}));
        } else {
            QCOMPARE(
                scalar(c, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'NASTAVENIE'")),
                qint64(0));
        }
        Query members(c);
        const Standings t = openedTable(LeagueStore(members), Scope{int(id)}, Scoring{}, view);
        const QByteArray expected = readFile(QDir(kOldRelease).filePath(golden));
        QVERIFY(!expected.isEmpty());
        QCOMPARE(crlfUtf8(htmlFragment(tablePublication(t, view, competition))), expected);
    }

    // The release before the keys of saves: the upgraded database keeps a save's key with the
    // record, and a second try under the same key finds the first instead of saving again.
    void releaseBeforeSaveKeysUpgrades()
    {
        QTemporaryDir dir;
        Connection c;
        if (TestFolder::onServer()) {
            QVERIFY_THROWS_NO_EXCEPTION(c.openServer(versionFiveOnServer()));
        } else {
            QVERIFY(copyOldRelease(dir, kVersionFiveRelease));
            QCOMPARE(rawScalar(dir.filePath(kDatabaseFile), kVersionFivePassword, "SELECT CISLO FROM VERZIA"),
                     qint64(5));
            QVERIFY_THROWS_NO_EXCEPTION(openInstallation(c, dir.path()));
        }
        QCOMPARE(schemaVersion(c), currentSchemaVersion());
        const qint64 teams = scalar(c, QStringLiteral("SELECT COUNT(*) FROM MUZSTVA"));
        QVERIFY(teams > 0);
        SaveKey key;
        Query q(c);
        const auto insert = [&] {
            q.setSql(QStringLiteral("INSERT INTO MUZSTVA (NAZOV) VALUES ('Nové mužstvo')"));
            q.execSql();
            return c.lastInsertId();
        };
        const InsertOutcome first = insertOnce(c, &key, {QStringLiteral("Nové mužstvo")}, insert);
        QVERIFY(!first.earlier);
        QCOMPARE(key.text().size(), 32);
        const InsertOutcome again = insertOnce(c, &key, {QStringLiteral("Nové mužstvo")}, insert);
        QVERIFY(again.earlier);
        QVERIFY(!again.changed);
        QCOMPARE(again.id, first.id);
        QCOMPARE(scalar(c, QStringLiteral("SELECT COUNT(*) FROM MUZSTVA")), teams + 1);
        // Another record gets a key of its own.
        const QString firstKey = key.text();
        key.renew();
        const InsertOutcome other = insertOnce(c, &key, {}, insert);
        QVERIFY(!other.earlier);
        QVERIFY(key.text() != firstKey);
        QCOMPARE(scalar(c, QStringLiteral("SELECT COUNT(*) FROM ULOZENIA")), qint64(2));
    }

    // The release before the server guarded its records: unsound rows it let in stay readable and
    // the upgrade goes through; from then on the server refuses them, also to the owner, with the
    // rule in Slovak, and a kept row is checked when it is saved again. The file keeps its rules
    // in the program.
    void releaseBeforeRecordGuardsUpgrades()
    {
        QTemporaryDir dir;
        Connection c;
        qint64 selfMatch = 0;
        if (TestFolder::onServer()) {
            const QString server = versionSixOnServer();
            {
                Connection old;
                old.connectServer(server);
                QCOMPARE(schemaVersion(old), 6);
                old.execute(
                    QStringLiteral("INSERT INTO VYSLEDKY (ID_SUTAZ, DATUM, HOME, AWAY, HOME_GOAL, AWAY_GOAL) "
                                   "VALUES (1, '2027-05-01', 1, 1, 2, 2), (1, '2027-05-08', 1, 2, -1, 0)"));
                selfMatch = scalar(old, QStringLiteral("SELECT MIN(ID) FROM VYSLEDKY WHERE HOME = AWAY"));
            }
            QVERIFY_THROWS_NO_EXCEPTION(c.openServer(server));
        } else {
            QVERIFY(copyOldRelease(dir, kVersionSixRelease));
            QCOMPARE(rawScalar(dir.filePath(kDatabaseFile), kVersionSixPassword, "SELECT CISLO FROM VERZIA"),
                     qint64(6));
            QVERIFY_THROWS_NO_EXCEPTION(openInstallation(c, dir.path()));
        }
        QCOMPARE(schemaVersion(c), currentSchemaVersion());
        QVERIFY(scalar(c, QStringLiteral("SELECT COUNT(*) FROM VYSLEDKY")) > 0);
        if (!TestFolder::onServer())
            return;
        QCOMPARE(
            scalar(c, QStringLiteral("SELECT COUNT(*) FROM VYSLEDKY WHERE HOME = AWAY OR HOME_GOAL < 0")),
            qint64(2));
        const auto refusal = [&c](const QString& sql) {
            try {
                c.execute(sql);
            } catch (const AppError& e) {
                return e.message();
            }
            return QString();
        };
        QCOMPARE(refusal(QStringLiteral("INSERT INTO VYSLEDKY (ID_SUTAZ, DATUM, HOME, AWAY) "
                                        "VALUES (1, '2027-06-01', 3, 3)")),
                 QStringLiteral("Server zmenu odmietol: mužstvo nemôže hrať samo so sebou."));
        QCOMPARE(
            refusal(QStringLiteral("INSERT INTO VYSLEDKY (ID_SUTAZ, DATUM, HOME, AWAY, HOME_GOAL, AWAY_GOAL) "
                                   "VALUES (1, '2027-06-01', 3, 4, 0, -2)")),
            QStringLiteral("Server zmenu odmietol: počet gólov nemôže byť záporný."));
        QCOMPARE(
            refusal(QStringLiteral("UPDATE VYSLEDKY SET DATUM = '2027-05-02' WHERE ID = %1").arg(selfMatch)),
            QStringLiteral("Server zmenu odmietol: mužstvo nemôže hrať samo so sebou."));
        QCOMPARE(refusal(QStringLiteral("UPDATE VYSLEDKY SET AWAY = 2 WHERE ID = %1").arg(selfMatch)),
                 QString());
    }

    // The release before volleyball's sets: its competitions have at most five sets a match and
    // its matches no set scores; the set scores of a match are then kept, written into the
    // change history and, on a server, changed by an editor as the goals are.
    void releaseBeforeSetsUpgrades()
    {
        QTemporaryDir dir;
        Connection c;
        if (TestFolder::onServer()) {
            const QString server = olderServer([](Connection& old) {
                dropStages(old);
                dropSets(old);
                old.execute(QStringLiteral("UPDATE VERZIA SET CISLO = 9"));
            });
            QVERIFY_THROWS_NO_EXCEPTION(c.openServer(server));
        } else {
            QVERIFY(copyOldRelease(dir, kVersionSixRelease));
            QVERIFY_THROWS_NO_EXCEPTION(openInstallation(c, dir.path()));
        }
        QCOMPARE(schemaVersion(c), currentSchemaVersion());
        QCOMPARE(scalar(c, QStringLiteral("SELECT COUNT(*) FROM SUTAZ WHERE NAJVIAC_SETOV <> 5")), qint64(0));
        const qint64 match = scalar(c, QStringLiteral("SELECT MIN(ID) FROM VYSLEDKY"));
        c.execute(QStringLiteral("UPDATE SUTAZ SET SPORT = 'volejbal', NAJVIAC_SETOV = 3 WHERE ID_SUTAZ = "
                                 "(SELECT ID_SUTAZ FROM VYSLEDKY WHERE ID = ?)"),
                  {match});
        c.execute(QStringLiteral("UPDATE VYSLEDKY SET HOME_GOAL = 2, AWAY_GOAL = 0, SETY = ? WHERE ID = ?"),
                  {QStringLiteral("25:20, 25:23"), match});
        Query q(c);
        LeagueStore store(q);
        const int competition =
            int(scalar(c, QStringLiteral("SELECT ID_SUTAZ FROM VYSLEDKY WHERE ID = %1").arg(match)));
        QCOMPARE(store.bestOf(Scope{competition}), 3);
        QCOMPARE(store.matches(Scope{competition}).constFirst().sets, QStringLiteral("25:20, 25:23"));
        QVERIFY_THROWS_EXCEPTION(AppError, c.execute(QStringLiteral("UPDATE SUTAZ SET NAJVIAC_SETOV = 4")));
        if (TestFolder::onServer()) {
            QCOMPARE(scalar(c, QStringLiteral("SELECT COUNT(*) FROM ROLY WHERE ROLA = 'editor' AND "
                                              "has_column_privilege(SKUPINA, 'vysledky', 'sety', 'UPDATE')")),
                     qint64(1));
        } else {
            QCOMPARE(scalar(c, QStringLiteral("SELECT COUNT(*) FROM HISTORIA WHERE TABULKA = 'VYSLEDKY' AND "
                                              "NOVE LIKE '%SETY=''25:20, 25:23''%'")),
                     qint64(1));
        }
    }

    void newerFileIsRefused()
    {
        TestFolder f(false, false);
        {
            Connection c;
            QVERIFY_THROWS_NO_EXCEPTION(openInstallation(c, f.path()));
            c.execute(QStringLiteral("UPDATE VERZIA SET CISLO = ?"), {currentSchemaVersion() + 1});
        }
        Connection c;
        const QString why = thrownMessage([&] { openInstallation(c, f.path()); });
        QVERIFY2(why.contains(QStringLiteral("novšia verzia Ligovky")), qPrintable(why));
        QVERIFY(!c.connected());
    }

    // A step that fails leaves the file as it was: no version table, no half of the steps.
    void failedUpgradeChangesNothing()
    {
        TestFolder f(false, false);
        {
            Connection c;
            QVERIFY_THROWS_NO_EXCEPTION(openInstallation(c, f.path()));
            // Version 0 again, but with the column step 1 adds: its ALTER TABLE fails after the
            // version table was made in the same transaction.
            c.execute(QStringLiteral("DROP TABLE VERZIA"));
        }
        Connection c;
        const QString why = thrownMessage([&] { openInstallation(c, f.path()); });
        QVERIFY2(why.startsWith(QStringLiteral("Databázu sa nepodarilo upraviť")), qPrintable(why));
        if (TestFolder::onServer()) {
            Connection raw;
            raw.connectServer(f.server());
            QCOMPARE(serverTables(raw, "verzia"), qint64(0));
            return;
        }
        QCOMPARE(rawScalar(f.file(kDatabaseFile), TestFolder::password(), kHasVersionTable), qint64(0));
        QCOMPARE(rawScalar(f.file(kDatabaseFile), TestFolder::password(), kHasRuleColumn), qint64(1));
    }
};

QTEST_GUILESS_MAIN(TestDataVersions)
#include "test_data_versions.moc"
