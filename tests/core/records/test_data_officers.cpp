// Several officers on one league: a save names the version it loaded and never overwrites
// another's save, and the store records who changed what. Runs on the file and on the server.
#include "core/records/BrowseSql.h"
#include "core/records/EditorData.h"
#include "core/records/History.h"
#include "core/records/RecordVersion.h"
#include "core/store/Database.h"
#include "core/store/Installation.h"
#include "core/util/DateFormats.h"
#include "tests/common/TestFolder.h"
#include "widgets/Udm.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QtTest>
#include <sqlite3.h>

using namespace EditorData;

namespace {

// Reads the first cell of the first row as a number. It is used for COUNT queries, which always
// give exactly one row.
qint64 scalar(const QString& sql, const QVariantList& params = {})
{
    Query q(dm->ADOConnection1);
    q.setSql(sql);
    q.setParams(params);
    q.open();
    return q.cell(0, 0).toLongLong();
}

// The members fill the store as the object is built, in the order they are declared: the teams
// must come before the competition that lists them, and the competition before its match. A
// TestFolder has to exist before a League is made.
struct League
{
    qint64 a = TestFolder::insertTeam(QStringLiteral("Lúčky"));
    qint64 b = TestFolder::insertTeam(QStringLiteral("Čierna"));
    qint64 liga = TestFolder::insertCompetition(QStringLiteral("Liga"), {a, b});
    qint64 match = TestFolder::insertMatch(liga, QStringLiteral("2026-08-02"), a, b, 1, 0);
};

// One save of each kind of record the editors change, at a given version.
SaveOutcome save(const QString& kind, const League& f, qint64 version, int value)
{
    // The value becomes part of a name, the deduction or the home goals, so what is stored tells
    // which save got through: 3 gives "Lúčky 3", a deduction of 3 or three home goals.
    if (kind == QLatin1String("team"))
        return updateTeam(dm->Work2, f.a, QStringLiteral("Lúčky %1").arg(value), version);
    // The false says that the competition exists already; historyRecordsEveryChange() passes true
    // with id 0 and version 0 to create one.
    if (kind == QLatin1String("competition"))
        return saveCompetition(dm->Work2, dm->Work3, false, f.liga, version,
                               QStringLiteral("Liga %1").arg(value), 2, {f.a, f.b})
            .outcome;
    if (kind == QLatin1String("deduction"))
        return updateCorrection(dm->Work2, f.a, f.liga, value, version);
    return updateMatch(dm->Work2, f.match, Match{QDate(2026, 8, 2), f.a, f.b, value, 0, false}, version);
}

// Has to name the same record that save() changes for each kind, or the version checks would watch
// a record nobody touched.
RecordKey keyOf(const QString& kind, const League& f)
{
    if (kind == QLatin1String("team"))
        return RecordKey::team(f.a);
    if (kind == QLatin1String("competition"))
        return RecordKey::competition(f.liga);
    // A deduction belongs to a team within one competition, so its key takes both ids.
    if (kind == QLatin1String("deduction"))
        return RecordKey::membership(f.liga, f.a);
    return RecordKey::match(f.match);
}

} // namespace

// The tests act as several officers in two ways: by saving twice from one loaded version, or by
// running separate writer processes. There is no init() here, so each test makes its own
// TestFolder first and then the records in it.
class TestDataOfficers : public QObject
{
    Q_OBJECT
private slots:
    // The column is the one save() writes for that kind, and the stored text is what the first
    // save, with value 1, leaves there.
    void staleSaveIsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("stored");
        QTest::newRow("team") << "team"
                              << "NAZOV"
                              << "Lúčky 1";
        QTest::newRow("competition with its members") << "competition"
                                                      << "NAZOV"
                                                      << "Liga 1";
        QTest::newRow("deduction") << "deduction"
                                   << "KOREKCIA"
                                   << "1";
        // The league's match is already 1:0, so the first save writes the same score again. The
        // version must still rise to 2: it counts saves, not differences.
        QTest::newRow("match") << "match"
                               << "HOME_GOAL"
                               << "1";
    }

    // Two editors load version 1; the first save passes and raises it, the second is refused with
    // what is stored and who stored it, and changes nothing. An overwrite the user chose saves
    // against the stored version. A delete checks the version too, and a save of a deleted
    // record says so.
    void staleSaveIsRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, column);
        QFETCH(QString, stored);
        TestFolder folder;
        const League f;
        const RecordKey key = keyOf(kind, f);
        // A new record starts at version 1, which is the version both editors are taken to have
        // loaded.
        QCOMPARE(recordVersion(dm->ADOConnection1, key), qint64(1));

        const SaveOutcome first = save(kind, f, 1, 1);
        QVERIFY(first.saved());
        QCOMPARE(first.version, qint64(2));

        // Names version 1 again although 2 is stored. The refusal brings back the stored version
        // and values; the value 2 must not be found among them.
        const SaveOutcome second = save(kind, f, 1, 2);
        QCOMPARE(second.status, SaveOutcome::Status::Changed);
        QCOMPARE(second.version, qint64(2));
        QCOMPARE(Query::variantText(second.stored.value(column)), stored);
        // Both saves go through this copy's connection, so the other officer is the same user
        // here.
        QCOMPARE(second.who, dm->ADOConnection1.userName());
        QVERIFY(second.when.isValid());
        // Two minutes either way, so the time may also lie a little ahead of this computer's
        // clock.
        QVERIFY(qAbs(second.when.secsTo(QDateTime::currentDateTime())) < 120);
        QCOMPARE(recordVersion(dm->ADOConnection1, key), qint64(2));
        const QString question = second.question(QStringLiteral("moje"), QStringLiteral("jeho"));
        QCOMPARE(question,
                 QStringLiteral("Záznam medzitým zmenil(a) %1 o %2. Vaše údaje: moje, uložené: jeho.")
                     .arg(second.who, second.when.toString(QStringLiteral("HH:mm"))));

        // "Prepísať": the user saw what is stored and saves over it.
        QVERIFY(save(kind, f, second.version, 3).saved());
        // The overwrite named version 2, which the refusal had returned, and so it passed as an
        // ordinary save. There is no way round the check.
        QCOMPARE(recordVersion(dm->ADOConnection1, key), qint64(3));

        // A delete with the old version 2 is refused and leaves the record at 3; only the delete
        // that names 3 goes through.
        QCOMPARE(deleteChecked(dm->ADOConnection1, key, 2).status, SaveOutcome::Status::Changed);
        QCOMPARE(recordVersion(dm->ADOConnection1, key), qint64(3));
        QVERIFY(deleteChecked(dm->ADOConnection1, key, 3).saved());
        // Zero stands for a record that does not exist; it cannot be mistaken for a live one, as
        // versions start at 1.
        QCOMPARE(recordVersion(dm->ADOConnection1, key), qint64(0));
        // Version 3 was the last one stored, yet the outcome is Deleted and not Changed, so the
        // user learns that there is nothing left to overwrite.
        const SaveOutcome gone = save(kind, f, 3, 4);
        QCOMPARE(gone.status, SaveOutcome::Status::Deleted);
        // Only the beginning is compared, up to the place where the time of the delete follows.
        QVERIFY(
            gone.question(QStringLiteral("moje"), QString())
                .startsWith(
                    QStringLiteral("Záznam medzitým zmazal(a) %1 o ").arg(dm->ADOConnection1.userName())));
    }

    // A refused competition save leaves its member list as it was.
    void refusedCompetitionKeepsItsMembers()
    {
        TestFolder folder;
        const League f;
        const qint64 c = TestFolder::insertTeam(QStringLiteral("Šaľa"));
        QVERIFY(save(QStringLiteral("competition"), f, 1, 1).saved());
        // Still names version 1, after the save above has raised it to 2, and would put the new
        // team in place of the second one.
        const CompetitionSave late =
            saveCompetition(dm->Work2, dm->Work3, false, f.liga, 1, QStringLiteral("Liga"), 2, {f.a, c});
        QCOMPARE(late.outcome.status, SaveOutcome::Status::Changed);
        // Both halves of the change are checked: the team that would have left is still a member,
        // and below, the one that would have come is not.
        QCOMPARE(
            scalar(QStringLiteral("SELECT COUNT(*) FROM SUTAZ_MUZSTVA WHERE ID_SUTAZ = ? AND ID_MUZSTVO = ?"),
                   {f.liga, f.b}),
            qint64(1));
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM SUTAZ_MUZSTVA WHERE ID_MUZSTVO = ?"), {c}),
                 qint64(0));
    }

    // Two program copies change the same three matches 1,000 times each, every change loaded just
    // before it: each save that passed raised the version exactly once, no two passed on the same
    // version, and every other one was reported as a conflict.
    void twoWritersLoseNoSave()
    {
        TestFolder folder;
        const League f;
        const qint64 m2 = TestFolder::insertMatch(f.liga, QStringLiteral("2026-08-09"), f.b, f.a, 0, 0);
        const qint64 m3 = TestFolder::insertMatch(f.liga, QStringLiteral("2026-08-16"), f.a, f.b, 2, 2);
        const QList<qint64> matches{f.match, m2, m3};
        // Counted after the matches are inserted, as each insert leaves a line of history too.
        // What comes on top is the writers' work alone.
        const qint64 historyBefore = scalar(QStringLiteral("SELECT COUNT(*) FROM HISTORIA"));
        constexpr int kSaves = 1000;
        // The writer is told its mode, the folder, the number of saves and then the ids of the
        // matches to change.
        QStringList args{QStringLiteral("edits"), folder.path(), QString::number(kSaves)};
        for (qint64 m : matches)
            args.append(QString::number(m));
        QProcess writers[2];
        // Both are started before either is waited for, so that they run at the same time. Waiting
        // for the first to finish before starting the second would leave no conflicts to test.
        for (QProcess& w : writers)
            w.start(QStringLiteral(LIGOVKA_TEST_WRITER), args);
        for (QProcess& w : writers)
            QVERIFY(w.waitForStarted());
        for (QProcess& w : writers) {
            // The time limit is given because QProcess otherwise waits only 30 seconds.
            QVERIFY2(w.waitForFinished(120000), "the writers did not finish in two minutes");
            QCOMPARE(w.exitStatus(), QProcess::NormalExit);
            // Read before the exit code is checked, so that a writer's own error text becomes the
            // message of the failure.
            const QByteArray err = w.readAllStandardError();
            QVERIFY2(w.exitCode() == 0, err.constData());
        }
        // Kept across both writers, so a version reported by one and then by the other is found as
        // well.
        QHash<qint64, QSet<qint64>> versions; // the versions the saves of each match produced
        int saved = 0;
        int refused = 0;
        for (QProcess& w : writers) {
            // "S match version" is a save that passed and "C" a conflict. Other lines are not
            // counted, such as the empty piece that split() leaves after the last line break.
            const QList<QByteArray> lines = w.readAllStandardOutput().split('\n');
            int lineCount = 0;
            for (const QByteArray& line : lines) {
                const QList<QByteArray> parts = line.split(' ');
                if (parts.value(0) == "S") {
                    const qint64 version = parts.value(2).toLongLong();
                    // If two saves had passed on the same loaded version, both would report the
                    // same new one, and one of them would have overwritten the other.
                    QVERIFY2(!versions[parts.value(1).toLongLong()].contains(version),
                             "two saves on one version");
                    versions[parts.value(1).toLongLong()].insert(version);
                    ++saved;
                } else if (parts.value(0) == "C") {
                    ++refused;
                } else {
                    continue;
                }
                ++lineCount;
            }
            // Each attempt must report exactly one outcome, so a save that failed without a word
            // would be missed here.
            QCOMPARE(lineCount, kSaves);
        }
        QCOMPARE(saved + refused, 2 * kSaves);
        // Every match starts at version 1 and each save that passed adds one: 700 saves end at
        // version 701. A gap or a raise without a report breaks the equality.
        for (qint64 m : matches) {
            const qint64 version = recordVersion(dm->ADOConnection1, RecordKey::match(m));
            QCOMPARE(qint64(versions.value(m).size()), version - 1);
        }
        // Each save that passed left one line of history, and a refused one none.
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM HISTORIA")) - historyBefore, qint64(saved));
        // How many saves collide depends on the timing of each run, so the split is only printed
        // and not checked.
        qInfo("%d saves passed, %d were refused as conflicts", saved, refused);
    }

    // Every insert, change and delete of each kind of record leaves one line: who, which record,
    // the old and the new values.
    void historyRecordsEveryChange()
    {
        TestFolder folder;
        const QString me = dm->ADOConnection1.userName();
        // With an empty name the later comparison of who made the change would prove nothing.
        QVERIFY(!me.isEmpty());
        const qint64 team = insertTeam(dm->Work2, QStringLiteral("Tatran")).id;
        // The apostrophe is there on purpose: it has to survive both the saving and the quoted
        // values of the history.
        QVERIFY(updateTeam(dm->Work2, team, QStringLiteral("Tatran O'Neil"), 1).saved());
        const qint64 other = insertTeam(dm->Work2, QStringLiteral("Iskra")).id;
        const qint64 liga =
            saveCompetition(dm->Work2, dm->Work3, true, 0, 0, QStringLiteral("Liga"), 2, {team, other}).id;
        QVERIFY(updateCorrection(dm->Work2, team, liga, 3, 1).saved());
        const qint64 match =
            insertMatch(dm->Work2, liga, Match{QDate(2026, 9, 1), team, other, 2, 1, false}).id;
        QVERIFY(updateMatch(dm->Work2, match, Match{QDate(2026, 9, 1), team, other, 2, 2, false}, 1).saved());
        QVERIFY(deleteChecked(dm->ADOConnection1, RecordKey::match(match), 2).saved());

        const QList<History::Entry> teamLines =
            History::recordHistory(dm->ADOConnection1, QStringLiteral("MUZSTVA"), team);
        // The lines come oldest first, the insert before the change.
        QCOMPARE(teamLines.size(), 2);
        QCOMPARE(teamLines.at(0).change, QStringLiteral("pridanie"));
        QCOMPARE(teamLines.at(1).change, QStringLiteral("zmena"));
        QCOMPARE(teamLines.at(1).who, me);
        // A change lists only the columns that differ, each with its old and new value.
        QCOMPARE(History::describeChange(teamLines.at(1)), QStringLiteral("názov: Tatran → Tatran O'Neil"));

        // The match is already deleted at this point; its history stays and is found by the table
        // and the number.
        const QList<History::Entry> matchLines =
            History::recordHistory(dm->ADOConnection1, QStringLiteral("VYSLEDKY"), match);
        QCOMPARE(matchLines.size(), 3);
        QCOMPARE(matchLines.at(0).change, QStringLiteral("pridanie"));
        // An insert has no old values and a delete no new ones, so the deleted match can be read
        // from the old side of its last line.
        QVERIFY(matchLines.at(0).before.isEmpty());
        QCOMPARE(matchLines.at(1).change, QStringLiteral("zmena"));
        QCOMPARE(History::describeChange(matchLines.at(1)), QStringLiteral("góly hostí: 1 → 2"));
        QCOMPARE(matchLines.at(2).change, QStringLiteral("zmazanie"));
        QVERIFY(matchLines.at(2).after.isEmpty());
        // The stored values are raw, with the date in ISO form. Names and the short date appear
        // only when describeChange() is given the names.
        QVERIFY(matchLines.at(2).before.contains(
            qMakePair(QStringLiteral("DATUM"), QStringLiteral("2026-09-01"))));
        QCOMPARE(matchLines.at(2).competition, liga);
        // For the user: names, a Slovak date, a team deleted since by its number.
        History::Names names = History::currentNames(dm->ADOConnection1);
        // The team still exists; taking it out of the names is enough to make the text fall back
        // to its number.
        names.teams.remove(other);
        QCOMPARE(History::describeChange(matchLines.at(2), &names),
                 QStringLiteral("zápas č.: %1, súťaž: Liga, dátum: %2, domáci: Tatran O'Neil, hostia: č. %3, "
                                "góly domácich: 2, góly hostí: 2, kontumácia: nie")
                     .arg(QString::number(match), ShortDateText(QDate(2026, 9, 1)), QString::number(other)));

        // The record is the team's number here, and the competition is needed as well to pick one
        // of its memberships.
        const QList<History::Entry> deduction =
            History::recordHistory(dm->ADOConnection1, QStringLiteral("SUTAZ_MUZSTVA"), team, liga);
        QCOMPARE(deduction.size(), 2);
        QCOMPARE(History::describeChange(deduction.at(1)), QStringLiteral("korekcia: 0 → 3"));

        // The competition's lines: itself, its two members, the deduction, the match thrice.
        const QList<History::Entry> all = History::entries(dm->ADOConnection1, liga, QDate());
        QCOMPARE(all.size(), 7);
        // The date is the earliest day wanted, so from tomorrow on there is nothing; the empty
        // date in the call above sets no limit.
        QCOMPARE(History::entries(dm->ADOConnection1, liga, QDate::currentDate().addDays(1)).size(), 0);
        // Competition 0 takes in everything: the seven lines above and the three of the teams
        // themselves, two for the first and one for the second.
        QCOMPARE(History::entries(dm->ADOConnection1, 0, QDate::currentDate().addDays(-1)).size(), 10);
    }

    void historyValuesAreRead_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("numbers and text")
            << "ID=3, NAZOV='Lúčky', POCET=10" << QStringList{"ID", "3", "NAZOV", "Lúčky", "POCET", "10"};
        // A doubled quote inside a text stands for one, and a comma or an equals sign between
        // quotes does not end the value.
        QTest::newRow("quote, comma, equals inside text")
            << "NAZOV='O''Neil, a=b', ID=1" << QStringList{"NAZOV", "O'Neil, a=b", "ID", "1"};
        // NULL is read as an empty text, not as the word.
        QTest::newRow("empty value") << "HOME_GOAL=NULL, AWAY_GOAL='2'"
                                     << QStringList{"HOME_GOAL", "", "AWAY_GOAL", "2"};
        QTest::newRow("nothing") << "" << QStringList{};
    }

    void historyValuesAreRead()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, expected);
        QStringList got;
        // Columns and values go into one flat list, so one comparison checks the pairs and their
        // order.
        for (const auto& [column, value] : History::parseValues(stored))
            got << column << value;
        QCOMPARE(got, expected);
    }

    // The file with its history triggers still opens for reading in the plain sqlcipher shell,
    // which does not know the program's own function.
    void fileReadsWithoutTheProgram()
    {
        if (TestFolder::onServer())
            return; // the server's history is the server's own
        TestFolder folder;
        TestFolder::insertTeam(QStringLiteral("Tatran"));
        // The program lets go of the file first, so what follows reads it through a plain SQLite
        // connection with none of the program's set-up.
        dm->ADOConnection1.close();
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open_v2(QFile::encodeName(folder.file(kDatabaseFile)).constData(), &db,
                                 SQLITE_OPEN_READONLY, nullptr),
                 SQLITE_OK);
        const QByteArray key = TestFolder::password();
        // The key has to be set before the first read. Opening does not read the file yet, so a
        // wrong key would show only at the next statement.
        QCOMPARE(sqlite3_key(db, key.constData(), int(key.size())), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        // Preparing is the first real read: it decrypts and parses the schema, the triggers
        // included. A select fires no trigger, so the function they call is not needed.
        QCOMPARE(sqlite3_prepare_v2(db, "SELECT KTO, ZMENA, NOVE FROM HISTORIA", -1, &st, nullptr),
                 SQLITE_OK);
        QCOMPARE(sqlite3_step(st), SQLITE_ROW);
        // The text belongs to the statement and is gone after sqlite3_finalize(), so it is copied
        // here first.
        QCOMPARE(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))),
                 computerAccount());
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))),
                 QByteArray("pridanie"));
        // The statement goes before the connection; sqlite3_close_v2() would otherwise keep the
        // connection alive until its last statement is finalized.
        sqlite3_finalize(st);
        sqlite3_close_v2(db);
    }
};

// These tests need an event loop at most and no windows, so they run without a display.
QTEST_GUILESS_MAIN(TestDataOfficers)
#include "test_data_officers.moc"
