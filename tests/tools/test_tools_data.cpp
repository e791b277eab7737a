// Backups, restore, password change, import and export: through ligovka-admin, as a script or
// the program's windows use them, with kills where a file is replaced.
#include "core/planning/Demo.h"
#include "core/publish/ListExport.h"
#include "core/records/MatchImport.h"
#include "core/store/Backup.h"
#include "core/store/Database.h"
#include "core/store/Installation.h"
#include "core/table/Standings.h"
#include "core/util/Clock.h"
#include "core/util/Csv.h"
#include "core/util/Error.h"
#include "tests/common/DemoFacts.h"
#include "tests/common/ProgramRun.h"
#include "tests/common/TestFolder.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>

#include <chrono>
#include <csignal>
#include <thread>

namespace {

// Databases set up by TestFolder::install open with this password, so tests that open a file
// directly, past openInstallation, depend on the two staying the same.
const QByteArray kPassword = "Heslo-na-test-1";
// LIGOVKA_FIXTURES, like LIGOVKA_ADMIN below, is a macro holding a path; the build has to define
// both or the program does not compile.
const QString kFixtures = QStringLiteral(LIGOVKA_FIXTURES);

// The tool, with what it reads on standard input.
ProgramRun admin(const QStringList& args, const QByteArray& input = {})
{
    // The empty fourth argument stands where copiesLeftByKilledRunsGo hands over an environment of
    // its own.
    return runProgram(QStringLiteral(LIGOVKA_ADMIN), args, input, {}, 120000);
}

// Reads the first cell of the first row as a whole number, so it suits counts and single values. A
// cell that holds no number reads as 0, which makes a comparison with 0 weaker than one with a
// real count.
qint64 scalar(Connection& c, const QString& sql, const QVariantList& params = {})
{
    Query q(c);
    q.setSql(sql);
    q.setParams(params);
    q.open();
    return q.cell(0, 0).toLongLong();
}

// SQLite answers this check with the single row "ok", or with one row for each problem found.
// Reading the first row is therefore enough to tell the two apart.
QString integrity(Connection& c)
{
    Query q(c);
    q.setSql(QStringLiteral("PRAGMA integrity_check"));
    q.open();
    return q.cellText(0, 0);
}

// The member count starts at 0 and is left to the import to raise; realSeasons and
// memberLimitBeforeWriting check POCET afterwards.
qint64 addCompetition(Connection& c, const QString& name)
{
    c.execute(QStringLiteral("INSERT INTO SUTAZ (NAZOV, POCET) VALUES (?, 0)"), {name});
    return c.lastInsertId();
}

// The matches of a competition as text lines, for comparing two imports.
QStringList matchLines(Connection& c, qint64 competition)
{
    Query q(c);
    // Names stand in place of keys and the competition is left out, so the lines of two
    // competitions can be compared directly. Sorting by date and home team removes the order of
    // insertion; two matches of one home team on one day would have no fixed order. A stored match
    // gives a line such as 2027-02-01|A|B|3|0|1.
    q.setSql(QStringLiteral(
        "SELECT v.DATUM, h.NAZOV, a.NAZOV, v.HOME_GOAL, v.AWAY_GOAL, v.KONTUMACIA FROM VYSLEDKY v "
        "JOIN MUZSTVA h ON h.ID_MUZSTVO = v.HOME JOIN MUZSTVA a ON a.ID_MUZSTVO = v.AWAY "
        "WHERE v.ID_SUTAZ = ? ORDER BY v.DATUM, h.NAZOV"));
    q.setParams({competition});
    q.open();
    QStringList out;
    for (int r = 0; r < q.recordCount(); ++r) {
        QStringList cells;
        for (int col = 0; col < q.fieldCount(); ++col)
            cells.append(q.cellText(r, col));
        out.append(cells.join(QLatin1Char('|')));
    }
    return out;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened ends the whole test program here. Were it read as empty, a
    // comparison of two missing files would pass.
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(path));
    return f.readAll();
}

// The same season as a Slovak spreadsheet saves it: Windows-1250, ";" and d.M.yyyy.
QByteArray asSlovakSpreadsheet(const QByteArray& csv)
{
    QStringList lines;
    // The records are taken apart and joined again with no quoting, so this holds for fixtures
    // whose cells contain no semicolon, quote or line break.
    const CsvFile file = readCsv(csv);
    for (const QStringList& rec : file.records) {
        QStringList cells = rec;
        // The date is expected in the first column. 2023-08-11 becomes 11.8.2023, while the
        // header's first cell does not parse as a date and stays as it is.
        const QDate d = QDate::fromString(cells.at(0), Qt::ISODate);
        if (d.isValid())
            cells[0] = d.toString(QStringLiteral("d.M.yyyy"));
        lines.append(cells.join(QLatin1Char(';')));
    }
    // join puts line ends between the lines only, so the last one gets its own.
    const QString text = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    // A name with a letter the code page lacks ("Coruña") cannot be saved so; such a season
    // goes as UTF-8, still with ";" and the Slovak dates.
    const QByteArray cp1250 = toWindows1250(text);
    // Converting there and back is the test for a lost letter: a character the code page lacks
    // comes back different, and then the UTF-8 form is returned.
    return fromWindows1250(cp1250) == text ? cp1250 : text.toUtf8();
}

// A process of its own that writes matches one by one, for the backup taken meanwhile.
int writeMatches(const QString& folder, int count)
{
    Connection c;
    // The 3 becomes the exit code of the child process, which backupWhileAnotherProcessWrites
    // compares with 0, so a failed opening shows up in the test.
    if (!thrownMessage([&] { openInstallation(c, folder); }).isEmpty())
        return 3;
    // Halfway it says so and waits for the word to go on, so that a copy surely falls inside
    // the writing, however fast the machine.
    const QDir dir(folder);
    for (int i = 0; i < count; ++i) {
        // With a count of 1000 the pause comes at i = 500, when the matches 0 to 499 are already
        // stored.
        if (i == count / 2) {
            // Only the existence of the file counts as the signal. The temporary QFile closes it
            // again at the end of the statement.
            QFile(dir.filePath(QStringLiteral("polovica"))).open(QIODevice::WriteOnly);
            // The limit keeps this process from waiting forever when the test that started it has
            // gone. After a minute the writing goes on even without the word.
            QDeadlineTimer limit(60000);
            while (!QFileInfo::exists(dir.filePath(QStringLiteral("dalej"))) && !limit.hasExpired())
                QThread::msleep(5);
        }
        // No transaction is opened around the loop, so each match is stored by itself and a copy
        // can fall between any two. Competition 1 and teams 1 and 2 must exist, which is why the
        // folder is set up with the demo season.
        c.execute(QStringLiteral("INSERT INTO VYSLEDKY (ID_SUTAZ, DATUM, HOME, AWAY, HOME_GOAL, AWAY_GOAL) "
                                 "VALUES (1, '2027-01-01', 1, 2, ?, 0)"),
                  {i % 7});
    }
    return 0;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot with a twin ending in _data once for each
// row of that twin; QFETCH takes the columns by name. The class has no fields, and a test that
// needs an installation makes its own temporary folder, so the tests do not depend on each other's
// order.
class TestAdminData : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The rows are written for the moment keepingRule sets as now, Wednesday 17 March 2027 at
    // noon. Changing that moment means working out the expected deletions anew.
    void keepingRule_data()
    {
        QTest::addColumn<QStringList>("taken"); // yyyy-MM-dd-HHmmss
        QTest::addColumn<QStringList>("deleted");
        // The last copy, from 12:00:01 the day before, is one second short of a full day old, so
        // it still counts as younger.
        QTest::newRow("younger than a day stays, however many")
            << QStringList{"2027-03-17-110000", "2027-03-17-100000", "2027-03-16-130000", "2027-03-16-120001"}
            << QStringList{};
        // At noon on the 17th the three copies are 42, 51 and 53 hours old, all past the first
        // day, so one copy is kept for their calendar day.
        QTest::newRow("older copies of one day: the newest stays")
            << QStringList{"2027-03-15-180000", "2027-03-15-090000", "2027-03-15-070000"}
            << QStringList{"2027-03-15-090000", "2027-03-15-070000"};
        QStringList daily;
        // Gives nine copies at 08:00, from the 16th back to the 8th. The newest is 28 hours old,
        // so none of them is kept merely for being under a day old. The digits in the format
        // string are no format letters and come out as written.
        for (int d = 1; d <= 9; ++d)
            daily.append(QDate(2027, 3, 17).addDays(-d).toString(QStringLiteral("yyyy-MM-dd-080000")));
        // Days 1..7 back stay as dailies; day 8 (Tuesday 9th) is the newest of its week; day 9
        // (Monday 8th) shares that week.
        // Days 1..7 back (16th to 10th) stay as dailies; Sunday 14th is the newest of the week of
        // Monday 8th, so Tuesday 9th and Monday 8th go.
        QTest::newRow("seven dailies, then one a week")
            << daily << QStringList{"2027-03-09-080000", "2027-03-08-080000"};
        // The seven dailies are the 16th to the 10th. The 24th and 23rd of February share the week
        // of Monday the 22nd, so the 23rd goes. The 27th of January is alone in the first of the 8
        // weeks, which run from Monday 25 January to the week of Monday 15 March, the current one
        // included. The 20th and 19th fall before them and go.
        QStringList weekly = daily.mid(0, 7);
        // The 8 weeks run from Monday 25 January; within them one copy a week stays.
        weekly << "2027-02-24-080000"
               << "2027-02-23-080000"
               << "2027-01-27-080000"
               << "2027-01-20-080000"
               << "2027-01-19-080000";
        QTest::newRow("one a week for 8 weeks, older ones go")
            << weekly << QStringList{"2027-02-23-080000", "2027-01-20-080000", "2027-01-19-080000"};
        // Nobody started the program for years: the last copies are the dailies still.
        QTest::newRow("a long pause loses nothing")
            << QStringList{"2020-01-01-080000", "2019-12-01-080000"} << QStringList{};
        // keepingRule hands these three on unchanged because they do not parse as a moment. The
        // last one looks nearly right but has four digits of time instead of six. The expected
        // deletions are those of the row before, so foreign names must neither be deleted nor
        // shift the choice among the real copies.
        QTest::newRow("names that are no copy of ours stay")
            << (weekly + QStringList{"poznamky", "Rurudi-2020-01-01.mdb", "Rurudi-2020-01-01-0800.mdb"})
            << QStringList{"2027-02-23-080000", "2027-01-20-080000", "2027-01-19-080000"};
        QTest::newRow("nothing") << QStringList{} << QStringList{};
    }

    void keepingRule()
    {
        QFETCH(QStringList, taken);
        QFETCH(QStringList, deleted);
        QStringList names;
        for (const QString& t : taken) {
            const QDateTime moment = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd-HHmmss"));
            // Text that parses becomes a real copy name through backupName; the rest is passed as
            // it stands, which is how the foreign names reach the rule.
            names.append(moment.isValid() ? backupName(moment) : t);
        }
        QStringList expected;
        for (const QString& t : deleted)
            expected.append(backupName(QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd-HHmmss"))));
        const QDateTime now(QDate(2027, 3, 17), QTime(12, 0));
        QStringList got = backupsToDelete(names, now);
        // Both lists are sorted since the test is about which copies go and not about the order in
        // which they are listed.
        got.sort();
        expected.sort();
        QCOMPARE(got, expected);
    }

    // The writer is this same test program started again with an environment variable that main
    // looks for. Two files in the folder keep the processes in step: the writer creates "polovica"
    // when half is written, and the test answers with "dalej" once the first copy has been taken
    // and checked.
    void backupWhileAnotherProcessWrites()
    {
        QTemporaryDir dir;
        // The true fills the installation with the demo season. With false, as other tests use it,
        // the installation starts without teams and matches.
        TestFolder::install(dir.path(), true);
        QProcess writer;
        writer.setProgram(QCoreApplication::applicationFilePath());
        // Starting from the system's own environment keeps what the child needs to run, such as
        // its library paths; only one variable is added.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LIGOVKA_WRITE_MATCHES"), dir.path());
        writer.setProcessEnvironment(env);
        writer.start();
        QVERIFY(writer.waitForStarted());
        QList<qint64> seen;
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(dir.filePath(QStringLiteral("polovica"))), 60000);
        // The writer's end is seen only when its news is taken in: waitForFinished(0) does that
        // without waiting. A copy taken after the end holds every match.
        for (int i = 0, after = 0; after < 1; ++i) {
            // The state is looked at before the copy is started. The loop ends after the copy for
            // which the writer was already finished, so the last number in the list must be the
            // full 1000.
            if (writer.state() == QProcess::NotRunning || writer.waitForFinished(0))
                ++after;
            const QString target = dir.filePath(QStringLiteral("kopia-%1.mdb").arg(i));
            const ProgramRun r = admin({"backup", "--folder", dir.path(), "--output", target});
            QVERIFY2(r.exitCode == 0, r.err.constData());
            // A copy holds the same data as the database, so neither the group nor other users may
            // read it.
            QCOMPARE(QFileInfo(target).permissions() & (QFile::ReadGroup | QFile::ReadOther),
                     QFile::Permissions());
            Connection c;
            QVERIFY_THROWS_NO_EXCEPTION(c.open(target, kPassword));
            QCOMPARE(integrity(c), QStringLiteral("ok"));
            // Without the demo matches the number is the count of the writer's own rows in this
            // copy, which for the first copy is 500.
            seen.append(scalar(c, QStringLiteral("SELECT count(*) FROM VYSLEDKY")) - kDemoMatches);
            if (i == 0) // the first copy is of the half; now the writing goes on beside the copies
                QFile(dir.filePath(QStringLiteral("dalej"))).open(QIODevice::WriteOnly);
            // Keeps the loop from going on without end beside a writer that does not finish; the
            // checks below then decide.
            if (i > 200)
                break;
        }
        QVERIFY(writer.state() == QProcess::NotRunning || writer.waitForFinished(60000));
        QCOMPARE(writer.exitCode(), 0);
        // A copy with none or with all of the matches would say nothing about copying beside a
        // writer, so at least one must hold a number in between.
        QVERIFY2(std::any_of(seen.cbegin(), seen.cend(), [](qint64 n) { return n > 0 && n < 1000; }),
                 "no backup fell inside the writing");
        // Each copy starts after the one before it has ended, so a later copy with fewer matches
        // would have lost some that were already stored.
        QVERIFY(std::is_sorted(seen.cbegin(), seen.cend()));
        QCOMPARE(seen.constLast(), 1000);
    }

    // Only a file that another password might open makes the tool ask for one (here it reads
    // "tiez-nie"); the rest say what the file is.
    // Copies taken at once by several copies of the program each keep a name of their own,
    // however many fall into one second.
    void backupsAtOnceKeepEachOther()
    {
        QTemporaryDir dir;
        TestFolder::install(dir.path(), true);
        constexpr int kCopies = 6;
        // A QProcess can be neither copied nor moved, so the vector holds pointers to them.
        std::vector<std::unique_ptr<QProcess>> runs;
        for (int i = 0; i < kCopies; ++i) {
            runs.push_back(std::make_unique<QProcess>());
            // All runs are started before the first is waited for, so that they overlap and
            // compete for the name of the same second.
            runs.back()->start(QStringLiteral(LIGOVKA_ADMIN), {"backup", "--folder", dir.path()});
        }
        QStringList told;
        for (const auto& p : runs) {
            QVERIFY(p->waitForFinished(60000));
            QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
            told.append(QString::fromUtf8(p->readAllStandardOutput()));
        }
        const QStringList copies = QDir(dir.filePath(kBackupFolder)).entryList(QDir::Files);
        // Two runs that settled on one name would leave fewer files than runs, even with each of
        // them ending in success.
        QCOMPARE(copies.size(), kCopies);
        for (const QString& name : copies) {
            // Whatever is done to make the name unique, it must still read back as the time of a
            // copy.
            QVERIFY(backupTime(name).isValid());
            Connection c;
            QVERIFY_THROWS_NO_EXCEPTION(c.open(QDir(dir.filePath(kBackupFolder)).filePath(name), kPassword));
            QCOMPARE(scalar(c, QStringLiteral("SELECT count(*) FROM VYSLEDKY")), kDemoMatches);
            // Each copy's name has to appear in the output of exactly one run, so no run reports a
            // file that another one made.
            QCOMPARE(told.filter(name).size(), 1);
        }
    }

    // The temporary copy of a restore killed midway is removed by the next restore, once its
    // process is gone; that of a process still running stays, and the restore leaves none of its own.
    void copiesLeftByKilledRunsGo()
    {
        QTemporaryDir dir, temp;
        TestFolder::install(dir.path(), true);
        QProcess gone;
        // A short-lived process supplies a process number that was really in use and is free again
        // once waitForFinished has returned. An invented number might belong to something still
        // running.
        gone.start(QStringLiteral("sleep"), {QStringLiteral("0.2")});
        QVERIFY(gone.waitForStarted());
        const qint64 dead = gone.processId();
        QVERIFY(gone.waitForFinished());
        const QString stale = QStringLiteral("ligovka-kopia-%1-AbC123").arg(dead);
        // The second folder carries the number of this test program, which is sure to be running
        // during the restore.
        const QString running =
            QStringLiteral("ligovka-kopia-%1-XyZ789").arg(QCoreApplication::applicationPid());
        // Each folder gets an empty database file, so removing the stale one means removing a
        // folder with something in it.
        for (const QString& name : {stale, running}) {
            QVERIFY(QDir(temp.path()).mkdir(name));
            QFile f(QDir(temp.filePath(name)).filePath(kDatabaseFile));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // The copy to restore is taken before TMPDIR is changed, so this run does not look into
        // the prepared folder.
        ProgramRun r = admin({"backup", "--folder", dir.path()});
        QVERIFY2(r.exitCode == 0, r.err.constData());
        const QString copy =
            QDir(dir.filePath(kBackupFolder))
                .absoluteFilePath(QDir(dir.filePath(kBackupFolder)).entryList(QDir::Files).constFirst());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // On Unix, Qt takes its temporary folder from TMPDIR. The restore thus works among the two
        // prepared folders, and whatever it leaves behind can be listed without touching the
        // machine's real temporary folder.
        env.insert(QStringLiteral("TMPDIR"), temp.path());
        r = runProgram(QStringLiteral(LIGOVKA_ADMIN), {"restore", "--folder", dir.path(), copy}, {}, env);
        QVERIFY2(r.exitCode == 0, r.err.constData());
        // Exactly one entry may remain. The list covers hidden ones too and shows three things at
        // once: the stale folder is gone, the running one is untouched, and this restore removed
        // its own.
        QCOMPARE(QDir(temp.path()).entryList({QStringLiteral("ligovka-*")}, QDir::AllEntries | QDir::Hidden),
                 QStringList{running});
    }

    // "kind" selects how the test makes the file, "args" are added to the command, and "says" is a
    // part of the message the tool must give.
    void restoreRefusesWhatIsNotOurs_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("says");
        // Without the right password an encrypted database cannot be told from arbitrary bytes, so
        // the one sentence covers both cases.
        const QString other = QStringLiteral("nie je databáza Ligovky alebo má iné heslo");
        QTest::newRow("not a database") << "junk" << QStringList{} << other;
        QTest::newRow("wrong password") << "password" << QStringList{} << other;
        QTest::newRow("wrong password given") << "password" << QStringList{"--password-stdin"} << other;
        // This database is made with the installation's own password, so it opens, and the refusal
        // has to come from looking at its tables.
        QTest::newRow("another program's database")
            << "foreign" << QStringList{} << QStringLiteral("sa nedá obnoviť: V databáze chýba tabuľka");
        // No branch in the test creates a file for this kind, so the path simply does not exist.
        QTest::newRow("missing file")
            << "missing" << QStringList{} << QStringLiteral("kopia.mdb neexistuje.");
        QTest::newRow("a folder") << "folder" << QStringList{}
                                  << QStringLiteral("je priečinok, nie súbor zálohy");
        // The copy is encrypted with the very password the tool receives on its input. It
        // therefore opens, and the message must be about the version and not about the password.
        QTest::newRow("a newer program's copy")
            << "newer" << QStringList{}
            << QStringLiteral("sa nedá obnoviť: Databázu upravila novšia verzia Ligovky");
        QTest::newRow("a newer program's copy, password given")
            << "newer" << QStringList{"--password-stdin"}
            << QStringLiteral("sa nedá obnoviť: Databázu upravila novšia verzia Ligovky");
    }

    void restoreRefusesWhatIsNotOurs()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, args);
        QFETCH(QString, says);
        // The candidate file lies in a folder apart from the installation, so the checks on the
        // installation's folder are not disturbed by it.
        QTemporaryDir dir, other;
        TestFolder::install(dir.path(), true);
        const QString file = other.filePath(QStringLiteral("kopia.mdb"));
        if (kind == QLatin1String("junk")) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(4096, 'x'));
        } else if (kind == QLatin1String("password")) {
            // An installation of its own with another password gives a proper database. Moving its
            // file alone leaves behind everything else that belongs to that installation.
            createInstallation(other.path(), "Ine-heslo-9", false);
            QVERIFY(QFile::rename(other.filePath(kDatabaseFile), file));
        } else if (kind == QLatin1String("foreign")) {
            Connection c;
            c.create(file, kPassword);
            c.execute(QStringLiteral("CREATE TABLE T (A)"));
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir(other.path()).mkdir(QStringLiteral("kopia.mdb")));
        } else if (kind == QLatin1String("newer")) {
            createInstallation(other.path(), "tiez-nie", false);
            Connection c;
            QVERIFY_THROWS_NO_EXCEPTION(c.open(other.filePath(kDatabaseFile), "tiez-nie"));
            c.execute(QStringLiteral("UPDATE VERZIA SET CISLO = CISLO + 1"));
            // Only the database file itself is renamed below, so the connection must be closed
            // first. A change still standing in SQLite's log beside the file would be left behind,
            // and with it the raised version.
            c.close();
            QVERIFY(QFile::rename(other.filePath(kDatabaseFile), file));
        }
        // The bytes are read before the run to be compared after it. A refused restore may not
        // even rewrite the file with the same contents in another form.
        const QByteArray before = readAll(dir.filePath(kDatabaseFile));
        // The input is offered for all kinds, whether or not the tool asks for a password, so a
        // run that does ask gets its answer and does not wait.
        const ProgramRun r = admin(QStringList{"restore", "--folder", dir.path(), file} + args, "tiez-nie\n");
        QCOMPARE(r.exitCode, 1);
        const QString err = QString::fromUtf8(r.err);
        // The message must give the reason and must also end with the sentence that nothing was
        // changed, so that neither can be dropped unnoticed.
        QVERIFY2(err.contains(says) && err.trimmed().endsWith(QStringLiteral("Nič som nezmenil.")),
                 r.err.constData());
        QCOMPARE(readAll(dir.filePath(kDatabaseFile)), before);
        QVERIFY(!QDir(dir.filePath(kBackupFolder)).exists()); // refused before anything, backup included
    }

    // A copy under another password: asked for it, the restored database opens with the
    // installation's own password.
    void restoreOfCopyUnderAnotherPassword()
    {
        QTemporaryDir dir, other;
        // The installation starts empty and the copy holds the demo season, so the number of teams
        // afterwards shows which database is in place.
        TestFolder::install(dir.path(), false);
        createInstallation(other.path(), "Ine-heslo-9", true);
        // The command has no --password-stdin here. The tool finds that the installation's
        // password does not open the copy and reads another one by itself.
        const ProgramRun r =
            admin({"restore", "--folder", dir.path(), other.filePath(kDatabaseFile)}, "Ine-heslo-9\n");
        QVERIFY2(r.exitCode == 0, r.err.constData());
        QVERIFY(r.out.contains(QStringLiteral("%1 mužstiev").arg(kDemoTeams).toUtf8()));
        Connection c;
        // openInstallation gets only the folder, so it succeeds only if the restored database fits
        // the password the installation keeps. A file copied over as it was would fail here.
        QVERIFY_THROWS_NO_EXCEPTION(openInstallation(c, dir.path()));
        QCOMPARE(scalar(c, QStringLiteral("SELECT count(*) FROM MUZSTVA")), kDemoTeams);
        // The database replaced was kept among the copies.
        QCOMPARE(QDir(dir.filePath(kBackupFolder)).entryList(QDir::Files).size(), 1);
    }

    // An empty installation is restored from a copy holding the demo season, and the tool is
    // killed at moments spread over the whole run. No teams means the old database, all of them
    // the restored one, and any number between would be a half-written state.
    void killedRestoreLeavesOldOrRestored()
    {
        QTemporaryDir source;
        TestFolder::install(source.path(), true);
        const QString copy = source.filePath(kDatabaseFile);
        auto fresh = [](QTemporaryDir& dir) { TestFolder::install(dir.path(), false); };
        // How long one whole restore takes now, on this machine as busy as it is.
        auto probe = [&]() {
            QTemporaryDir dir;
            fresh(dir);
            QElapsedTimer clock;
            clock.start();
            const int code = admin({"restore", "--folder", dir.path(), copy}).exitCode;
            // The -1 marks a run that failed, so that its time is not taken as the measure for the
            // kills.
            return code == 0 ? clock.elapsed() : qint64(-1);
        };
        int old = 0, restored = 0;
        // A failing check inside this lambda leaves only the lambda. That is why the loops calling
        // it ask currentTestFailed before going on.
        auto cutAfter = [&](qint64 ms) {
            QTemporaryDir dir;
            fresh(dir);
            QProcess p;
            p.start(QStringLiteral(LIGOVKA_ADMIN), {"restore", "--folder", dir.path(), copy});
            QVERIFY(p.waitForStarted());
            // The wait starts once the process is running. SIGKILL cannot be caught, so the tool
            // gets no chance to tidy up, as with a power cut to the process.
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            ::kill(pid_t(p.processId()), SIGKILL);
            QVERIFY(p.waitForFinished(30000));
            Connection c;
            // A plain opening, with no repair step called by the test, has to be enough after a
            // kill at any moment.
            QVERIFY_THROWS_NO_EXCEPTION(openInstallation(c, dir.path()));
            QCOMPARE(integrity(c), QStringLiteral("ok"));
            const qint64 teams = scalar(c, QStringLiteral("SELECT count(*) FROM MUZSTVA"));
            QVERIFY(teams == 0 || teams == kDemoTeams);
            // The teams being there does not prove the rest is, so the matches are counted as
            // well.
            if (teams == kDemoTeams)
                QCOMPARE(scalar(c, QStringLiteral("SELECT count(*) FROM VYSLEDKY")), kDemoMatches);
            // The tally shows at the end whether the kills reached both sides of the switch.
            ++(teams == 0 ? old : restored);
            c.close();
            // Nothing of the cut-short restore stays but its backup.
            QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("*novy*")}, QDir::Files | QDir::Hidden),
                     QStringList());
        };
        // The delays are taken from a restore measured now and not from a fixed number, which
        // would miss the switch on a faster or slower machine.
        const qint64 full = probe();
        QVERIFY(full >= 0);
        constexpr int kKills = 30;
        // The delays go evenly from 0 to a little past a whole run. If a restore takes 500 ms,
        // they are 600 * i / 30, that is 0, 20, 40 and so on up to 580 ms. Multiplying before
        // dividing keeps the steps from being rounded away.
        for (int i = 0; i < kKills && !QTest::currentTestFailed(); ++i)
            cutAfter(full * 6 / 5 * i / kKills);
        // A machine that got busier after the probe can keep every kill before the switch: a few
        // more, each well after a whole restore measured just before it, reach past it.
        for (int extra = 0; extra < 3 && restored == 0 && !QTest::currentTestFailed(); ++extra) {
            const qint64 now = probe();
            QVERIFY(now >= 0);
            // Half as long again as the run just measured: 500 ms gives 750 ms.
            cutAfter(now * 3 / 2);
        }
        // If all the kills fell on one side, the checks above would have passed without the switch
        // ever being crossed, so this counts as a failure.
        QVERIFY2(old > 0 && restored > 0,
                 qPrintable(QStringLiteral("%1 old, %2 restored").arg(old).arg(restored)));
    }

    // The tool reads three lines: the present password, the new one and the new one again. Three
    // refusals are tried first on the same folder, and only then the change that must succeed, so
    // the refusals also have to leave the installation usable.
    void passwordChange()
    {
        QTemporaryDir dir;
        TestFolder::install(dir.path(), true);
        ProgramRun r = admin({"passwd", "--folder", dir.path()}, "zle-heslo\nNove-heslo-2\nNove-heslo-2\n");
        QCOMPARE(r.exitCode, 1);
        QVERIFY(QString::fromUtf8(r.err).contains(QStringLiteral("Súčasné heslo nesedí")));
        r = admin({"passwd", "--folder", dir.path()}, kPassword + "\nNove-heslo-2\nNove-heslo-3\n");
        QCOMPARE(r.exitCode, 1);
        QVERIFY(QString::fromUtf8(r.err).contains(QStringLiteral("nezhodujú")));
        // Here the present password is right and the two new ones agree, so what is refused is a
        // new password beginning with a space.
        r = admin({"passwd", "--folder", dir.path()}, kPassword + "\n medzera\n medzera\n");
        QCOMPARE(r.exitCode, 1);
        Connection c;
        QVERIFY_THROWS_NO_EXCEPTION(c.open(dir.filePath(kDatabaseFile), kPassword)); // nothing changed so far
        c.close();

        r = admin({"passwd", "--folder", dir.path()}, kPassword + "\nNove-heslo-2\nNove-heslo-2\n");
        QVERIFY2(r.exitCode == 0, r.err.constData());
        // The new password may appear neither in the output nor in the errors, where a log or a
        // terminal would keep it.
        QVERIFY(!r.out.contains("Nove-heslo") && !r.err.contains("Nove-heslo"));
        // The installation's file may not hold the new password in plain letters either.
        QVERIFY(!readAll(dir.filePath(kInstallFile)).contains("Nove-heslo"));
        // The old password has to stop working. A file that still opened with it would mean that
        // only the stored password was changed and not the database's key.
        QVERIFY_THROWS_EXCEPTION(AppError, c.open(dir.filePath(kDatabaseFile), kPassword));
        QVERIFY_THROWS_NO_EXCEPTION(c.open(dir.filePath(kDatabaseFile), "Nove-heslo-2"));
        QCOMPARE(scalar(c, QStringLiteral("SELECT count(*) FROM VYSLEDKY")), kDemoMatches);
        // A deleted key is not handed out again after the change either.
        QVERIFY(scalar(c, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = 'VYSLEDKY'")) >= 90);
        c.close();
        QVERIFY_THROWS_NO_EXCEPTION(openInstallation(c, dir.path()));
        // The copy taken before the change keeps the old password.
        const QStringList copies = QDir(dir.filePath(kBackupFolder)).entryList(QDir::Files);
        // One copy, although four runs were made: the three refused ones must not have taken any.
        QCOMPARE(copies.size(), 1);
        c.close();
        QVERIFY_THROWS_NO_EXCEPTION(
            c.open(QDir(dir.filePath(kBackupFolder)).filePath(copies.first()), kPassword));
    }

    // A change that cannot even take its backup (a file stands where the backups' folder
    // belongs) says why and that nothing changed; the old password still opens everything.
    void passwordChangeThatFailsChangesNothing()
    {
        QTemporaryDir dir;
        TestFolder::install(dir.path(), true);
        // An ordinary file under the name of the copies' folder makes creating that folder fail,
        // whatever rights the test runs with. Taking rights away instead would not stop a test run
        // as root.
        QFile blocker(dir.filePath(kBackupFolder));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const ProgramRun r =
            admin({"passwd", "--folder", dir.path()}, kPassword + "\nNove-heslo-2\nNove-heslo-2\n");
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.errText().contains(
                     QStringLiteral("sa nedá vytvoriť. Nič som nezmenil, platí doterajšie heslo.")),
                 r.err.constData());
        Connection c;
        QVERIFY_THROWS_NO_EXCEPTION(c.open(dir.filePath(kDatabaseFile), kPassword));
        QCOMPARE(scalar(c, QStringLiteral("SELECT count(*) FROM VYSLEDKY")), kDemoMatches);
        // No half-made new database may be left beside the old one; hidden files are looked at as
        // well.
        QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("*novy*")}, QDir::Files | QDir::Hidden),
                 QStringList());
    }

    // A disk that takes no more, as a limit on the size of a file stands in for it: what the
    // database holds in its log makes the copy larger than the file the limit lets stand.
    void backupOnFullDiskSaysSoInSlovak()
    {
        QTemporaryDir dir;
        TestFolder::install(dir.path(), true);
        // The size is taken before the teams are added, in the 512-byte blocks that sh counts for
        // ulimit -f. The tool may thus write files up to the size the database has now.
        const qint64 blocks = QFileInfo(dir.filePath(kDatabaseFile)).size() / 512;
        Connection c;
        QVERIFY_THROWS_NO_EXCEPTION(c.open(dir.filePath(kDatabaseFile), kPassword));
        // Turning off SQLite's automatic checkpoint keeps the added teams in the log, so the
        // database file does not grow. The 200 names of over 2000 letters make the copy at least
        // 400,000 bytes larger. The connection has to stay open during the run, since closing the
        // last one would fold the log into the file.
        c.execute(QStringLiteral("PRAGMA wal_autocheckpoint = 0"));
        for (int i = 0; i < 200; ++i)
            c.execute(QStringLiteral("INSERT INTO MUZSTVA (NAZOV) VALUES (?)"),
                      {QStringLiteral("Mužstvo %1 ").arg(i) + QString(2000, QLatin1Char('x'))});
        const QString target = dir.filePath(QStringLiteral("kopia.mdb"));
        // Going over the limit normally kills a process with the signal XFSZ. The trap makes the
        // shell ignore it, and an ignored signal stays ignored through exec, so the tool sees a
        // failed write instead. The first argument after the script becomes $0, the tool itself,
        // and the others become its arguments.
        const ProgramRun r =
            runProgram(QStringLiteral("/bin/sh"),
                       {"-c", QStringLiteral("trap '' XFSZ; ulimit -f %1; exec \"$0\" \"$@\"").arg(blocks),
                        QStringLiteral(LIGOVKA_ADMIN), "backup", "--folder", dir.path(), "--output", target});
        QCOMPARE(r.exitCode, 1);
        // SQLite's own text for this is English, "database or disk is full", so the absence of
        // "full" shows that the raw message did not slip through.
        QVERIFY2(
            r.errText().startsWith(QStringLiteral("Zálohu sa nepodarilo zapísať. Na disku nie je miesto")) &&
                !r.err.contains("full"),
            r.err.constData());
        // A copy cut off at the limit may not stay under the name the user asked for, where it
        // would pass for a good one.
        QVERIFY(!QFileInfo::exists(target));
    }

    // The change is killed at moments spread over its run. Afterwards the database and the
    // password the installation keeps must fit each other, whichever of the two passwords that is.
    void killedPasswordChangeOpensWithOldOrNew()
    {
        const QByteArray input = kPassword + "\nNove-heslo-2\nNove-heslo-2\n";
        // How long one whole change takes now, on this machine as busy as it is.
        auto probe = [&input]() {
            QTemporaryDir dir;
            TestFolder::install(dir.path(), true);
            QElapsedTimer clock;
            clock.start();
            const int code = admin({"passwd", "--folder", dir.path()}, input).exitCode;
            return code == 0 ? clock.elapsed() : qint64(-1);
        };
        int oldOnes = 0, newOnes = 0;
        auto cutAfter = [&](qint64 ms) {
            QTemporaryDir dir;
            TestFolder::install(dir.path(), true);
            QProcess p;
            p.start(QStringLiteral(LIGOVKA_ADMIN), {"passwd", "--folder", dir.path()});
            QVERIFY(p.waitForStarted());
            p.write(input);
            QVERIFY(p.waitForBytesWritten(10000)); // QProcess writes only when asked to
            // Closing the channel tells the tool that no more input comes. The delay is counted
            // from here, when the answers are already delivered, so the waiting for input is not
            // part of it.
            p.closeWriteChannel();
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            ::kill(pid_t(p.processId()), SIGKILL);
            QVERIFY(p.waitForFinished(30000));
            Connection c;
            // The installation opens by the password it keeps. If the kill fell between changing
            // the database and changing that stored password, and the tool had no way to bridge
            // it, this is the check that would fail.
            QVERIFY_THROWS_NO_EXCEPTION(openInstallation(c, dir.path()));
            QCOMPARE(integrity(c), QStringLiteral("ok"));
            QCOMPARE(scalar(c, QStringLiteral("SELECT count(*) FROM VYSLEDKY")), kDemoMatches);
            c.close();
            // An empty message means that the old password opened the database. If it did not, the
            // new one must, so no third state can pass.
            if (thrownMessage([&] { c.open(dir.filePath(kDatabaseFile), kPassword); }).isEmpty()) {
                ++oldOnes;
            } else {
                QVERIFY_THROWS_NO_EXCEPTION(c.open(dir.filePath(kDatabaseFile), "Nove-heslo-2"));
                ++newOnes;
            }
        };
        const qint64 full = probe();
        QVERIFY(full >= 0);
        constexpr int kKills = 30;
        for (int i = 0; i < kKills && !QTest::currentTestFailed(); ++i)
            cutAfter(full * 6 / 5 * i / kKills);
        // The kills must reach past the switch: on a machine busier than during the probe, a few
        // more, each well after a whole change measured just before it.
        for (int extra = 0; extra < 3 && newOnes == 0 && !QTest::currentTestFailed(); ++extra) {
            const qint64 now = probe();
            QVERIFY(now >= 0);
            cutAfter(now * 3 / 2);
        }
        // As with the restore, both outcomes must have occurred, or the moment of the change was
        // not tested.
        QVERIFY2(oldOnes > 0 && newOnes > 0,
                 qPrintable(QStringLiteral("%1 old, %2 new").arg(oldOnes).arg(newOnes)));
    }

    // The real seasons imported into empty competitions give their final tables; the same
    // files as a Slovak spreadsheet saves them give the same matches.
    void realSeasons_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("teams");
        QTest::addColumn<QStringList>("deductions"); // team=points
        QTest::addColumn<QStringList>("expected");   // team=points, for those the fixtures name
        QTest::addColumn<QString>("rule");           // the league's order when level on points
        // The expected points are those after the deduction: the first team earned 48, lost 8 and
        // ends on 40; the second earned 36, lost 4 and ends on 32.
        QTest::newRow("premier league")
            << "premier-league-2023-24.csv" << 20 << QStringList{"Everton FC=8", "Nottingham Forest FC=4"}
            << QStringList{"Everton FC=40", "Nottingham Forest FC=32"} << "skore";
        QTest::newRow("championship") << "championship-2018-19.csv" << 24 << QStringList{"Birmingham City=9"}
                                      << QStringList{"Birmingham City=52"} << "skore";
        // With no expected points named here, the points are checked against the final table
        // beside the fixture when there is one.
        QTest::newRow("serie a") << "serie-a-2017-18.csv" << 20 << QStringList{} << QStringList{}
                                 << "serie-a";
        QTest::newRow("la liga") << "la-liga-2014-15.csv" << 20 << QStringList{} << QStringList{}
                                 << "la-liga";
    }

    // Each season is imported twice into one installation, as the fixture has it and as a Slovak
    // spreadsheet would save it. The matches of both are compared, then the table of the first is
    // worked out with its deductions and its tie rule.
    void realSeasons()
    {
        QFETCH(QString, file);
        QFETCH(int, teams);
        QFETCH(QStringList, deductions);
        QFETCH(QStringList, expected);
        QFETCH(QString, rule);
        const QString path = kFixtures + QLatin1Char('/') + file;
        QTemporaryDir dir;
        TestFolder::install(dir.path(), false);
        qint64 id = 0, slovakId = 0;
        {
            // The block closes the connection before the tool starts on the same folder.
            Connection c;
            QVERIFY_THROWS_NO_EXCEPTION(openInstallation(c, dir.path()));
            id = addCompetition(c, QStringLiteral("Sezóna"));
            slovakId = addCompetition(c, QStringLiteral("Sezóna z tabuľkového procesora"));
        }
        // This refused import also has to leave nothing behind, or the counts after the second one
        // would not come out.
        ProgramRun r = admin({"import", "--folder", dir.path(), "--competition", "Sezóna", path});
        QCOMPARE(r.exitCode, 1); // unknown teams need --create-teams
        r = admin({"import", "--folder", dir.path(), "--competition", "Sezóna", "--create-teams", path});
        QVERIFY2(r.exitCode == 0, r.err.constData());
        QTemporaryDir tmp;
        const QString slovak = tmp.filePath(QStringLiteral("sezona.csv"));
        QFile f(slovak);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(asSlovakSpreadsheet(readAll(path)));
        // Closing writes out what is still buffered; the tool reads the file as a separate
        // process.
        f.close();
        r = admin({"import", "--folder", dir.path(), "--competition", "Sezóna z tabuľkového procesora",
                   "--create-teams", slovak});
        QVERIFY2(r.exitCode == 0, r.err.constData()); // the teams are known now: only made members

        Connection c;
        QVERIFY_THROWS_NO_EXCEPTION(openInstallation(c, dir.path()));
        // The count kept in the competition must follow the members the import added.
        QCOMPARE(scalar(c, QStringLiteral("SELECT POCET FROM SUTAZ WHERE ID_SUTAZ = ?"), {id}), teams);
        // Two imports, yet each team is there once: the second one has to find the teams by name.
        QCOMPARE(scalar(c, QStringLiteral("SELECT count(*) FROM MUZSTVA")), teams);
        // One record is taken off for the header.
        QCOMPARE(scalar(c, QStringLiteral("SELECT count(*) FROM VYSLEDKY WHERE ID_SUTAZ = ?"), {id}),
                 readCsv(readAll(path)).records.size() - 1);
        QCOMPARE(matchLines(c, slovakId), matchLines(c, id));

        // Deductions are set only now because the rows of SUTAZ_MUZSTVA they belong to are made by
        // the import.
        for (const QString& d : deductions) {
            const QStringList kv = d.split(QLatin1Char('='));
            c.execute(
                QStringLiteral("UPDATE SUTAZ_MUZSTVA SET KOREKCIA = ? WHERE ID_SUTAZ = ? AND ID_MUZSTVO = "
                               "(SELECT ID_MUZSTVO FROM MUZSTVA WHERE NAZOV = ?)"),
                {kv.at(1).toInt(), id, kv.at(0)});
        }
        r = admin({"tiebreak", "--folder", dir.path(), "--competition", "Sezóna", "--set", rule});
        QVERIFY2(r.exitCode == 0, r.err.constData());
        Query members(c);
        const Standings table = openedTable(LeagueStore(members), Scope{int(id)}, Scoring{}, kOverall);
        QHash<QString, qint64> points;
        for (const Tmuzstva& t : table.muzstva)
            points.insert(t.nazov, Standings::points(t, kOverall));
        for (const QString& e : expected) {
            const QStringList kv = e.split(QLatin1Char('='));
            // The -1 stands for a team missing from the table, so a misspelt name fails and does
            // not pass as a team without points.
            QCOMPARE(points.value(kv.at(0), -1), kv.at(1).toLongLong());
        }
        // Where the fixtures hold the official final table, under the league's own rule: every
        // place, team and points as published.
        const QString final = QString(path).replace(QStringLiteral(".csv"), QStringLiteral(".final.csv"));
        if (!QFileInfo::exists(final))
            return;
        const CsvFile official = readCsv(readAll(final));
        // An equal number of teams is checked first, so the loop below cannot miss one that the
        // published table lacks.
        QCOMPARE(official.records.size() - 1, table.muzstva.size());
        for (int i = 1; i < official.records.size(); ++i) {
            const QStringList& row = official.records.at(i);
            QCOMPARE(points.value(row.at(1), -1), row.at(2).toLongLong());
            // The row holds place, team and points. Place 1 is element 0 of the list, so this
            // compares the order, which depends on the tie rule, while the points alone would not.
            QCOMPARE(table.muzstva.at(row.at(0).toInt() - 1).nazov, row.at(1));
        }
    }

    // What a file can do wrong, and what the import says of it.
    void malformedFiles_data()
    {
        QTest::addColumn<QByteArray>("file");
        // A part of the message for a file refused as a whole. Empty means that the file can be
        // read and its lines are judged one by one.
        QTest::addColumn<QString>("fileError");
        QTest::addColumn<QStringList>("refused"); // "line: reason"
        // How many matches the plan accepts. When lines are refused as well, the import still
        // stores none of them.
        QTest::addColumn<int>("stored");
        QTest::addColumn<QStringList>("newTeams"); // when given, the new teams exactly as stored
        QTest::newRow("empty") << QByteArray() << "prázdny" << QStringList{} << 0 << QStringList{};
        QTest::newRow("no away column") << QByteArray("date,home,home_goals,away_goals\n2027-01-01,A,1,2\n")
                                        << "chýba stĺpec „Hostia“" << QStringList{} << 0 << QStringList{};
        // Goals need both columns: with the away goals alone, the message names the column for the
        // home goals.
        QTest::newRow("only one goals column")
            << QByteArray("Dátum;Domáci;Hostia;Góly hostí\n1.1.2027;A;B;2\n") << "Góly domácich"
            << QStringList{} << 0 << QStringList{};
        // Columns are found by their names and not by their place, with letter case and accents
        // left aside. The file also has a byte order mark, tabs between the cells, a separator
        // character inside quotes, doubled quotes and a date with spaces.
        QTest::newRow("slovak header, other order, tab, quotes")
            << QByteArray("\xEF\xBB\xBFHOSTIA\t\"Góly Domácich\"\tdomaci\tGOLY HOSTI\tDatum\tKontumácia\n"
                          "\"B; s bodkočiarkou\"\t3\t\"A \"\"veľké\"\"\"\t0\t1. 2. 2027\táno\n")
            << "" << QStringList{} << 1 << QStringList{};
        // The same file mixes years of two and four digits. The second match has both goals empty,
        // which is a match not yet played and not an error.
        QTest::newRow("football-data header, dd/MM/yy")
            << QByteArray("Div,Date,HomeTeam,AwayTeam,FTHG,FTAG\nE0,11/08/23,A,B,0,3\nE0,12/08/2023,B,A,,\n")
            << "" << QStringList{} << 2 << QStringList{};
        QTest::newRow("bad lines, each with its number")
            << QByteArray("date,home,away,home_goals,away_goals\n"
                          "2027-13-01,A,B,1,1\n"
                          "2027-01-02,A,B,-1,0\n"
                          "2027-01-03,A,a,1,0\n"
                          "2027-01-04,A,B,x,0\n"
                          "2027-01-05,A,B,1,\n"
                          "2027-01-06,A\n"
                          "\n"
                          "2027-01-07,A,B,2,2\n"
                          "2027-01-07,a,b,2,2\n")
            << ""
            << QStringList{"2: neznámy dátum",
                           "3: záporný počet gólov",
                           "4: mužstvo hrá samo so sebou",
                           "5: nie je celé číslo",
                           "6: chýba jeden z počtov gólov",
                           "7: chýbajú stĺpce",
                           "10: ten istý zápas je už na riadku 9"}
            << 1 << QStringList{};
        QTest::newRow("a quote over a line break is one left open, line numbers kept")
            << QByteArray("date,home,away\n2027-01-01,\"A\nB\",C\n2027-01-02,C,C\n") << ""
            << QStringList{"2: zatvárajú až na riadku 3", "4: mužstvo hrá samo so sebou"} << 0
            << QStringList{};
        QTest::newRow("an unclosed quote swallows no line into a name")
            << QByteArray("Dátum;Domáci;Hostia\n7.5.2027;Juve;\"Lazio\n8.5.2027;Roma;Milan\"\n"
                          "9.5.2027;Roma;Juve\n")
            << "" << QStringList{"2: úvodzovky otvorené na tomto riadku sa zatvárajú až na riadku 3"} << 1
            << QStringList{};
        QTest::newRow("a quote open to the end of the file")
            << QByteArray(
                   "Dátum;Domáci;Hostia\n7.5.2027;Juve;Lazio\n8.5.2027;\"Roma;Milan\n9.5.2027;Roma;Juve\n")
            << "Úvodzovky otvorené na riadku 3 sa do konca súboru nezatvárajú" << QStringList{} << 0
            << QStringList{};
        // The header literal is split after the byte \xE1 because a hexadecimal escape in C++
        // takes in all the hexadecimal digits that follow, and the "c" of the next letters is one.
        QTest::newRow("windows-1250") << QByteArray("D\xE1tum;Dom\xE1"
                                                    "ci;Hostia\n1.1.2027;\x8Akoda;\x8E"
                                                    "ilina\n")
                                      << "" << QStringList{} << 1 << QStringList{"Škoda", "Žilina"};
        QTest::newRow("one windows-1250 line in a UTF-8 file")
            << QByteArray("Dátum;Domáci;Hostia\n1.1.2027;Žilina;Košice\n2.1.2027;\x8Eilina;Ko\x9A"
                          "ice\n3.1.2027;Košice;Žilina\n")
            << "" << QStringList{"3: riadok nie je v kódovaní UTF-8 ako zvyšok súboru"} << 2
            << QStringList{"Košice", "Žilina"};
        QTest::newRow("one UTF-8 line in a windows-1250 file")
            << QByteArray("D\xE1tum;Dom\xE1"
                          "ci;Hostia\n1.1.2027;\x8Eilina;Ko\x9A"
                          "ice\n2.1.2027;Košice;Žilina\n3.1.2027;Ko\x9A"
                          "ice;\x8Eilina\n")
            << "" << QStringList{"3: riadok nie je v kódovaní Windows-1250 ako zvyšok súboru"} << 2
            << QStringList{"Košice", "Žilina"};
        // Without a readable header no column is known, so the file is refused as a whole, unlike
        // a bad line further down.
        QTest::newRow("a windows-1250 header in a UTF-8 file")
            << QByteArray("D\xE1tum;Dom\xE1"
                          "ci;Hostia\n1.1.2027;Žilina;Košice\n2.1.2027;Košice;Žilina\n")
            << "Hlavička (riadok 1) nie je v kódovaní UTF-8" << QStringList{} << 0 << QStringList{};
        const QString slovak = QStringLiteral("Dátum;Domáci;Hostia\r\n1.1.2027;Žilina;Košice\r\n");
        QTest::newRow("UTF-16 little-endian with its mark")
            << QByteArray(
                   QStringEncoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom).encode(slovak))
            << "" << QStringList{} << 1 << QStringList{"Košice", "Žilina"};
        QTest::newRow("UTF-16 big-endian with its mark")
            << QByteArray(
                   QStringEncoder(QStringEncoder::Utf16BE, QStringEncoder::Flag::WriteBom).encode(slovak))
            << "" << QStringList{} << 1 << QStringList{"Košice", "Žilina"};
        QString broken = slovak + QStringLiteral("2.1.2027;Ko@ice;Žilina\r\n");
        broken[broken.indexOf(QLatin1Char('@'))] = QChar(0xDC00); // half of a pair only
        QTest::newRow("UTF-16 with a surrogate left alone")
            << QByteArray(
                   QStringEncoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom).encode(broken))
            << "" << QStringList{"3: riadok nie je v kódovaní UTF-16"} << 1
            << QStringList{"Košice", "Žilina"};
        // Letter case apart, as the lists compare names; accents make another name, in Slovak order.
        QTest::newRow("names as the lists compare them")
            << QByteArray("Dátum;Domáci;Hostia\n1.1.2027;FK Žilina;Čadca\n2.1.2027;fk ŽILINA;čadca\n"
                          "3.1.2027;FK Zilina;Cadca\n4.1.2027;Cadca;fk žilina\n")
            << "" << QStringList{} << 4 << QStringList{"Cadca", "Čadca", "FK Zilina", "FK Žilina"};
        // Names that look the same are the same team, whatever invisible characters they carry.
        QString invisible =
            QStringLiteral("Dátum;Domáci;Hostia\n1.1.2027;Žilina;Košice\n"
                           "2.1.2027;Ži\u00ADlina;Ko\u200Bšice\n3.1.2027;\u0001Košice\u202E;Žilina@\n"
                           "4.1.2027;\u2060Žilina\uFEFF;Ko\u001Bšice\u0085\n");
        // The "@" gives way to the zero character. The other invisible characters, such as the
        // soft hyphen and the zero-width space, stand in the text as escapes.
        invisible.replace(QLatin1Char('@'), QChar(0));
        QTest::newRow("invisible and control characters")
            << invisible.toUtf8() << "" << QStringList{} << 4 << QStringList{"Košice", "Žilina"};
        // With the invisible characters gone nothing is left of the name, so it is treated as a
        // missing team.
        QTest::newRow("a name of invisible characters only")
            << QStringLiteral("Dátum;Domáci;Hostia\n1.1.2027;\u200B\u00AD;Košice\n").toUtf8() << ""
            << QStringList{"2: chýba domáce mužstvo"} << 0 << QStringList{};
    }

    void malformedFiles()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, fileError);
        QFETCH(QStringList, refused);
        QFETCH(int, stored);
        QFETCH(QStringList, newTeams);
        QTemporaryDir dir;
        TestFolder::install(dir.path(), false);
        Connection c;
        QVERIFY_THROWS_NO_EXCEPTION(openInstallation(c, dir.path()));
        const qint64 id = addCompetition(c, QStringLiteral("S"));
        const ImportPlan plan = planImport(c, int(id), file);
        // Checked before the lines are judged, and only in rows that name the teams.
        if (!newTeams.isEmpty())
            QCOMPARE(plan.newTeams, newTeams);
        if (!fileError.isEmpty()) {
            QVERIFY2(plan.fileError.contains(fileError), qPrintable(plan.fileError));
            return;
        }
        QCOMPARE(plan.fileError, QString());
        QCOMPARE(plan.refused.size(), refused.size());
        for (int i = 0; i < refused.size(); ++i) {
            const QString got =
                QStringLiteral("%1: %2").arg(plan.refused.at(i).line).arg(plan.refused.at(i).reason);
            // The expected text is cut at its first colon: the line number, colon included, must
            // open the message, so 1 does not pass for 10, and the rest must occur somewhere in
            // the reason.
            QVERIFY2(got.startsWith(refused.at(i).section(QLatin1Char(':'), 0, 0) + QLatin1Char(':')) &&
                         got.contains(refused.at(i).section(QStringLiteral(": "), 1)),
                     qPrintable(got));
        }
        QCOMPARE(plan.matches.size(), stored);
        if (!refused.isEmpty()) {
            // A single refused line stops the whole import. In the row with line numbers the plan
            // accepts one match, and still neither it nor its teams may be stored.
            QVERIFY_THROWS_EXCEPTION(AppError, importMatches(c, int(id), file, true));
            QCOMPARE(scalar(c, QStringLiteral("SELECT count(*) FROM VYSLEDKY")), 0);
            QCOMPARE(scalar(c, QStringLiteral("SELECT count(*) FROM MUZSTVA")), 0);
            return;
        }
        importMatches(c, int(id), file, true);
        QCOMPARE(scalar(c, QStringLiteral("SELECT count(*) FROM VYSLEDKY")), stored);
        if (!newTeams.isEmpty())
            QCOMPARE(scalar(c, QStringLiteral("SELECT count(*) FROM MUZSTVA")), newTeams.size());
        // Imported twice: every match is already stored, none doubled.
        const ImportPlan again = importMatches(c, int(id), file, true);
        QCOMPARE(again.matches.size(), 0);
        // The second run has to report each stored match as skipped, which also shows that the
        // names of the first run are recognised again.
        QCOMPARE(again.skipped.size(), stored);
        QCOMPARE(scalar(c, QStringLiteral("SELECT count(*) FROM VYSLEDKY")), stored);
    }

    // A file of more new teams than a competition may have is refused with nothing stored; one
    // fewer is stored whole, the competition's count with it.
    void memberLimitBeforeWriting()
    {
        QTemporaryDir dir;
        TestFolder::install(dir.path(), false);
        Connection c;
        QVERIFY_THROWS_NO_EXCEPTION(openInstallation(c, dir.path()));
        // Each line brings two new teams, numbered on from "first": 50 lines give the teams 0 to
        // 99, 49 lines the teams 0 to 97.
        auto newNames = [](int lines, int first) {
            QByteArray out = "Dátum;Domáci;Hostia\n";
            for (int i = 0; i < lines; ++i)
                out += "1.1.2027;Nové " + QByteArray::number(first + 2 * i) + ";Nové " +
                       QByteArray::number(first + 2 * i + 1) + "\n";
            return out;
        };
        const qint64 id = addCompetition(c, QStringLiteral("S"));
        try {
            importMatches(c, int(id), newNames(50, 0), true);
            // Reached only if the import did not throw; QFAIL records the failure and leaves the
            // test.
            QFAIL("100 teams in one competition");
        } catch (const AppError& e) {
            QVERIFY2(e.message().contains(QStringLiteral("100 mužstiev; najviac môže mať 99")),
                     qPrintable(e.message()));
        }
        QCOMPARE(scalar(c, QStringLiteral("SELECT count(*) FROM MUZSTVA")), 0);
        QCOMPARE(scalar(c, QStringLiteral("SELECT count(*) FROM VYSLEDKY")), 0);
        // The 49 lines give 98 teams. The added line has one known team and one new one, which
        // makes 99 teams and 50 matches, exactly the limit.
        const ImportPlan stored = importMatches(c, int(id), newNames(49, 0) + "2.1.2027;Nové 0;Iné\n", true);
        QCOMPARE(stored.newTeams.size(), 99);
        QCOMPARE(scalar(c, QStringLiteral("SELECT POCET FROM SUTAZ WHERE ID_SUTAZ = ?"), {id}), 99);
        QCOMPARE(scalar(c, QStringLiteral("SELECT count(*) FROM VYSLEDKY")), 50);
    }

    // A two-digit year is the one within 50 years of today, as the clock has it.
    void twoDigitYears_data()
    {
        QTest::addColumn<int>("thisYear");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        // In 2027 the two digits stand for the years 1977 to 2076. So 99 is 1999, 28 years back,
        // since 2099 would be 72 years ahead.
        QTest::newRow("a season long past") << 2027 << "01/05/99" << QDate(1999, 5, 1);
        QTest::newRow("this season") << 2027 << "1/5/27" << QDate(2027, 5, 1);
        QTest::newRow("49 years ahead") << 2027 << "01/05/76" << QDate(2076, 5, 1);
        // 1977 and 2077 are both exactly 50 years away; the past one is taken.
        QTest::newRow("50 years back") << 2027 << "01/05/77" << QDate(1977, 5, 1);
        QTest::newRow("a later today") << 2080 << "01/05/99" << QDate(2099, 5, 1);
        // In 2080 the range is 2030 to 2129, so 29 falls into the next century: 2029 is already 51
        // years back.
        QTest::newRow("across the century") << 2080 << "01/05/29" << QDate(2129, 5, 1);
        QTest::newRow("four digits as written") << 2027 << "01/05/2099" << QDate(2099, 5, 1);
    }

    void twoDigitYears()
    {
        QFETCH(int, thisYear);
        QFETCH(QString, text);
        QFETCH(QDate, date);
        Clock::setFixed(QDateTime(QDate(thisYear, 1, 5), QTime(12, 0)));
        const QDate got = parseImportDate(text);
        // The fixed clock is shared by the whole program. It is released before the comparison
        // because QCOMPARE leaves the function on failure, and later tests would then run in the
        // wrong year.
        Clock::setFixed({});
        QCOMPARE(got, date);
    }

    void quotedAndForfeitStored()
    {
        QTemporaryDir dir;
        TestFolder::install(dir.path(), false);
        Connection c;
        QVERIFY_THROWS_NO_EXCEPTION(openInstallation(c, dir.path()));
        const qint64 id = addCompetition(c, QStringLiteral("S"));
        importMatches(c, int(id),
                      QByteArray("Hostia\tGóly domácich\tDomáci\tGóly hostí\tDátum\tKontumácia\n"
                                 "\"B; s bodkočiarkou\"\t3\t\"A \"\"veľké\"\"\"\t0\t1. 2. 2027\táno\n"),
                      true);
        // Shows what reaches the database from such a file: the date in ISO form, home team before
        // away team whatever the order of the columns, the quotes undone, and 1 for "áno".
        QCOMPARE(matchLines(c, id),
                 QStringList{QStringLiteral("2027-02-01|A \"veľké\"|B; s bodkočiarkou|3|0|1")});
    }

    // A text a spreadsheet would run as a formula is written as a text; a number stays a number,
    // and each cell reads back to what was written.
    void textCellsNeverRunAsFormulas_data()
    {
        QTest::addColumn<QString>("text");
        // The cell as it stands in the file once the CSV quoting is undone.
        QTest::addColumn<QString>("cell");
        QTest::newRow("command") << "=cmd|' /C calc'!A0"
                                 << "'=cmd|' /C calc'!A0";
        QTest::newRow("link") << "=HYPERLINK(\"http://x.sk\";\"klik\")"
                              << "'=HYPERLINK(\"http://x.sk\";\"klik\")";
        QTest::newRow("plus") << "+420 Praha"
                              << "'+420 Praha";
        QTest::newRow("minus") << "-2+3"
                               << "'-2+3";
        QTest::newRow("at") << "@SUM(A1)"
                            << "'@SUM(A1)";
        QTest::newRow("tab") << "\t=1"
                             << "'\t=1";
        QTest::newRow("carriage return") << "\r=1"
                                         << "'\r=1";
        // The text already begins with an apostrophe before a formula. It gets one more, because
        // otherwise reading it back would take its own apostrophe for the mark and drop it.
        QTest::newRow("apostrophe before a formula") << "'=1"
                                                     << "''=1";
        QTest::newRow("two apostrophes before a formula") << "''-1"
                                                          << "'''-1";
        // An apostrophe followed by an ordinary letter is not a mark and gets none, so such names
        // go out and come back unchanged.
        QTest::newRow("apostrophe of a name") << "'t Hooft"
                                              << "'t Hooft";
        QTest::newRow("apostrophe alone") << "'"
                                          << "'";
        QTest::newRow("inner signs") << "Alfa = Beta - 1"
                                     << "Alfa = Beta - 1";
        QTest::newRow("plain") << "Baník"
                               << "Baník";
    }
    void textCellsNeverRunAsFormulas()
    {
        QFETCH(QString, text);
        QFETCH(QString, cell);
        // The second cell is a number and not a text. Its minus sign must not bring the mark on,
        // or a spreadsheet could no longer count with it.
        const ExportSheet sheet{
            QStringLiteral("S"), {QStringLiteral("Mužstvo"), QStringLiteral("+/-")}, {{text, qint64(-3)}}};
        const CsvFile file = readCsv(csvText(sheet));
        QCOMPARE(file.records.size(), 2);
        // The column's own title also begins with a plus and still goes out without a mark.
        QCOMPARE(file.records.at(0).at(1), QStringLiteral("+/-"));
        QCOMPARE(file.records.at(1).at(0), cell);
        QCOMPARE(file.records.at(1).at(1), QStringLiteral("-3"));
        // csvPlainText must undo exactly what csvText added, for marked and unmarked texts alike.
        QCOMPARE(csvPlainText(file.records.at(1).at(0)), text);
    }

    // Names that a spreadsheet would run go out marked as texts in every list of the tool, and
    // the match list imports back to the same names; numbers stay numbers.
    void exportedFormulasImportBack()
    {
        QTemporaryDir dir;
        TestFolder::install(dir.path(), false);
        const QString attack = QStringLiteral("=HYPERLINK(\"http://zle.sk\";\"Klik\")");
        const QString minus = QStringLiteral("-Alfa");
        const QString apostrophe = QStringLiteral("'=Gama");
        {
            Connection c;
            QVERIFY_THROWS_NO_EXCEPTION(openInstallation(c, dir.path()));
            QList<qint64> ids;
            for (const QString& name : {attack, minus, apostrophe}) {
                c.execute(QStringLiteral("INSERT INTO MUZSTVA (NAZOV) VALUES (?)"), {name});
                ids.append(c.lastInsertId());
            }
            const qint64 league = addCompetition(c, QStringLiteral("Liga"));
            for (qint64 id : ids)
                c.execute(QStringLiteral("INSERT INTO SUTAZ_MUZSTVA (ID_SUTAZ, ID_MUZSTVO) VALUES (?, ?)"),
                          {league, id});
            // The second team loses at home 0:1 to the first. The third team's home match a week
            // later has no goals and is not yet played, so the table rests on one result.
            c.execute(
                QStringLiteral("INSERT INTO VYSLEDKY (ID_SUTAZ, DATUM, HOME, AWAY, HOME_GOAL, AWAY_GOAL) "
                               "VALUES (?, '2027-03-01', ?, ?, 0, 1), (?, '2027-03-08', ?, ?, NULL, NULL)"),
                {league, ids.at(1), ids.at(0), league, ids.at(2), ids.at(1)});
        }
        QHash<QString, CsvFile> lists;
        for (const char* what : {"teams", "matches", "table"}) {
            const QString out = dir.filePath(QStringLiteral("%1.csv").arg(QLatin1String(what)));
            const ProgramRun r = admin({"export", "--folder", dir.path(), "--competition", "Liga", "--what",
                                        QLatin1String(what), "--format", "csv", "--output", out});
            QVERIFY2(r.exitCode == 0, r.err.constData());
            lists.insert(QLatin1String(what), readCsv(readAll(out)));
        }
        const QString markedAttack = QLatin1Char('\'') + attack;
        const QString markedMinus = QLatin1Char('\'') + minus;
        const QString markedApostrophe = QLatin1Char('\'') + apostrophe;
        QStringList teams;
        for (const QStringList& record : lists.value("teams").records.mid(1))
            teams.append(record.at(0));
        teams.sort();
        // The order follows the character after the common mark: apostrophe, then minus, then the
        // equals sign.
        QCOMPARE(teams, (QStringList{markedApostrophe, markedMinus, markedAttack}));
        const QList<QStringList> matches = lists.value("matches").records;
        QCOMPARE(matches.size(), 3);
        // A zero and a one, being numbers, stand without the mark while both names beside them
        // have it.
        QCOMPARE(matches.at(1).mid(0, 5), (QStringList{"1.3.2027", markedMinus, markedAttack, "0", "1"}));
        QCOMPARE(matches.at(2).mid(1, 2), (QStringList{markedApostrophe, markedMinus}));
        const QList<QStringList> table = lists.value("table").records;
        QCOMPARE(table.constFirst().constLast(), QStringLiteral("+/-"));
        QCOMPARE(table.at(1).at(1), markedAttack);
        // The value is 3 for the winner and -3 for the loser of a 0:1 match, so this column is not
        // the difference of goals. The negative one must also come out as a plain number.
        QCOMPARE(table.at(1).constLast(), QStringLiteral("3"));
        QCOMPARE(table.at(3).at(1), markedMinus);
        QCOMPARE(table.at(3).constLast(), QStringLiteral("-3"));

        Connection c;
        QVERIFY_THROWS_NO_EXCEPTION(openInstallation(c, dir.path()));
        const qint64 copy = addCompetition(c, QStringLiteral("Kópia"));
        // The exported file is read back with the marks still in it; the import itself has to take
        // them off.
        const ImportPlan plan =
            importMatches(c, int(copy), readAll(dir.filePath(QStringLiteral("matches.csv"))), true);
        // An import that kept the marks as part of the names would list three new teams here.
        QVERIFY(plan.newTeams.isEmpty());
        // The first competition added to an empty installation has the key 1.
        QCOMPARE(matchLines(c, copy), matchLines(c, 1));
        QCOMPARE(scalar(c, QStringLiteral("SELECT count(*) FROM MUZSTVA")), 3);
    }

    // An exported match list imports back to the same matches; the workbook holds the cells of
    // the CSV, read by an independent reader.
    void exportRoundTrip()
    {
        QTemporaryDir dir;
        TestFolder::install(dir.path(), true);
        const QString league = QStringLiteral("Krajská liga mužov 2026/27");
        for (const char* what : {"teams", "matches", "table"}) {
            const QString csv = dir.filePath(QStringLiteral("%1.csv").arg(QLatin1String(what)));
            const QString xlsx = dir.filePath(QStringLiteral("%1.xlsx").arg(QLatin1String(what)));
            // The same list goes out in both formats from the same data, so the workbook can be
            // held against the CSV.
            for (const auto& [format, out] : {std::pair{"csv", csv}, std::pair{"xlsx", xlsx}}) {
                const ProgramRun r =
                    admin({"export", "--folder", dir.path(), "--competition", league, "--what",
                           QLatin1String(what), "--format", QLatin1String(format), "--output", out});
                QVERIFY2(r.exitCode == 0, r.err.constData());
            }
            const QByteArray text = readAll(csv);
            // The mark at the start lets a spreadsheet recognise the file as UTF-8.
            QVERIFY(text.startsWith("\xEF\xBB\xBF"));
            QProcess py;
            // Debian's own interpreter, which has python3-openpyxl, whatever else stands first on PATH.
            py.start(
                QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"),
                 QStringLiteral(
                     "import sys, openpyxl, datetime\n"
                     "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                     "assert all(c.font.b for c in ws[1])\n"
                     "for row in ws.iter_rows(values_only=True):\n"
                     "  out = []\n"
                     "  for v in row:\n"
                     "    if isinstance(v, datetime.datetime): out.append(f'{v.day}.{v.month}.{v.year}')\n"
                     "    elif isinstance(v, (int, float)): assert float(v) == int(v); "
                     "out.append(str(int(v)))\n"
                     "    else: out.append('' if v is None else v)\n"
                     "  sys.stdout.write(';'.join(out) + '\\r\\n')\n"),
                 xlsx});
            QVERIFY(py.waitForFinished(60000));
            QVERIFY2(py.exitCode() == 0, py.readAllStandardError().constData());
            // The script prints the workbook in the form of the CSV, with semicolons and CR LF, so
            // the texts can be compared whole once the three bytes of the mark are cut off. It
            // adds no quotes, so the demo lists must have no cell that needs them.
            QCOMPARE(QString::fromUtf8(py.readAllStandardOutput()), QString::fromUtf8(text.mid(3)));
        }
        Connection c;
        QVERIFY_THROWS_NO_EXCEPTION(openInstallation(c, dir.path()));
        const qint64 copy = addCompetition(c, QStringLiteral("Kópia"));
        importMatches(c, int(copy), readAll(dir.filePath(QStringLiteral("matches.csv"))), true);
        // The demo league is competition 1 here. Its matches must come back the same after the way
        // out and in, those without a result included.
        QCOMPARE(matchLines(c, copy), matchLines(c, 1));
    }
};

int main(int argc, char** argv)
{
    // In the child started by backupWhileAnotherProcessWrites this variable names the folder to
    // write to. The check comes before Qt Test starts, so the child does not run the tests again
    // and start children of its own.
    if (const QByteArray folder = qgetenv("LIGOVKA_WRITE_MATCHES"); !folder.isEmpty()) {
        QCoreApplication app(argc, argv);
        // The count of 1000 is the one the backup test expects in its last copy; the two have to
        // be changed together.
        return writeMatches(QString::fromLocal8Bit(folder), 1000);
    }
    QCoreApplication app(argc, argv);
    TestAdminData t;
    return QTest::qExec(&t, argc, argv);
}
#include "test_tools_data.moc"
