// `ligovka-admin create`: a new installation that the program can open, and nothing overwritten.
#include "core/planning/Demo.h"
#include "core/publish/BracketData.h"
#include "core/store/Database.h"
#include "core/store/Installation.h"
#include "core/store/Sport.h"
#include "core/store/StageStore.h"
#include "core/table/Standings.h"
#include "core/util/IniFile.h"
#include "core/util/Password.h"
#include "tests/common/DemoFacts.h"
#include "tests/common/ProgramRun.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include <chrono>
#include <csignal>
#include <thread>

namespace {
ProgramRun run(const QStringList& args, const QByteArray& input = {})
{
    return runProgram(QStringLiteral(LIGOVKA_ADMIN), args, input);
}

// Adds the create command in front of the arguments; tests of other commands call run() instead.
ProgramRun admin(const QStringList& args, const QByteArray& input = {})
{
    return run(QStringList{QStringLiteral("create")} + args, input);
}

// The table's name is joined into the statement because SQL cannot bind a name as a parameter. The
// callers pass literals.
qint64 count(Connection& c, const char* table)
{
    Query q(c);
    q.setSql(QStringLiteral("SELECT count(*) AS N FROM ") + QLatin1String(table));
    q.open();
    return q.asInteger(QStringLiteral("N"));
}

// Hidden files are listed too, so a leftover with a leading dot is noticed. The order by name lets
// callers compare with a fixed list.
QStringList files(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Whether the process sits in a read of its standard input (Linux: /proc/PID/syscall names
// the call and its first argument).
bool readingStdin(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/syscall").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // While the process is running and not waiting in a call, the file holds a single word, so the
    // size check gives false. Call number 0 is read on x86-64, and 0x0 is descriptor 0, standard
    // input; other processors number their calls differently.
    const QList<QByteArray> call = f.readAll().split(' ');
    return call.size() > 1 && call.at(0) == "0" && call.at(1) == "0x0";
}

// The first place where a tie's winner is not the side of the next round's tie it feeds (ties 2k
// and 2k+1 feed tie k), or where a side is filled while the tie feeding it is open; empty when the
// bracket is whole.
QString misplacedWinner(const Bracket& b)
{
    for (int r = 0; r + 1 < b.rounds.size(); ++r) {
        const QList<BracketTie>& ties = b.rounds.at(r).ties;
        const QList<BracketTie>& next = b.rounds.at(r + 1).ties;
        // An odd tie out still needs a place, so the half is rounded up: 8 ties need 4 in the next
        // round and 5 need 3. The check also keeps next.at(i / 2) inside the list below.
        if (next.size() != (ties.size() + 1) / 2)
            return QStringLiteral("%1: %2 ties after %3")
                .arg(b.rounds.at(r + 1).name)
                .arg(next.size())
                .arg(ties.size());
        for (int i = 0; i < ties.size(); ++i) {
            const BracketTie& t = ties.at(i);
            // An open tie gives an empty name, so a side that is already filled in the next round
            // is reported as well.
            const QString winner = t.winner == 1 ? t.first : t.winner == 2 ? t.second : QString();
            // Even ties feed the first side and odd ones the second: tie 5 feeds the second side
            // of tie 2.
            const QString placed = i % 2 == 0 ? next.at(i / 2).first : next.at(i / 2).second;
            if (placed != winner)
                return QStringLiteral("%1 won by '%2', next round holds '%3'").arg(t.label, winner, placed);
        }
    }
    return {};
}

// SQLite answers with the single row "ok" for a sound file, and otherwise with descriptions of
// what is damaged.
QString integrity(Connection& c)
{
    Query q(c);
    q.setSql(QStringLiteral("PRAGMA integrity_check"));
    q.open();
    return q.cellText(0, 0);
}
} // namespace

// Runs ligovka-admin as a separate process, mostly in a temporary folder of the test's own, and
// then opens the result with the library code linked into the test. What the tool writes is
// thereby judged by the functions that have to read it. The last two tests stop a create in the
// middle and run several in one folder.
class TestAdminCreate : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Every command once in the overview, with Slovak placeholders, and in the manual page with
    // an example of its own.
    void helpAndManualCoverEveryCommand()
    {
        const ProgramRun r = run({QStringLiteral("--help")});
        QCOMPARE(r.exitCode, 0);
        const QString help = r.outText();
        QFile manFile(QStringLiteral(LIGOVKA_MAN_ADMIN));
        QVERIFY(manFile.open(QIODevice::ReadOnly));
        // The manual's source writes a hyphen as a backslash and a hyphen. Without the backslashes
        // "ligovka-admin" and the commands can be searched for as plain text.
        const QString man = QString::fromUtf8(manFile.readAll()).remove(QLatin1Char('\\'));
        // The commands are taken from the help itself, so a newly added one is checked against the
        // manual without changing this test.
        QStringList commands;
        // A group's commands ("server init") are named by two words.
        const QRegularExpression entry(QStringLiteral("^  (server \\S+|competition \\S+|\\S+)"),
                                       QRegularExpression::MultilineOption);
        for (auto it = entry.globalMatch(help); it.hasNext();)
            commands.append(it.next().captured(1));
        // Guards the search above: if the layout of the help changed and the expression matched
        // nothing, the loop over the commands would pass without checking a thing.
        for (const char* known :
             {"create", "fixtures", "table", "results", "schedule", "where", "competitions",
              "competition add", "competition set", "server init", "server upload", "server download",
              "server grant", "server revoke", "server users"})
            QVERIFY2(commands.contains(QLatin1String(known)), known);
        for (const QString& command : commands) {
            const QRegularExpression line(QStringLiteral("^  %1\\b").arg(command),
                                          QRegularExpression::MultilineOption);
            // The word boundary keeps "competition" entries apart from "competitions", and the
            // exact count finds a command that is listed twice.
            QCOMPARE(help.count(line), 1);
            QVERIFY2(man.contains(QStringLiteral(".B %1\n").arg(command)), qPrintable(command));
            QVERIFY2(man.contains(QStringLiteral("ligovka-admin %1").arg(command)), qPrintable(command));
            // Each option the overview names is one the command knows, under Slovak headings.
            const QRegularExpression synopsis(QStringLiteral("^  %1\\b(.*)$").arg(command),
                                              QRegularExpression::MultilineOption);
            // A command of two words such as "server init" has to reach the program as two
            // arguments, hence the split.
            const ProgramRun own =
                run(command.split(QLatin1Char(' ')) + QStringList{QStringLiteral("--help")});
            QCOMPARE(own.exitCode, 0);
            const QString ownHelp = own.outText();
            // These are the headings QCommandLineParser prints in English when they are not
            // translated.
            QVERIFY2(!ownHelp.contains(QStringLiteral("Arguments:")) &&
                         !ownHelp.contains(QStringLiteral("Options:")),
                     qPrintable(ownHelp));
            const QRegularExpression option(QStringLiteral("--[a-z-]+"));
            // The synopsis is the rest of the command's line in the overview. The options named
            // there are looked for one by one in the command's own help, so the two texts cannot
            // drift apart.
            for (auto it = option.globalMatch(synopsis.match(help).captured(1)); it.hasNext();) {
                const QString named = it.next().captured(0);
                QVERIFY2(ownHelp.contains(named), qPrintable(command + QLatin1Char(' ') + named));
            }
        }
        for (const char* placeholder : {"NÁZOV", "SÚBOR", "PRIEČINOK", "PRIPOJENIE", "POUŽÍVATEĽ"}) {
            QVERIFY2(help.contains(QString::fromUtf8(placeholder)), placeholder);
            QVERIFY2(man.contains(QString::fromUtf8(placeholder)), placeholder);
        }
        // The words without accents do not match the accented ones required above: "NAZOV" is not
        // found in "NÁZOV".
        for (const char* english : {"NAZOV", "SUBOR", "DIR", "KLUC", "CONN"})
            QVERIFY2(!help.contains(QLatin1String(english)), english);
        // One example per command is expected, so the count has to equal the number of commands
        // found.
        QCOMPARE(man.count(QStringLiteral("Príklad:")), commands.size());
    }

    // The command line itself: help, version, and what it refuses, before any subcommand runs.
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        // The out and err columns hold a piece of text that must occur. An empty piece is found in
        // whatever was printed, so an empty column makes no demand.
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QByteArray>("err");
        QTest::newRow("nothing") << QStringList{} << 2 << QByteArray()
                                 << QByteArray("create [--folder PRIEČINOK]");
        QTest::newRow("help") << QStringList{"--help"} << 0 << QByteArray("table --competition")
                              << QByteArray();
        QTest::newRow("version") << QStringList{"--version"} << 0 << QByteArray("ligovka-admin 1.")
                                 << QByteArray();
        QTest::newRow("unknown subcommand")
            << QStringList{"vymaz"} << 2 << QByteArray() << QByteArray("Neznámy príkaz „vymaz“");
        QTest::newRow("subcommand help")
            << QStringList{"create", "--help"} << 0 << QByteArray("--password-stdin") << QByteArray();
        QTest::newRow("unknown option")
            << QStringList{"create", "--demo", "--heslo", "x"} << 2 << QByteArray() << QByteArray("heslo");
        QTest::newRow("stray argument") << QStringList{"table", "--competition", "A", "navyse"} << 2
                                        << QByteArray() << QByteArray("navyse");
        QTest::newRow("option without its value")
            << QStringList{"table", "--competition"} << 2 << QByteArray() << QByteArray("competition");
    }

    void commandLine()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, out);
        QFETCH(QByteArray, err);
        const ProgramRun r = run(args);
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY2(r.out.contains(out), r.out.constData());
        QVERIFY2(r.err.contains(err), r.err.constData());
        // A refused command line must leave standard output empty, so that a script reading it
        // does not take a message for a result.
        if (exitCode == 2)
            QVERIFY(r.out.isEmpty());
    }

    void createsWhatOpens()
    {
        QTemporaryDir dir;
        // The line end closes the password and is not part of it: the database is opened below
        // without it.
        const ProgramRun r = admin({"--folder", dir.path(), "--password-stdin"}, "Tajné heslo 7\n");
        QCOMPARE(r.exitCode, 0);
        // Neither stream may repeat the password, as output often ends up in logs.
        QVERIFY(!r.out.contains("Tajné heslo 7") && !r.err.contains("Tajné heslo 7"));
        const QFileInfo ini(dir.filePath(kInstallFile));
        // The settings file holds the enciphered password together with the key text, so no group
        // or other user may read or write it. The mask leaves out the owner's bits, which may be
        // set.
        QCOMPARE(ini.permissions() &
                     (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
        const auto settings = readInstallSettings(dir.path());
        QVERIFY(settings);
        QCOMPARE(settings->keyText.size(), 10);
        QVERIFY(!settings->enciphered.contains(QStringLiteral("Tajné")));

        Connection c;
        // The database is opened first with the password as typed and then, after closing, through
        // the settings file. The second way succeeds only when the stored password deciphers to
        // the same one.
        QVERIFY_THROWS_NO_EXCEPTION(c.open(dir.filePath(kDatabaseFile), QByteArray("Tajné heslo 7")));
        QCOMPARE(count(c, "MUZSTVA"), 0); // no demo without --demo
        c.close();
        QVERIFY_THROWS_NO_EXCEPTION(openInstallation(c, dir.path()));
    }

    void refusesPasswordWithBlanksAtItsEnds()
    {
        // The program trims what it deciphers, so such a password would never open the file.
        QTemporaryDir dir;
        // Here the line end is removed but the spaces stay, so the refusal concerns the spaces and
        // not the newline.
        const ProgramRun r = admin({"--folder", dir.path(), "--password-stdin"}, " heslo s medzerou \n");
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.err.contains("medzerou"));
        // The refusal comes before anything is written, so the folder stays empty.
        QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    }

    void demoSeason()
    {
        QTemporaryDir dir;
        QCOMPARE(admin({"--folder", dir.path(), "--demo"}).exitCode, 0);
        Connection c;
        QVERIFY_THROWS_NO_EXCEPTION(openInstallation(c, dir.path()));
        QCOMPARE(count(c, "MUZSTVA"), kDemoTeams);
        Query q(c);
        // A comparison is 0 or 1 in SQLite, so its sum counts the rows where it holds. The
        // deductions are in another table and need a subquery, since a join would count them once
        // per match.
        q.setSql(QStringLiteral("SELECT sum(KONTUMACIA) AS F, sum(HOME_GOAL IS NULL) AS U, "
                                "(SELECT sum(KOREKCIA) FROM SUTAZ_MUZSTVA) AS K FROM VYSLEDKY"));
        q.open();
        QCOMPARE(q.asInteger(QStringLiteral("F")), 1);
        QVERIFY(q.asInteger(QStringLiteral("U")) > 0); // part of the season is still to be played
        QVERIFY(q.asInteger(QStringLiteral("K")) > 0);
        q.close();
        // The hockeyball season and the playoff's semi-finals are played out, the final's fourth
        // game is still to come; no game is level, and one after overtime or a shootout is won by
        // one goal.
        q.setSql(QStringLiteral(
            "SELECT count(*) AS N, sum(v.HOME_GOAL IS NULL) AS U, sum(v.HOME_GOAL = v.AWAY_GOAL) AS D, "
            "sum(v.ROZHODNUTIE = 'pp') AS PP, sum(v.ROZHODNUTIE = 'sn') AS SN, "
            "sum(v.ROZHODNUTIE <> '' AND abs(v.HOME_GOAL - v.AWAY_GOAL) <> 1) AS BAD "
            "FROM VYSLEDKY v JOIN SUTAZ s ON s.ID_SUTAZ = v.ID_SUTAZ WHERE s.SPORT = 'hokejbal'"));
        q.open();
        QCOMPARE(q.asInteger(QStringLiteral("N")), 43);
        QCOMPARE(q.asInteger(QStringLiteral("U")), 1);
        QCOMPARE(q.asInteger(QStringLiteral("D")), 0);
        QVERIFY(q.asInteger(QStringLiteral("PP")) > 0);
        QVERIFY(q.asInteger(QStringLiteral("SN")) > 0);
        QCOMPARE(q.asInteger(QStringLiteral("BAD")), 0);
        q.close();
        // The volleyball season is played out and every result, with its set scores, is one the
        // sport allows.
        q.setSql(QStringLiteral("SELECT v.HOME_GOAL AS H, v.AWAY_GOAL AS A, v.SETY AS S FROM VYSLEDKY v "
                                "JOIN SUTAZ s ON s.ID_SUTAZ = v.ID_SUTAZ WHERE s.SPORT = 'volejbal'"));
        q.open();
        int volleyball = 0;
        for (; !q.eof(); q.next(), ++volleyball) {
            // Text that does not parse gives no value and text without sets gives an empty list;
            // both fail here, before the scores are used below.
            const auto sets = parseSetScores(q.asString(QStringLiteral("S")));
            QVERIFY(sets && !sets->isEmpty());
            // An empty text means that the sport allows the result, otherwise the text says what
            // is wrong with it.
            const QString problem =
                resultProblem(Sport::Volejbal, q.asInteger(QStringLiteral("H")),
                              q.asInteger(QStringLiteral("A")), Decided::Regulation, 5, *sets);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
        }
        // The count also proves that the loop had rows to check; a query that found nothing would
        // otherwise pass.
        QCOMPARE(volleyball, 30);
    }

    // The cup and the playoff as their bracket shows them: every decided tie's winner in its place
    // in the next round, the rounds of the formats asked for, and the ties that show each rule.
    void demoBrackets_data()
    {
        QTest::addColumn<QString>("competition");
        QTest::addColumn<QStringList>("rounds");
        // "label|text in its results and aggregate|winner (0 open)"
        QTest::addColumn<QStringList>("ties");
        QTest::addColumn<QString>("seededFrom"); // the stage whose table seeds the first round
        // Read "OF6|2 : 2 pp, 4 : 5 pk|2" as the tie labelled OF6, whose text contains the middle
        // part and whose second side won. The final "F||0" asks for no particular text, just that
        // the tie is open.
        QTest::newRow("cup") << "Okresný pohár 2026/27"
                             << QStringList{"Osemfinále", "Štvrťfinále", "Semifinále", "Finále"}
                             << QStringList{"OF6|2 : 2 pp, 4 : 5 pk|2",         // penalties after extra time
                                            "ŠF1|2 : 1, 1 : 0 (2 : 2)|2",       // away goals
                                            "ŠF3|1 : 0 pp, 3 : 4 pk (1 : 1)|1", // penalties in the second leg
                                            "ŠF2|(4 : 1)|1", "F||0"}
                             << "";
        // SF1 is listed twice because two separate pieces of its text are wanted. The final has an
        // aggregate of 2 : 1 and still no winner, since the series is not finished.
        QTest::newRow("playoff") << "Mestská hokejbalová liga 2026/27" << QStringList{"Semifinále", "Finále"}
                                 << QStringList{"SF1|2 : 3 pp|1", "SF1|2 : 3 sn (3 : 1)|1", "SF2|(3 : 2)|1",
                                                "F|(2 : 1)|0"}
                                 << "Základná časť";
    }
    void demoBrackets()
    {
        QFETCH(QString, competition);
        QFETCH(QStringList, rounds);
        QFETCH(QStringList, ties);
        QFETCH(QString, seededFrom);
        QTemporaryDir dir;
        QCOMPARE(admin({"--folder", dir.path(), "--demo"}).exitCode, 0);
        Connection c;
        QVERIFY_THROWS_NO_EXCEPTION(openInstallation(c, dir.path()));
        Query q(c);
        LeagueStore store(q);
        // 0 marks a competition that was not found, which the check after the loop turns into a
        // failure.
        int id = 0;
        for (const CompetitionSummary& s : store.competitions())
            if (s.name == competition)
                id = s.id;
        QVERIFY(id != 0);
        const Bracket b = loadBracket(store, id);
        QStringList names;
        for (const BracketRound& r : b.rounds)
            names.append(r.name);
        QCOMPARE(names, rounds);
        QCOMPARE(b.rounds.last().ties.size(), 1);
        // Checks the passage of winners through the whole bracket; the listed ties below then
        // check single results.
        const QString broken = misplacedWinner(b);
        QVERIFY2(broken.isEmpty(), qPrintable(broken));
        for (const QString& line : std::as_const(ties)) {
            const QStringList want = line.split(QLatin1Char('|'));
            // Points into the bracket's own lists, which stay unchanged for the rest of the test.
            const BracketTie* found = nullptr;
            for (const BracketRound& r : b.rounds)
                for (const BracketTie& t : r.ties)
                    if (t.label == want.at(0))
                        found = &t;
            QVERIFY2(found, qPrintable(want.at(0)));
            // Builds the text the data rows are written in: results joined by commas, then the
            // aggregate in brackets if there is one, as in "2 : 1, 1 : 0 (2 : 2)".
            const QString shown =
                found->results.join(QStringLiteral(", ")) +
                (found->aggregate.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(found->aggregate));
            QVERIFY2(shown.contains(want.at(1)), qPrintable(want.at(0) + QStringLiteral(": ") + shown));
            QCOMPARE(found->winner, want.at(2).toInt());
        }
        // The cup has no stage before it that would seed its first round, so its check ends here.
        if (seededFrom.isEmpty())
            return;
        // The best four of the season's table, 1 against 4 and 2 against 3.
        const auto stage = StageStore(q).stageNamed(id, seededFrom);
        QVERIFY(stage);
        // The scope limits the table to the named stage. Without it the playoff games of the same
        // competition could change the order that seeded them.
        const Scope scope{id, stage->id};
        const Standings table = openedTable(store, scope, store.scoring(scope), kOverall);
        QVERIFY(table.muzstva.size() >= 4);
        // Places are counted from 1 and the list from 0. The size check above keeps name(4) inside
        // the list.
        const auto name = [&](int place) { return table.muzstva.at(place - 1).nazov; };
        const QList<BracketTie>& first = b.rounds.first().ties;
        QCOMPARE((QStringList{first.at(0).first, first.at(0).second, first.at(1).first, first.at(1).second}),
                 (QStringList{name(1), name(4), name(2), name(3)}));
    }

    // Either file alone must stop the create, so each row puts just one of them in the folder.
    void refusesToOverwrite_data()
    {
        QTest::addColumn<QString>("existing");
        QTest::newRow("database") << kDatabaseFile;
        QTest::newRow("settings") << kInstallFile;
    }

    void refusesToOverwrite()
    {
        QFETCH(QString, existing);
        QTemporaryDir dir;
        QFile f(dir.filePath(existing));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The content is no valid database or settings file; its presence is enough for a refusal.
        f.write("stare");
        f.close();
        const ProgramRun r = admin({"--folder", dir.path()});
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.err.contains("už existuje"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The old file must keep its bytes, and the count after it shows that its missing partner
        // was not created either.
        QCOMPARE(f.readAll(), QByteArray("stare"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1); // nothing else left behind
    }

    // A folder that does not open: the tool says which of the reasons it is.
    void openFailuresSayWhich_data()
    {
        // The damage is named by a text that selects a branch in the test. "missing column" has no
        // comparison there and takes the final else, so a new kind of damage needs a branch of its
        // own.
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("message");
        QTest::newRow("no database") << "no database"
                                     << "Rurudi.mdb neexistuje.";
        QTest::newRow("no settings") << "no settings"
                                     << "Instalacia.ini neexistuje.";
        QTest::newRow("no key text") << "no key text"
                                     << "chýba kľúč Kluc v sekcii [Databaza]";
        QTest::newRow("damaged password") << "damaged password"
                                          << "Kľúč Heslo v súbore";
        // A wrong password and a file that is no database give the same message, which names both
        // possibilities.
        QTest::newRow("wrong password") << "wrong password"
                                        << "Heslo nesedí alebo je súbor poškodený.";
        QTest::newRow("not a database") << "not a database"
                                        << "Heslo nesedí alebo je súbor poškodený.";
        QTest::newRow("missing column") << "missing column"
                                        << "V databáze chýba stĺpec SUTAZ.POCET.";
    }

    void openFailuresSayWhich()
    {
        QFETCH(QString, damage);
        QFETCH(QString, message);
        QTemporaryDir dir;
        createInstallation(dir.path(), "Heslo-na-test-1", true);
        const QString db = dir.filePath(kDatabaseFile);
        const QString iniPath = dir.filePath(kInstallFile);
        if (damage == QLatin1String("no database")) {
            QVERIFY(QFile::remove(db));
        } else if (damage == QLatin1String("no settings")) {
            QVERIFY(QFile::remove(iniPath));
        } else if (damage == QLatin1String("no key text")) {
            // Rewrites the file with the Heslo key alone, so the section exists and the message
            // has to name the one key that is missing.
            QFile f(iniPath);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("[Databaza]\nHeslo=kW/jl+nupQQaHvxlQ7akhA==\n");
        } else if (damage == QLatin1String("damaged password")) {
            IniFile(iniPath).writeString(QStringLiteral("Databaza"), QStringLiteral("Heslo"),
                                         QStringLiteral("*nie*"));
        } else if (damage == QLatin1String("wrong password")) {
            IniFile ini(iniPath);
            // The other password is enciphered with the installation's own key text. Deciphering
            // therefore succeeds, and the failure comes from the database refusing the password.
            const QByteArray key =
                ini.readString(QStringLiteral("Databaza"), QStringLiteral("Kluc"), {}).toUtf8();
            ini.writeString(QStringLiteral("Databaza"), QStringLiteral("Heslo"),
                            encipherPassword("ine-heslo", key));
        } else if (damage == QLatin1String("not a database")) {
            QFile f(db);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // The file exists and is not empty, so the failure has to come from its content and
            // not from its absence.
            f.write(QByteArray(8192, 'x'));
        } else {
            // Replaces SUTAZ with a copy holding just the id and the name, so the column POCET is
            // gone. The connection closes at the end of this branch, before the program opens the
            // file.
            Connection c;
            QVERIFY_THROWS_NO_EXCEPTION(openInstallation(c, dir.path()));
            c.execute(QStringLiteral(
                "CREATE TABLE S2 (ID_SUTAZ INTEGER PRIMARY KEY AUTOINCREMENT, NAZOV VARCHAR(50));"
                "INSERT INTO S2 SELECT ID_SUTAZ, NAZOV FROM SUTAZ;"
                "DROP TABLE SUTAZ; ALTER TABLE S2 RENAME TO SUTAZ;"));
        }
        const ProgramRun r = run({"table", "--competition", "Zimný turnaj 2027", "--folder", dir.path()});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(QString::fromUtf8(r.err).contains(message), r.err.constData());
        // The failure must be reported on the error stream alone, with no part of a table printed.
        QVERIFY(r.out.isEmpty());
    }

    // Killed at instants spread over its whole run, a create leaves either no settings (and the
    // next create in the folder succeeds and tidies up) or an installation that opens whole.
    void killedCreateLeavesNothingHalf()
    {
        // Times one undisturbed create, so that the kills are spread according to the speed of
        // this machine.
        QElapsedTimer clock;
        QTemporaryDir probe;
        clock.start();
        QCOMPARE(admin({"--folder", probe.path(), "--demo"}).exitCode, 0);
        const qint64 full = clock.elapsed();

        // For a full run of 1000 ms the kills fall at 0, 40, 80 and so on up to 1160 ms, so the
        // last ones come after the end even when a run is somewhat slower.
        constexpr int kKills = 30;
        int cutShort = 0;
        for (int i = 0; i < kKills; ++i) {
            QTemporaryDir dir;
            QProcess p;
            // Started without runProgram(), because the test needs the process id while the
            // program is still running.
            p.start(QStringLiteral(LIGOVKA_ADMIN), {"create", "--folder", dir.path(), "--demo"});
            QVERIFY(p.waitForStarted());
            // The instant of the kill is what this test varies, from the start to past the end.
            std::this_thread::sleep_for(std::chrono::milliseconds(full * 6 / 5 * i / kKills));
            ::kill(pid_t(p.processId()), SIGKILL);
            // SIGKILL cannot be caught, so the program has no chance to tidy up. The folder is
            // read after the process has ended and can no longer change it.
            QVERIFY(p.waitForFinished(30000));
            QStringList left = files(dir.path());
            // Killed between putting the settings in place and removing the temporary names, it
            // may leave those names beside a whole installation; a later create removes them.
            static const QRegularExpression temporary(
                QStringLiteral("^(Rurudi\\.mdb|Instalacia\\.ini)\\.[0-9]+\\.[A-Za-z0-9]{8}\\.tmp$"));
            // The settings file is what marks an installation as finished. Once it is there, the
            // database beside it must be complete, with the whole demo in it.
            if (left.contains(kInstallFile)) {
                left.removeIf([](const QString& n) { return temporary.match(n).hasMatch(); });
                // Nothing but the two files may remain once the temporary names are set aside. The
                // settings come first by name.
                QCOMPARE(left, (QStringList{kInstallFile, kDatabaseFile}));
                Connection c;
                QVERIFY_THROWS_NO_EXCEPTION(openInstallation(c, dir.path()));
                QCOMPARE(integrity(c), QStringLiteral("ok"));
                QCOMPARE(count(c, "MUZSTVA"), kDemoTeams);
                continue;
            }
            ++cutShort;
            // The repeated create runs without --demo. The zero teams found below thus prove that
            // the database is the new one and not a remainder of the killed run.
            const ProgramRun again = admin({"--folder", dir.path()});
            QVERIFY2(again.exitCode == 0,
                     qPrintable(left.join(QLatin1Char(' ')) + QLatin1Char(' ') + again.err));
            // No allowance is made for temporary names here, as the second create has to remove
            // those of the first.
            QCOMPARE(files(dir.path()), (QStringList{kInstallFile, kDatabaseFile}));
            Connection c;
            QVERIFY_THROWS_NO_EXCEPTION(openInstallation(c, dir.path()));
            QCOMPARE(count(c, "MUZSTVA"), 0);
        }
        // If the kills had all come too late, the loop would have checked finished installations
        // alone and shown nothing about interrupted ones.
        QVERIFY2(cutShort > 0, "no kill fell inside a create");
    }

    // Creates in one folder at once: exactly one succeeds, its files stay and open with its
    // password; each other one says the files exist and leaves them alone.
    void createsAtOnce()
    {
        // The result of a race depends on timing, so the four processes compete in ten rounds,
        // each in a new folder.
        constexpr int kCreates = 4;
        for (int round = 0; round < 10; ++round) {
            QTemporaryDir dir;
            QProcess p[kCreates];
            for (QProcess& one : p)
                one.start(QStringLiteral(LIGOVKA_ADMIN),
                          {"create", "--folder", dir.path(), "--password-stdin"});
            // All wait for their password, so that all start creating at the same instant.
            QTRY_VERIFY_WITH_TIMEOUT(
                std::all_of(std::begin(p), std::end(p),
                            [](const QProcess& one) { return readingStdin(one.processId()); }),
                20000);
            // Each process gets a password of its own, which later tells whose database has stayed
            // in the folder.
            for (int i = 0; i < kCreates; ++i)
                p[i].write(QByteArray("Heslo-cislo-") + QByteArray::number(i) + '\n');
            // Closing the channel sends the end of input after the password, so a process that
            // reads to the end does not wait on.
            for (QProcess& one : p) {
                QVERIFY(one.waitForBytesWritten(10000)); // QProcess writes only when asked to
                one.closeWriteChannel();
            }
            int winner = -1;
            for (int i = 0; i < kCreates; ++i) {
                QVERIFY(p[i].waitForFinished(60000));
                if (p[i].exitCode() == 0) {
                    // A second success finds winner already set and fails here. No success at all
                    // is caught after the loop.
                    QCOMPARE(winner, -1);
                    winner = i;
                    QVERIFY(p[i].readAllStandardOutput().contains("Vytvorená databáza"));
                } else {
                    // A loser must say that the files exist; another error, such as a locked or
                    // half-written file, would mean that the processes got in each other's way.
                    const QByteArray err = p[i].readAllStandardError();
                    QVERIFY2(err.contains("už existuje"), err.constData());
                }
            }
            QVERIFY(winner >= 0);
            QCOMPARE(files(dir.path()), (QStringList{kInstallFile, kDatabaseFile}));
            Connection c;
            // The winner's password has to open the database, and then the settings have to open
            // it too. A database from one process beside the settings of another would fail one of
            // the two.
            QVERIFY_THROWS_NO_EXCEPTION(
                c.open(dir.filePath(kDatabaseFile), QByteArray("Heslo-cislo-") + QByteArray::number(winner)));
            c.close();
            QVERIFY_THROWS_NO_EXCEPTION(openInstallation(c, dir.path()));
        }
    }
};

// Creates an application object without a graphical interface, so the tests also run where there
// is no display.
QTEST_GUILESS_MAIN(TestAdminCreate)
#include "test_tools_create.moc"
