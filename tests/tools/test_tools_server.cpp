// `ligovka-admin server init`, `server upload`, `server download` and `where` against the test
// cluster of scripts/with-server.sh: round trips that keep every record and table, the refusals,
// and the certificate check of a connection over TCP.
#include "core/planning/Demo.h"
#include "core/records/Rights.h"
#include "core/store/Database.h"
#include "core/store/Installation.h"
#include "core/store/LeagueStore.h"
#include "core/store/ServerCopy.h"
#include "core/store/StageStore.h"
#include "core/table/Standings.h"
#include "core/table/TieRule.h"
#include "core/util/Error.h"
#include "core/util/IniFile.h"
#include "tests/common/DemoFacts.h"
#include "tests/common/ProgramRun.h"
#include "tests/common/SeasonCsv.h"
#include "tests/common/TestFolder.h"
#include "widgets/Shared.h"
#include "widgets/Udm.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <csignal>
#include <memory>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using Deductions = QHash<QString, int>;

namespace {

// The input reaches the tool's standard input, which is where it reads passwords; most calls leave
// it empty.
ProgramRun admin(const QStringList& args, const QByteArray& input = {})
{
    return runProgram(QStringLiteral(LIGOVKA_ADMIN), args, input);
}

QString env(const char* name)
{
    QString value = qEnvironmentVariable(name);
    if (value.isEmpty())
        qFatal("%s is not set: run the tests through scripts/with-server.sh", name);
    return value;
}

// A folder whose settings name a server, as an officer's installation in server mode.
std::unique_ptr<QTemporaryDir> serverFolder(const QString& conninfo)
{
    // The folder holds the settings and no database file, so a command that gets records through
    // it must have taken them from the server. The caller owns it, and it is deleted with the
    // pointer.
    auto dir = std::make_unique<QTemporaryDir>();
    IniFile ini = IniFile::fromText(QByteArray());
    ini.writeString(QStringLiteral("Databaza"), QStringLiteral("Server"), conninfo);
    // The file is closed when this function returns, so the settings are on disk before a caller
    // starts a process that reads them.
    QFile f(dir->filePath(kInstallFile));
    if (!f.open(QIODevice::WriteOnly) || f.write(ini.text()) < 0)
        qFatal("cannot write the settings");
    return dir;
}

// Every record, as text, in the order of the keys: what a copy must keep unchanged.
QStringList dump(Connection& c)
{
    QStringList out;
    for (const char* sql :
         {"SELECT ID_MUZSTVO, NAZOV FROM MUZSTVA ORDER BY ID_MUZSTVO",
          "SELECT ID_SUTAZ, NAZOV, POCET, PORADIE FROM SUTAZ ORDER BY ID_SUTAZ",
          "SELECT ID_SUTAZ, ID_MUZSTVO, KOREKCIA FROM SUTAZ_MUZSTVA ORDER BY ID_SUTAZ, ID_MUZSTVO",
          "SELECT ID, ID_SUTAZ, DATUM, HOME, AWAY, HOME_GOAL, AWAY_GOAL, KONTUMACIA, ID_FAZA, ID_SKUPINA, "
          "ID_DVOJICA, HOME_GOAL_PP, AWAY_GOAL_PP, HOME_PK, AWAY_PK FROM VYSLEDKY ORDER BY ID",
          "SELECT ID_FAZA, ID_SUTAZ, NAZOV, DRUH, PORADIE_FAZY, ZAPASY, VONKU, NAJVIAC FROM FAZA ORDER BY "
          "ID_FAZA",
          "SELECT ID_SKUPINA, ID_FAZA, NAZOV FROM SKUPINA ORDER BY ID_SKUPINA",
          "SELECT ID_SKUPINA, ID_MUZSTVO FROM SKUPINA_MUZSTVA ORDER BY ID_SKUPINA, ID_MUZSTVO",
          "SELECT ID_DVOJICA, ID_FAZA, KOLO, PORADIE, NAZOV, PRVE, DRUHE, PRVE_ZDROJ, VOLNO FROM DVOJICA "
          "ORDER BY ID_DVOJICA"}) {
        Query q(c);
        q.setSql(QString::fromLatin1(sql));
        q.open();
        for (int r = 0; r < q.recordCount(); ++r) {
            QStringList cells;
            for (int col = 0; col < q.fieldCount(); ++col)
                cells.append(q.cellText(r, col));
            out.append(cells.join(QLatin1Char('|')));
        }
    }
    return out;
}

// Returns the key the store handed out. The tests use it to see how far the key counter has moved,
// and so may delete the team again at once.
qint64 addTeam(Connection& c, const QString& name)
{
    c.execute(QStringLiteral("INSERT INTO MUZSTVA (NAZOV) VALUES (?)"), {name});
    return c.lastInsertId();
}

// Limited to the current schema, since other tests use the same cluster. PostgreSQL folds unquoted
// names to lower case, so a table created as CLENOVIA is listed as clenovia.
QStringList tableNames(Connection& c)
{
    Query q(c);
    q.setSql(QStringLiteral("SELECT table_name AS T FROM information_schema.tables "
                            "WHERE table_schema = current_schema() ORDER BY table_name"));
    q.open();
    QStringList names;
    for (; !q.eof(); q.next())
        names.append(q.asString(QStringLiteral("T")));
    return names;
}

// A league prepared by `server init --demo` in a schema of its own; its connection string.
QString demoLeague()
{
    QString server = TestFolder::newServerSchema();
    Connection c;
    c.connectServer(server);
    initServerDatabase(c, true);
    return server;
}

// A new, empty database on the test cluster, named after this run; its name.
QString emptyDatabase(const char* kind)
{
    static int made = 0;
    QString db = QStringLiteral("ligovka_%1_%2_%3")
                     .arg(QLatin1String(kind))
                     .arg(QCoreApplication::applicationPid())
                     .arg(++made);
    Connection c;
    c.connectServer(TestFolder::testServer());
    c.execute(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(db));
    return db;
}

// Logins are the cluster's: a name of this test run's own.
QString loginName(const char* who)
{
    // For process 4711, "jana" becomes jana_4711. Within one run the same word gives the same
    // login again, so a login made by one test or row still exists for those after it.
    return QStringLiteral("%1_%2").arg(QLatin1String(who)).arg(QCoreApplication::applicationPid());
}

// Puts the connection string straight after the command and the further options behind it, so the
// calls below show only what differs.
QStringList serverCommand(const char* command, const QString& server, const QStringList& more = {})
{
    return QStringList{QStringLiteral("server"), QLatin1String(command), QStringLiteral("--server"), server} +
           more;
}

// What a command run on a terminal of its own (a pseudo-terminal) showed there, and how it ended.
struct TerminalRun
{
    int exitCode = -1;
    QByteArray screen;
};

// Runs the tool on a pseudo-terminal and types the next of `lines` each time the screen shows
// `cue` once more, as someone at the keyboard answers a question.
TerminalRun onTerminal(const QStringList& args, const QByteArray& cue, QList<QByteArray> lines)
{
    std::vector<QByteArray> words{QByteArray(LIGOVKA_ADMIN)};
    for (const QString& a : args)
        words.push_back(a.toUtf8());
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (QByteArray& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    TerminalRun run;
    int master = -1;
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
    if (pid < 0)
        return run;
    if (pid == 0) {
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    QElapsedTimer clock;
    clock.start();
    qsizetype seen = 0;
    while (!clock.hasExpired(60000)) {
        pollfd p{master, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0)
            continue;
        char buffer[4096];
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0)
            break; // the command ended and closed the terminal
        run.screen.append(buffer, n);
        for (qsizetype at; (at = run.screen.indexOf(cue, seen)) >= 0;) {
            seen = at + cue.size();
            const QByteArray line = lines.isEmpty() ? QByteArray() : lines.takeFirst();
            if (::write(master, (line + '\n').constData(), size_t(line.size() + 1)) < 0)
                break;
        }
    }
    ::close(master);
    int status = 0;
    if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    return run;
}

} // namespace

class TestToolsServer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The cluster is this test's fixture: without it the test fails, it never skips.
        TestFolder::testServer();
        // The local side of every copy is the encrypted file.
        qunsetenv("LIGOVKA_TEST_STORE");
    }

    // A database prepared by `server init` serves the other commands through a folder whose
    // settings name it; `where` names it without its password.
    void initThenTableThroughTheFolder()
    {
        const QString server = TestFolder::newServerSchema();
        const auto folder = serverFolder(server);
        const QStringList inFolder{QStringLiteral("--folder"), folder->path()};
        // No --server here: the address can only come from the folder's settings.
        ProgramRun r =
            admin(QStringList{QStringLiteral("server"), QStringLiteral("init"), QStringLiteral("--demo")} +
                  inFolder);
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.outText().contains(QStringLiteral("je pripravená")), qPrintable(r.outText()));

        // Finds a demo team in a folder that has no database file, so the table was read from the
        // server.
        r = admin(QStringList{QStringLiteral("table"), QStringLiteral("--competition"),
                              QStringLiteral("Krajská liga mužov 2026/27")} +
                  inFolder);
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.outText().contains(QStringLiteral("FK Tatran Lúčky")), qPrintable(r.errText()));

        r = admin(QStringList{QStringLiteral("where")} + inFolder);
        QCOMPARE(r.exitCode, 0);
        // The pattern covers the whole last line: login, host and database name, with no room for
        // a password or any other setting.
        QVERIFY2(QRegularExpression(QStringLiteral("\nServer: \\w+@localhost/ligovka_\\d+\n$"))
                     .match(r.outText())
                     .hasMatch(),
                 qPrintable(r.outText()));

        const QString tls = env("LIGOVKA_TEST_SERVER_TLS");
        const QString password = env("LIGOVKA_TEST_PASSWORD");
        // A second folder, whose setting does hold a password. Nothing initialises that database;
        // `where` still names it.
        const auto secret =
            serverFolder(tls + QStringLiteral(" user=%1 password=%2 sslrootcert=%3")
                                   .arg(env("LIGOVKA_TEST_USER"), password, env("LIGOVKA_TEST_CA")));
        r = admin({QStringLiteral("where"), QStringLiteral("--folder"), secret->path()});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.outText().endsWith(
                     QStringLiteral("\nServer: %1@localhost/postgres\n").arg(env("LIGOVKA_TEST_USER"))),
                 qPrintable(r.outText()));
        // Looks through the whole output and not only the last line.
        QVERIFY(!r.out.contains(password.toUtf8()));
    }

    // An officer moves his own installation: its settings name the server, and the tool finds
    // the server there for both steps while the file stays the source.
    void movesAnInstallationToItsServer()
    {
        TestFolder file(true, false);
        const QString server = TestFolder::newServerSchema();
        IniFile(file.file(kInstallFile))
            .writeString(QStringLiteral("Databaza"), QStringLiteral("Server"), server);
        const QStringList inFolder{QStringLiteral("--folder"), file.path()};
        QCOMPARE(admin(QStringList{QStringLiteral("server"), QStringLiteral("init")} + inFolder).exitCode, 0);
        const ProgramRun r =
            admin(QStringList{QStringLiteral("server"), QStringLiteral("upload")} + inFolder);
        QVERIFY2(r.exitCode == 0, qPrintable(r.errText()));
        Connection local;
        QVERIFY_THROWS_NO_EXCEPTION(openInstallationFile(local, file.path()));
        Connection remote;
        QVERIFY_THROWS_NO_EXCEPTION(remote.openServer(server));
        QVERIFY(!dump(local).isEmpty());
        QCOMPARE(dump(remote), dump(local));
    }

    // A database that holds anything else is not Ligovka's to fill, and stays as it was.
    void initRefusesForeignTables()
    {
        // The test fills the schema with a table the program does not know before `server init`
        // sees it.
        const QString server = TestFolder::newServerSchema();
        {
            // The inner block closes this connection before the tool is started.
            Connection c;
            c.connectServer(server);
            c.execute(
                QStringLiteral("CREATE TABLE CLENOVIA (MENO TEXT); INSERT INTO CLENOVIA VALUES ('Eva')"));
        }
        const ProgramRun r =
            admin({QStringLiteral("server"), QStringLiteral("init"), QStringLiteral("--server"), server});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.errText().contains(QStringLiteral("už obsahuje tabuľky (clenovia)")),
                 qPrintable(r.errText()));
        Connection c;
        c.connectServer(server);
        // Exactly the one table: the refusal came before any of the program's own tables was made.
        QCOMPARE(tableNames(c), QStringList{QStringLiteral("clenovia")});
        Query q(c);
        q.setSql(QStringLiteral("SELECT MENO FROM CLENOVIA"));
        q.open();
        // The row is still there too, so the table was neither emptied nor made anew.
        QCOMPARE(q.recordCount(), 1);
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("season"); // empty: the demo
        QTest::addColumn<QString>("rule");
        QTest::addColumn<Deductions>("deductions");
        QTest::addColumn<bool>("cup"); // the demo's winter tournament ends in a knockout
        QTest::newRow("demo") << QString() << QString() << Deductions{} << false;
        QTest::newRow("demo with a cup") << QString() << QString() << Deductions{} << true;
        QTest::newRow("serie a 2017-18") << "serie-a-2017-18"
                                         << "serie-a" << Deductions{} << false;
        QTest::newRow("la liga 2014-15") << "la-liga-2014-15"
                                         << "la-liga" << Deductions{} << false;
        QTest::newRow("premier league 2023-24")
            << "premier-league-2023-24" << QString()
            << Deductions{{QStringLiteral("Everton FC"), 8}, {QStringLiteral("Nottingham Forest FC"), 4}}
            << false;
    }

    // File to server to a new file: every record with its key, and the overall, home and away
    // tables byte for byte the same on all three; neither copy hands out a key its source used.
    void roundTrip()
    {
        QFETCH(QString, season);
        QFETCH(QString, rule);
        QFETCH(Deductions, deductions);
        QFETCH(bool, cup);
        TestFolder file(season.isEmpty());
        if (cup) {
            // A group, a knockout stage with its bracket and a final after extra time and penalties.
            Query q(dm->ADOConnection1);
            StageStore stages(q);
            LeagueStore league(q);
            const int winter = league.competitionsNamed(QStringLiteral("Zimný turnaj 2027")).value(0);
            const QList<qint64> teams = league.memberKeys(Scope{winter});
            StageRecord g;
            g.competition = winter;
            g.name = QStringLiteral("Skupina");
            g.kind = StageKind::Groups;
            g.id = stages.addStage(g);
            const int group = stages.addGroup(winter, g.id, QStringLiteral("A"));
            for (qint64 t : teams)
                stages.addGroupMember(winter, g.id, group, t);
            StageRecord k;
            k.competition = winter;
            k.name = QStringLiteral("Finále");
            k.kind = StageKind::Knockout;
            k.legs = 2;
            k.awayGoals = 1;
            k.id = stages.addStage(k);
            TieRecord tie;
            tie.stage = k.id;
            tie.label = QStringLiteral("F");
            tie.first = teams.at(0);
            tie.second = teams.at(1);
            tie.firstSource = QStringLiteral("1A");
            tie.id = stages.addTie(winter, tie);
            const qint64 m = stages.addTieMatch(winter, k.id, tie.id, QStringLiteral("2027-02-20"),
                                                teams.at(1), teams.at(0));
            TestFolder::exec(QStringLiteral("UPDATE VYSLEDKY SET HOME_GOAL = 1, AWAY_GOAL = 1 WHERE ID = ?"),
                             {m});
            stages.saveExtraTime(m, 2, 2, 5, 4);
        }
        QStringList competitions{QStringLiteral("Krajská liga mužov 2026/27"),
                                 QStringLiteral("Zimný turnaj 2027")};
        if (!season.isEmpty()) {
            const SeasonCsv::Season s = SeasonCsv::load(
                QStringLiteral(LIGOVKA_SEASONS "/") + season + QStringLiteral(".csv"), deductions, season);
            QVERIFY2(!s.lines.isEmpty(), qPrintable(season));
            if (!rule.isEmpty())
                saveTieRule(dm->Work2, int(s.competition), *tiePreset(rule));
            competitions = {season};
        }
        // A key the file handed out and took back must not come again from the server.
        const qint64 goneInFile = addTeam(dm->ADOConnection1, QStringLiteral("Vymazané v súbore"));
        TestFolder::exec(QStringLiteral("DELETE FROM MUZSTVA WHERE ID_MUZSTVO = ?"), {goneInFile});
        delete dm;
        dm = nullptr;

        const QString server = TestFolder::newServerSchema();
        QCOMPARE(admin({QStringLiteral("server"), QStringLiteral("init"), QStringLiteral("--server"), server})
                     .exitCode,
                 0);
        ProgramRun r = admin({QStringLiteral("server"), QStringLiteral("upload"), QStringLiteral("--folder"),
                              file.path(), QStringLiteral("--server"), server});
        QVERIFY2(r.exitCode == 0, qPrintable(r.errText()));
        QStringList records;
        qint64 goneOnServer = 0;
        {
            Connection local;
            QVERIFY_THROWS_NO_EXCEPTION(openInstallation(local, file.path()));
            records = dump(local);
            QVERIFY(records.size() > 10);
            Connection remote;
            QVERIFY_THROWS_NO_EXCEPTION(remote.openServer(server));
            QCOMPARE(dump(remote), records);
            // Taken back on the server: the downloaded file must not hand it out either.
            goneOnServer = addTeam(remote, QStringLiteral("Vymazané na serveri"));
            QVERIFY2(goneOnServer > goneInFile, qPrintable(QString::number(goneOnServer)));
            remote.execute(QStringLiteral("DELETE FROM MUZSTVA WHERE ID_MUZSTVO = ?"), {goneOnServer});
        }

        QTemporaryDir copy;
        r = admin({QStringLiteral("server"), QStringLiteral("download"), QStringLiteral("--server"), server,
                   QStringLiteral("--folder"), copy.path()},
                  QByteArrayLiteral("Heslo kópie 7\n"));
        QVERIFY2(r.exitCode == 0, qPrintable(r.errText()));
        QVERIFY(!r.out.contains("Heslo kópie"));
        {
            Connection downloaded;
            QVERIFY_THROWS_NO_EXCEPTION(openInstallation(downloaded, copy.path()));
            QCOMPARE(dump(downloaded), records);
            QVERIFY(addTeam(downloaded, QStringLiteral("Nové po stiahnutí")) > goneOnServer);
            downloaded.execute(QStringLiteral("DELETE FROM MUZSTVA WHERE NAZOV = ?"),
                               {QStringLiteral("Nové po stiahnutí")});
        }

        const auto onServer = serverFolder(server);
        for (const QString& competition : std::as_const(competitions)) {
            for (const char* view : {"overall", "home", "away"}) {
                QByteArray tables[3];
                const QString folders[3] = {file.path(), onServer->path(), copy.path()};
                for (int i = 0; i < 3; ++i) {
                    const ProgramRun t = admin({QStringLiteral("table"), QStringLiteral("--competition"),
                                                competition, QStringLiteral("--view"), QLatin1String(view),
                                                QStringLiteral("--folder"), folders[i]});
                    QVERIFY2(t.exitCode == 0, qPrintable(t.errText()));
                    tables[i] = t.out;
                }
                QVERIFY(tables[0].contains("<table"));
                QCOMPARE(tables[1], tables[0]);
                QCOMPARE(tables[2], tables[0]);
            }
        }
    }

    // On a server the points of football competitions without their own are the server's: two
    // officers whose settings files differ print the same table, which is the uploading folder's;
    // a downloaded copy gets them in its settings file; a change by the admin reaches every table
    // and the history, where the open programs' tables hear of it.
    void pointsAreTheServers()
    {
        const auto points = [](int win, bool plusMinus) {
            Scoring s;
            s.W = win;
            s.PlusMinus = plusMinus;
            return s;
        };
        TestFolder file(true, false);
        writeScoring(file.path() + QLatin1Char('/'), points(2, false));
        const QString server = TestFolder::newServerSchema();
        QCOMPARE(admin(serverCommand("init", server)).exitCode, 0);
        ProgramRun r = admin(serverCommand("upload", server, {QStringLiteral("--folder"), file.path()}));
        QVERIFY2(r.exitCode == 0, qPrintable(r.errText()));
        Connection owner;
        QVERIFY_THROWS_NO_EXCEPTION(owner.openServer(server));
        const auto stored = [&owner] {
            Query q(owner);
            q.setSql(QStringLiteral("SELECT W || ' ' || T || ' ' || L || ' ' || PLUSMINUS FROM NASTAVENIE"));
            q.open();
            return q.cellText(0, 0);
        };
        QCOMPARE(stored(), QStringLiteral("2 1 0 false"));

        const auto first = serverFolder(server);
        const auto second = serverFolder(server);
        writeScoring(first->path() + QLatin1Char('/'), points(3, true));
        writeScoring(second->path() + QLatin1Char('/'), points(5, true));
        const auto table = [](const QString& folder) {
            const ProgramRun t =
                admin({QStringLiteral("table"), QStringLiteral("--competition"),
                       QStringLiteral("Krajská liga mužov 2026/27"), QStringLiteral("--folder"), folder});
            return t.exitCode == 0 ? t.out : QByteArray("exit ") + t.err;
        };
        const QByteArray ofFile = table(file.path());
        QVERIFY(ofFile.contains("<table"));
        QCOMPARE(table(first->path()), ofFile);
        QCOMPARE(table(second->path()), ofFile);

        QTemporaryDir copy;
        r = admin(serverCommand("download", server, {QStringLiteral("--folder"), copy.path()}),
                  QByteArrayLiteral("Heslo kópie 8\n"));
        QVERIFY2(r.exitCode == 0, qPrintable(r.errText()));
        const Scoring copied = readScoring(copy.path() + QLatin1Char('/'));
        QCOMPARE(QList<int>({copied.W, copied.T, copied.L, int(copied.PlusMinus)}), QList<int>({2, 1, 0, 0}));
        QCOMPARE(table(copy.path()), ofFile);

        Query q(owner);
        LeagueStore(q).saveServerPoints(points(3, true));
        QCOMPARE(stored(), QStringLiteral("3 1 0 true"));
        const QByteArray changed = table(first->path());
        QVERIFY(changed.contains("<table"));
        QVERIFY(changed != ofFile);
        QCOMPARE(table(second->path()), changed);
        q.setSql(QStringLiteral("SELECT ZMENA || ' ' || STARE || ' / ' || NOVE FROM HISTORIA WHERE TABULKA = "
                                "'NASTAVENIE' ORDER BY ID DESC LIMIT 1"));
        q.open();
        QCOMPARE(q.cellText(0, 0),
                 QStringLiteral("zmena ID=1, W=2, T=1, L=0, PLUSMINUS='false' / ID=1, W=3, T=1, "
                                "L=0, PLUSMINUS='true'"));
    }

    // The owner grants, lists and takes rights. A new login gets the password given on standard
    // input, logs in with it over TLS, and the password shows nowhere.
    void grantUsersRevoke()
    {
        const QString server = demoLeague();
        const QString jana = loginName("jana");
        const QString peter = loginName("peter");
        const QByteArray password = QByteArrayLiteral("Tajné-heslo-9");
        const QString winter = QStringLiteral("Zimný turnaj 2027");
        const QString league = QStringLiteral("Krajská liga mužov 2026/27");
        ProgramRun r =
            admin(serverCommand("grant", server,
                                {QStringLiteral("--user"), jana, QStringLiteral("--role"),
                                 QStringLiteral("editor"), QStringLiteral("--competition"), winter}),
                  password + "\n");
        QVERIFY2(r.exitCode == 0, qPrintable(r.errText()));
        QCOMPARE(r.outText(),
                 QStringLiteral("Na serveri je nový používateľ %1. Používateľ %1 je editor súťaží: %2.\n")
                     .arg(jana, winter));
        QVERIFY(!r.out.contains(password) && !r.err.contains(password));
        {
            Connection c;
            QVERIFY_THROWS_NO_EXCEPTION(
                c.openServer(server + QStringLiteral(" host=localhost user=%1 password=%2 sslrootcert=%3")
                                          .arg(jana, QString::fromUtf8(password), env("LIGOVKA_TEST_CA"))));
            const Rights rights = currentRights(c);
            QCOMPARE(rights.role, Role::Editor);
            QCOMPARE(rights.competitions.size(), 1);
        }
        // An existing login needs no password; its competitions are added up, in Slovak order.
        r = admin(serverCommand("grant", server,
                                {QStringLiteral("--user"), jana, QStringLiteral("--role"),
                                 QStringLiteral("editor"), QStringLiteral("--competition"), league}));
        QVERIFY2(r.exitCode == 0, qPrintable(r.errText()));
        r = admin(serverCommand(
                      "grant", server,
                      {QStringLiteral("--user"), peter, QStringLiteral("--role"), QStringLiteral("reader")}),
                  "Iné-heslo-3\n");
        QVERIFY2(r.exitCode == 0, qPrintable(r.errText()));
        Connection asOwner;
        asOwner.connectServer(server);
        Query who(asOwner);
        who.setSql(QStringLiteral("SELECT current_user::text AS JA"));
        who.open();
        const QString ownerLine = who.asString(QStringLiteral("JA")) + QStringLiteral("\tvlastník\tvšetky\n");
        asOwner.close();
        r = admin(serverCommand("users", server));
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.outText(), QStringLiteral("Používateľ\tRola\tSúťaže\n%5"
                                             "%1\teditor\t%3, %4\n"
                                             "%2\tčitateľ\tžiadne (len číta)\n")
                                  .arg(jana, peter, league, winter, ownerLine));
        // A reader sees who is who, but an editor's competitions only as unknown to him.
        r = admin(
            QStringList{QStringLiteral("server"), QStringLiteral("users"), QStringLiteral("--server"),
                        server + QStringLiteral(" host=localhost user=%1 password=Iné-heslo-3 sslrootcert=%2")
                                     .arg(peter, env("LIGOVKA_TEST_CA"))});
        QVERIFY2(r.exitCode == 0, qPrintable(r.errText()));
        QCOMPARE(r.outText(), QStringLiteral("Používateľ\tRola\tSúťaže\n%3"
                                             "%1\teditor\tneznáme (vidí ich len správca)\n"
                                             "%2\tčitateľ\tžiadne (len číta)\n")
                                  .arg(jana, peter, ownerLine));

        r = admin(serverCommand("revoke", server,
                                {QStringLiteral("--user"), jana, QStringLiteral("--competition"), winter}));
        QVERIFY2(r.exitCode == 0, qPrintable(r.errText()));
        QCOMPARE(r.outText(), QStringLiteral("Používateľ %1 je editor súťaží: %2.\n").arg(jana, league));
        r = admin(serverCommand(
            "grant", server,
            {QStringLiteral("--user"), peter, QStringLiteral("--role"), QStringLiteral("admin")}));
        QCOMPARE(r.outText(), QStringLiteral("Používateľ %1 je správca.\n").arg(peter));
        r = admin(serverCommand("revoke", server, {QStringLiteral("--user"), jana}));
        QVERIFY2(r.exitCode == 0, qPrintable(r.errText()));
        r = admin(serverCommand("users", server));
        QCOMPARE(r.outText(),
                 QStringLiteral("Používateľ\tRola\tSúťaže\n%2%1\tsprávca\tvšetky\n").arg(peter, ownerLine));
        // The login is the cluster's and stays; in this league it may no longer even read.
        Connection owner;
        owner.connectServer(server);
        QVERIFY(ServerRights::loginExists(owner, jana));
        Connection c;
        QVERIFY_THROWS_EXCEPTION(AppError, c.openServer(server + QStringLiteral(" user=") + jana));
    }

    void grantRefusals_data()
    {
        QTest::addColumn<QStringList>("before"); // a grant made first
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // Several rows share this login. That is harmless for its rights, because grantRefusals
        // makes a new league for each row.
        const QString user = loginName("eva");
        // Without --competition an editor may change all competitions; the row about an editor of
        // all depends on that.
        const QStringList editor{"grant", "--user", user, "--role", "editor"};
        // The rows that end with 2 can be decided from the command line alone; those that end with
        // 1 need a look at the league or the server's logins.
        QTest::newRow("unknown role")
            << QStringList() << QStringList{"grant", "--user", user, "--role", "boss"}
            << QByteArray("Heslo-1\n") << 2 << "nie je admin, editor ani reader";
        QTest::newRow("competition of a reader")
            << QStringList()
            << QStringList{"grant", "--user", user, "--role", "reader", "--competition", "Zimný turnaj 2027"}
            << QByteArray("Heslo-1\n") << 2 << "--competition patrí len k role editor";
        QTest::newRow("no user") << QStringList() << QStringList{"grant", "--role", "reader"} << QByteArray()
                                 << 2 << "Chýba --user";
        QTest::newRow("unknown competition")
            << QStringList() << editor + QStringList{"--competition", "Letná liga"} << QByteArray("Heslo-1\n")
            << 1 << "Súťaž „Letná liga“ neexistuje.";
        // A name no other row uses: had the login been made earlier, it would need no password and
        // the refusal would not come.
        QTest::newRow("new login without password")
            << QStringList() << QStringList{"grant", "--user", loginName("nova"), "--role", "reader"}
            << QByteArray("\n") << 1 << "jeho heslo zadajte na prvom riadku";
        // GROUP is a placeholder. The group's real name is known only once the league exists, so
        // grantRefusals puts it in.
        QTest::newRow("a league's group")
            << QStringList() << QStringList{"grant", "--user", "GROUP", "--role", "admin"} << QByteArray()
            << 1 << "je skupina práv Ligovky";
        // The right covers all competitions at once, so there is no single one to take out of it,
        // and the request is refused.
        QTest::newRow("one competition of an editor of all")
            << editor << QStringList{"revoke", "--user", user, "--competition", "Zimný turnaj 2027"}
            << QByteArray() << 1 << "smie meniť všetky súťaže";
        const QString fero = loginName("fero");
        // The competition exists but this editor was given only the other one.
        QTest::newRow("a competition never granted")
            << QStringList{"grant", "--user", fero, "--role", "editor", "--competition", "Zimný turnaj 2027"}
            << QStringList{"revoke", "--user", fero, "--competition", "Krajská liga mužov 2026/27"}
            << QByteArray() << 1 << "nemá pridelenú súťaž Krajská liga mužov 2026/27";
    }

    // A refused command says why and leaves the rights as they were.
    void grantRefusals()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const QString server = demoLeague();
        Connection owner;
        owner.connectServer(server);
        Query q(owner);
        q.setSql(QStringLiteral("SELECT SKUPINA FROM ROLY WHERE ROLA = 'editor'"));
        q.open();
        // Rows without the placeholder pass through unchanged.
        args.replaceInStrings(QStringLiteral("GROUP"), q.asString(QStringLiteral("SKUPINA")));
        if (!before.isEmpty()) {
            // The password is sent whether or not the login already exists, so the row works in
            // either case.
            const ProgramRun r = admin(QStringList{QStringLiteral("server")} + before +
                                           QStringList{QStringLiteral("--server"), server},
                                       "Heslo-1\n");
            QVERIFY2(r.exitCode == 0, qPrintable(r.errText()));
        }
        // Listed after the preparing grant, so the comparison at the end sees just the effect of
        // the refused command.
        const QByteArray listed = admin(serverCommand("users", server)).out;
        const ProgramRun r = admin(QStringList{QStringLiteral("server")} + args +
                                       QStringList{QStringLiteral("--server"), server},
                                   input);
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY2(r.errText().contains(message), qPrintable(r.errText()));
        QCOMPARE(admin(serverCommand("users", server)).out, listed);
    }

    void grantRefusesWhatNoLeagueRoleFits_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("setup"); // made first by the cluster's owner; %1 is the user
        QTest::addColumn<QString>("message");
        QTest::newRow("the cluster's superuser")
            << "postgres" << QString() << "je na serveri superpoužívateľ";
        QTest::newRow("a superuser login") << loginName("sef") << "CREATE ROLE %1 LOGIN SUPERUSER"
                                           << "je na serveri superpoužívateľ";
        QTest::newRow("one with the owner's rights")
            << loginName("majitel") << "CREATE ROLE %1 LOGIN IN ROLE postgres"
            << "je vlastník databázy ligy";
        QTest::newRow("one that bypasses row-level security")
            << loginName("obchadza") << "CREATE ROLE %1 LOGIN BYPASSRLS"
            << "výsadu BYPASSRLS";
        QTest::newRow("a group") << loginName("skupina") << "CREATE ROLE %1 NOLOGIN"
                                 << "nie je prihlasovacie meno";
        QTest::newRow("a role of the server") << "pg_signal_backend" << QString() << "rola samotného servera";
        QTest::newRow("a name the server keeps") << "pg_liga" << QString() << "rola samotného servera";
        QTest::newRow("a word the server keeps") << "public" << QString() << "vyhradené slovo servera";
        QTest::newRow("64 letters") << QString(64, QLatin1Char('a')) << QString() << "je pridlhé";
        QTest::newRow("32 letters of two bytes")
            << QString(32, QChar(0x10D)) << QString() << "najviac s 63 bajtmi";
        QTest::newRow("a control character") << "eva\x01" << QString() << "riadiace alebo neviditeľné znaky";
        QTest::newRow("a zero-width space")
            << QStringLiteral("eva\u200B") << QString() << "riadiace alebo neviditeľné znaky";
    }

    // A role of the league goes only to an ordinary login: anything else is refused in Slovak, and
    // nothing changes on the server.
    void grantRefusesWhatNoLeagueRoleFits()
    {
        QFETCH(QString, user);
        QFETCH(QString, setup);
        QFETCH(QString, message);
        const QString server = demoLeague();
        Connection owner;
        owner.connectServer(server);
        if (!setup.isEmpty())
            owner.execute(setup.arg(owner.server()->quoteIdentifier(user)));
        const bool existed = ServerRights::loginExists(owner, user);
        const QByteArray listed = admin(serverCommand("users", server)).out;
        for (const char* role : {"admin", "editor", "reader"}) {
            const ProgramRun r =
                admin(serverCommand("grant", server,
                                    {QStringLiteral("--user"), user, QStringLiteral("--role"), role}),
                      "Heslo-1\n");
            QCOMPARE(r.exitCode, 1);
            QVERIFY2(r.errText().contains(message), qPrintable(r.errText()));
        }
        QCOMPARE(admin(serverCommand("users", server)).out, listed);
        QCOMPARE(ServerRights::loginExists(owner, user), existed);
        // The same refusal for a caller of the core's function.
        QVERIFY_THROWS_EXCEPTION(AppError, ServerRights::grant(owner, user, Role::Reader, {}, "Heslo-1"));
    }

    void uploadRefusals_data()
    {
        QTest::addColumn<bool>("initialised");
        QTest::addColumn<bool>("demo");
        QTest::addColumn<QString>("message");
        QTest::newRow("records there")
            << true << true << QStringLiteral("už obsahuje záznamy (%1 mužstiev)").arg(kDemoTeams);
        QTest::newRow("not initialised") << false << false << "ligovka-admin server init";
    }

    // An upload only fills a prepared, empty database; a refusal changes nothing there.
    void uploadRefusals()
    {
        QFETCH(bool, initialised);
        QFETCH(bool, demo);
        QFETCH(QString, message);
        TestFolder file(true, false);
        const QString server = TestFolder::newServerSchema();
        if (initialised) {
            Connection c;
            c.connectServer(server);
            initServerDatabase(c, demo);
        }
        QStringList before;
        if (initialised) {
            Connection c;
            QVERIFY_THROWS_NO_EXCEPTION(c.openServer(server));
            before = dump(c);
        }
        const ProgramRun r =
            admin({QStringLiteral("server"), QStringLiteral("upload"), QStringLiteral("--folder"),
                   file.path(), QStringLiteral("--server"), server});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.errText().contains(message), qPrintable(r.errText()));
        Connection c;
        c.connectServer(server);
        if (initialised)
            QCOMPARE(dump(c), before);
        else
            QCOMPARE(tableNames(c), QStringList());
    }

    // A copy that fails halfway leaves no installation behind: here the server's table has a
    // column the file does not know.
    void failedDownloadLeavesNothing()
    {
        const QString server = TestFolder::newServerSchema();
        Connection c;
        c.connectServer(server);
        initServerDatabase(c, true);
        c.execute(QStringLiteral("ALTER TABLE VYSLEDKY ADD COLUMN POZNAMKA TEXT"));
        QTemporaryDir copy;
        // Called in this process and not through the tool, so that the type of the error can be
        // checked as well.
        QVERIFY_THROWS_EXCEPTION(AppError,
                                 downloadFromServer(c, copy.path(), QByteArrayLiteral("Heslo-kopie-1")));
        // Hidden files and subfolders count too, so a temporary file or folder left by the broken
        // copy would be found.
        QCOMPARE(QDir(copy.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
    }

    // A download killed at any instant leaves the folder without an installation (and a new
    // download goes through) or with the whole copy, never settings beside half a database.
    void killedDownloadLeavesWholeCopyOrNone()
    {
        const QString server = TestFolder::newServerSchema();
        QStringList records;
        {
            Connection c;
            c.connectServer(server);
            initServerDatabase(c, true);
            QVERIFY_THROWS_NO_EXCEPTION(c.openServer(server));
            records = dump(c);
        }
        const QStringList args{QStringLiteral("server"), QStringLiteral("download"),
                               QStringLiteral("--server"), server, QStringLiteral("--folder")};
        const QByteArray input = QByteArrayLiteral("Heslo-kopie-1\n");
        auto whole = [&](const QString& folder) {
            Connection c;
            QVERIFY_THROWS_NO_EXCEPTION(openInstallation(c, folder));
            QCOMPARE(dump(c), records);
        };
        // How long one whole download takes now, on this machine as busy as it is.
        auto probe = [&] {
            QTemporaryDir dir;
            QElapsedTimer clock;
            clock.start();
            const int code = admin(args + QStringList{dir.path()}, input).exitCode;
            return code == 0 ? clock.elapsed() : qint64(-1);
        };
        int none = 0, copied = 0;
        auto cutAfter = [&](qint64 ms) {
            QTemporaryDir dir;
            QProcess p;
            p.start(QStringLiteral(LIGOVKA_ADMIN), args + QStringList{dir.path()});
            QVERIFY(p.waitForStarted());
            p.write(input);
            QVERIFY(p.waitForBytesWritten(10000));
            p.closeWriteChannel();
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            ::kill(pid_t(p.processId()), SIGKILL);
            QVERIFY(p.waitForFinished(30000));
            const QDir folder(dir.path());
            const bool settings = folder.exists(kInstallFile);
            if (settings) {
                whole(dir.path());
                ++copied;
                return;
            }
            // A database put in place just before the kill, without its settings, goes with
            // the next download, as after a killed create.
            ++none;
            const ProgramRun again = admin(args + QStringList{dir.path()}, input);
            QVERIFY2(again.exitCode == 0, qPrintable(again.errText()));
            whole(dir.path());
            // What the killed copy left under its temporary names went with the new download.
            QCOMPARE(
                QDir(dir.path()).entryList(QStringList{QStringLiteral("*.tmp*")}, QDir::Files | QDir::Hidden),
                QStringList());
        };
        const qint64 full = probe();
        QVERIFY(full >= 0);
        constexpr int kKills = 20;
        for (int i = 0; i < kKills && !QTest::currentTestFailed(); ++i)
            cutAfter(full * 6 / 5 * i / kKills);
        for (int extra = 0; extra < 3 && copied == 0 && !QTest::currentTestFailed(); ++extra) {
            const qint64 now = probe();
            QVERIFY(now >= 0);
            cutAfter(now * 3 / 2);
        }
        QVERIFY2(none > 0 && copied > 0,
                 qPrintable(QStringLiteral("%1 none, %2 whole").arg(none).arg(copied)));
    }

    void downloadForEveryRole_data()
    {
        QTest::addColumn<QString>("who");
        QTest::addColumn<int>("role");
        QTest::addColumn<bool>("ownCompetition");
        QTest::newRow("admin") << "kopia_spravca" << int(Role::Admin) << false;
        QTest::newRow("editor of one competition") << "kopia_editor1" << int(Role::Editor) << true;
        QTest::newRow("editor of all") << "kopia_editor" << int(Role::Editor) << false;
        QTest::newRow("reader") << "kopia_citatel" << int(Role::Reader) << false;
    }

    // Whoever may read the league may copy it: into a folder the download makes, readable by its
    // owner only, with every record, and no key the server handed out comes again from the copy.
    void downloadForEveryRole()
    {
        QFETCH(QString, who);
        QFETCH(int, role);
        QFETCH(bool, ownCompetition);
        const QString server = demoLeague();
        const QString user = loginName(qPrintable(who));
        QStringList records;
        qint64 gone = 0;
        {
            Connection owner;
            owner.connectServer(server);
            gone = addTeam(owner, QStringLiteral("Vymazané na serveri"));
            owner.execute(QStringLiteral("DELETE FROM MUZSTVA WHERE ID_MUZSTVO = ?"), {gone});
            records = dump(owner);
            owner.execute(QStringLiteral("CREATE ROLE %1 LOGIN").arg(user));
            QList<qint64> competitions;
            if (ownCompetition) {
                Query q(owner);
                q.setSql(QStringLiteral("SELECT ID_SUTAZ FROM SUTAZ ORDER BY ID_SUTAZ"));
                q.open();
                competitions << q.asInteger(QStringLiteral("ID_SUTAZ"));
            }
            ServerRights::grant(owner, user, Role(role), competitions, {});
        }
        QTemporaryDir parent;
        const QString folder = parent.filePath(QStringLiteral("zaloha/nova"));
        const ProgramRun r = admin(serverCommand("download", server + QStringLiteral(" user=") + user,
                                                 {QStringLiteral("--folder"), folder}),
                                   QByteArrayLiteral("Heslo-kopie-1\n"));
        QVERIFY2(r.exitCode == 0, qPrintable(r.errText()));
        QVERIFY2(r.errText().isEmpty(), qPrintable(r.errText()));
        QCOMPARE(QFileInfo(folder).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                                    QFileDevice::ExeGroup | QFileDevice::ExeOther),
                 QFileDevice::Permissions());
        Connection copy;
        QVERIFY_THROWS_NO_EXCEPTION(openInstallation(copy, folder));
        QCOMPARE(dump(copy), records);
        QVERIFY(addTeam(copy, QStringLiteral("Nové v kópii")) > gone);
    }

    // On a server no file backup is made or tried: an editor's import stores his competition's
    // matches without a word about backups, and `backup` says where the copy comes from, leaving
    // no folder behind.
    void noFileBackupOnServer()
    {
        const QString server = demoLeague();
        const QString user = loginName("import_editor");
        {
            Connection owner;
            owner.connectServer(server);
            owner.execute(QStringLiteral("CREATE ROLE %1 LOGIN").arg(user));
            Query q(owner);
            q.setSql(QStringLiteral("SELECT ID_SUTAZ FROM SUTAZ WHERE NAZOV = 'Zimný turnaj 2027'"));
            q.open();
            ServerRights::grant(owner, user, Role::Editor, {q.asInteger(QStringLiteral("ID_SUTAZ"))}, {});
        }
        const auto folder = serverFolder(server + QStringLiteral(" user=") + user);
        const QString csv = folder->filePath(QStringLiteral("zimny.csv"));
        {
            QFile f(csv);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QStringLiteral("Dátum;Domáci;Hostia;Góly domácich;Góly hostí\n"
                                   "10.1.2027;FK Tatran Lúčky;ŠK Kováčovce;1;0\n")
                        .toUtf8());
        }
        ProgramRun r = admin({QStringLiteral("import"), QStringLiteral("--folder"), folder->path(),
                              QStringLiteral("--competition"), QStringLiteral("Zimný turnaj 2027"), csv});
        QVERIFY2(r.exitCode == 0, qPrintable(r.errText()));
        QCOMPARE(r.errText(), QString());
        QVERIFY2(r.outText().startsWith(QStringLiteral("Uložených zápasov: 1,")), qPrintable(r.outText()));
        r = admin({QStringLiteral("backup"), QStringLiteral("--folder"), folder->path()});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.errText().contains(QStringLiteral("server download")), qPrintable(r.errText()));
        QVERIFY(!QFileInfo::exists(folder->filePath(QStringLiteral("zalohy"))));
    }

    // Without --server the copy is of the server the program's own installation names, never
    // one the (new) target would name.
    void downloadTakesTheProgramsServer()
    {
        const QString server = demoLeague();
        QTemporaryDir data;
        QVERIFY(QDir().mkpath(data.filePath(QStringLiteral("Ligovka"))));
        {
            IniFile ini = IniFile::fromText(QByteArray());
            ini.writeString(QStringLiteral("Databaza"), QStringLiteral("Server"), server);
            QFile f(data.filePath(QStringLiteral("Ligovka/") + kInstallFile));
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(ini.text()) > 0);
        }
        QTemporaryDir copy;
        QProcess p;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
        p.setProcessEnvironment(e);
        p.start(QStringLiteral(LIGOVKA_ADMIN), {QStringLiteral("server"), QStringLiteral("download"),
                                                QStringLiteral("--folder"), copy.path()});
        QVERIFY(p.waitForStarted());
        p.write("Heslo-kopie-1\n");
        p.closeWriteChannel();
        QVERIFY(p.waitForFinished(60000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        Connection source;
        QVERIFY_THROWS_NO_EXCEPTION(source.openServer(server));
        Connection c;
        QVERIFY_THROWS_NO_EXCEPTION(openInstallation(c, copy.path()));
        QCOMPARE(dump(c), dump(source));
    }

    void downloadRefusals_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("message");
        // Each row breaks one condition only: here the password is fine and the folder is taken,
        // in the next the folder is free and the password line is empty.
        QTest::newRow("folder holds an installation")
            << true << QByteArray("Heslo-kopie-1\n") << "už existuje";
        QTest::newRow("no password") << false << QByteArray("\n") << "Heslo je prázdne";
    }

    // Nothing of what the folder held is replaced, and a refused copy leaves nothing behind.
    void downloadRefusals()
    {
        QFETCH(bool, installed);
        QFETCH(QByteArray, input);
        QFETCH(QString, message);
        const QString server = TestFolder::newServerSchema();
        {
            Connection c;
            c.connectServer(server);
            initServerDatabase(c, true);
        }
        QTemporaryDir copy;
        if (installed)
            createInstallation(copy.path(), TestFolder::password(), false);
        const QStringList before = QDir(copy.path()).entryList(QDir::Files);
        const ProgramRun r =
            admin({QStringLiteral("server"), QStringLiteral("download"), QStringLiteral("--server"), server,
                   QStringLiteral("--folder"), copy.path()},
                  input);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.errText().contains(message), qPrintable(r.errText()));
        QCOMPARE(QDir(copy.path()).entryList(QDir::Files), before);
        if (installed) {
            Connection c;
            QVERIFY_THROWS_NO_EXCEPTION(openInstallation(c, copy.path()));
            QVERIFY(dump(c).isEmpty());
        }
    }

    void passwordAskedOnTheTerminal_data()
    {
        QTest::addColumn<bool>("terminal");
        QTest::addColumn<QStringList>("typed"); // PASSWORD stands for the right one
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("typed once") << true << QStringList{"PASSWORD"} << 0 << "je pripravená";
        QTest::newRow("a wrong one first")
            << true << QStringList{"zle-heslo", "PASSWORD"} << 0 << "Meno alebo heslo nesedí.";
        QTest::newRow("nothing typed")
            << true << QStringList{""} << 1 << "Prihlásenie na server localhost bolo zrušené.";
        QTest::newRow("wrong three times") << true << QStringList{"zle-1", "zle-2", "zle-3"} << 1
                                           << "Prihlásenie na server localhost bolo zrušené.";
        QTest::newRow("no terminal") << false << QStringList() << 1 << "server žiada heslo";
    }

    // A server that wants a password neither the setting nor ~/.pgpass gives: on a terminal the
    // tool asks for it without showing what is typed; without one it says why it cannot connect.
    void passwordAskedOnTheTerminal()
    {
        QFETCH(bool, terminal);
        QFETCH(QStringList, typed);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const QString db = emptyDatabase("heslo");
        const QString password = env("LIGOVKA_TEST_PASSWORD");
        const QString user = env("LIGOVKA_TEST_USER");
        const QStringList args{QStringLiteral("server"), QStringLiteral("init"), QStringLiteral("--server"),
                               QStringLiteral("%1 dbname=%2 user=%3 sslrootcert=%4")
                                   .arg(env("LIGOVKA_TEST_SERVER_TLS"), db, user, env("LIGOVKA_TEST_CA"))};
        qputenv("PGPASSFILE", QFile::encodeName(QDir::temp().filePath(QStringLiteral("ligovka-no-pgpass"))));
        QByteArray screen;
        int code = -1;
        if (terminal) {
            QList<QByteArray> lines;
            for (const QString& t : std::as_const(typed))
                lines << (t == QLatin1String("PASSWORD") ? password : t).toUtf8();
            const TerminalRun r = onTerminal(
                args, QStringLiteral("Heslo používateľa %1 na serveri localhost: ").arg(user).toUtf8(),
                lines);
            screen = r.screen;
            code = r.exitCode;
            QCOMPARE(screen.count(QByteArrayLiteral("Heslo používateľa")), typed.size());
        } else {
            const ProgramRun r = admin(args, password.toUtf8() + "\n");
            screen = r.out + r.err;
            code = r.exitCode;
        }
        QVERIFY2(code == exitCode, screen.constData());
        QVERIFY2(QString::fromUtf8(screen).contains(message), screen.constData());
        QVERIFY2(!screen.contains(password.toUtf8()), "the password was shown");
    }

    void certificate_data()
    {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QByteArray>("service"); // the entry "liga" of the service file, if any
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        const QString stranger = "sslrootcert=" + env("LIGOVKA_TEST_OTHER_CA");
        const QString refused = QStringLiteral("certifikát servera sa nedá overiť");
        QTest::newRow("stranger authority") << stranger << QStringList() << QByteArray() << 1 << refused;
        QTest::newRow("no encryption")
            << "sslmode=disable" << QStringList() << QByteArray() << 1 << "server toto pripojenie nepovoľuje";
        QTest::newRow("the server's authority") << "sslrootcert=" + env("LIGOVKA_TEST_CA") << QStringList()
                                                << QByteArray() << 0 << "je pripravená";
        // Without the authority's certificate nothing can be checked: libpq would then connect
        // unchecked wherever the check is not asked for. The environment cannot ask for less.
        const QString missing = QStringLiteral("sslrootcert=/nonexistent/ligovka-ca.crt");
        const QString noAuthority = QStringLiteral("chýba certifikát certifikačnej autority");
        for (const char* mode : {"disable", "allow", "prefer", "require", "verify-ca"}) {
            QTest::addRow("PGSSLMODE=%s", mode)
                << missing << QStringList{QStringLiteral("PGSSLMODE=") + QLatin1String(mode)} << QByteArray()
                << 1 << noAuthority;
        }
        QTest::newRow("PGREQUIRESSL")
            << missing << QStringList{"PGREQUIRESSL=1"} << QByteArray() << 1 << noAuthority;
        QTest::newRow("a service that PGSERVICE picks")
            << missing << QStringList{"PGSERVICE=liga"} << QByteArray("sslmode=prefer\n") << 1 << noAuthority;
        // The setting may, also through the service it names.
        QTest::newRow("the setting's own mode")
            << missing + " sslmode=require" << QStringList{"PGSSLMODE=verify-full"} << QByteArray() << 0
            << "je pripravená";
        QTest::newRow("the setting's own service") << missing + " service=liga" << QStringList()
                                                   << QByteArray("sslmode=require\n") << 0 << "je pripravená";
        QTest::newRow("the setting's service, silent on it")
            << missing + " service=liga" << QStringList{"PGSSLMODE=require"}
            << QByteArray("connect_timeout=10\n") << 1 << noAuthority;
    }

    // Over TCP the server's certificate is checked unless the setting says otherwise, and the
    // cluster takes nothing unencrypted; the password in the setting shows nowhere.
    void certificate()
    {
        QFETCH(QString, settings);
        QFETCH(QStringList, environment);
        QFETCH(QByteArray, service);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const QString db = emptyDatabase("tls");
        QProcessEnvironment vars = QProcessEnvironment::systemEnvironment();
        for (const QString& v : environment)
            vars.insert(v.section(QLatin1Char('='), 0, 0), v.section(QLatin1Char('='), 1));
        QTemporaryDir dir;
        if (!service.isEmpty()) {
            QFile f(dir.filePath(QStringLiteral("pg_service.conf")));
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write("[liga]\n" + service) > 0);
            vars.insert(QStringLiteral("PGSERVICEFILE"), f.fileName());
        }
        const QString password = env("LIGOVKA_TEST_PASSWORD");
        const QString conninfo =
            QStringLiteral("%1 dbname=%2 user=%3 password=%4 %5")
                .arg(env("LIGOVKA_TEST_SERVER_TLS"), db, env("LIGOVKA_TEST_USER"), password, settings);
        const ProgramRun r = runProgram(
            QStringLiteral(LIGOVKA_ADMIN),
            {QStringLiteral("server"), QStringLiteral("init"), QStringLiteral("--server"), conninfo}, {},
            vars);
        QCOMPARE(r.exitCode, exitCode);
        const QString said = exitCode == 0 ? r.outText() : r.errText();
        QVERIFY2(said.contains(message), qPrintable(said));
        QVERIFY(!r.out.contains(password.toUtf8()) && !r.err.contains(password.toUtf8()));
    }
};

QTEST_GUILESS_MAIN(TestToolsServer)
#include "test_tools_server.moc"
