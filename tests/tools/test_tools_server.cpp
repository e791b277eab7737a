// `ligovka-admin server init`, `server upload`, `server download` and `where` against the test
// cluster of scripts/with-server.sh: round trips that keep every record and table, the refusals,
// and the certificate check of a connection over TCP.
#include "core/records/Rights.h"
#include "core/store/Database.h"
#include "core/store/Installation.h"
#include "core/store/ServerCopy.h"
#include "core/table/Standings.h"
#include "core/table/TieRule.h"
#include "core/util/Error.h"
#include "core/util/IniFile.h"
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
#include <thread>

using Deductions = QHash<QString, int>;

namespace {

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
    auto dir = std::make_unique<QTemporaryDir>();
    IniFile ini = IniFile::fromText(QByteArray());
    ini.writeString(QStringLiteral("Databaza"), QStringLiteral("Server"), conninfo);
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
          "SELECT ID, ID_SUTAZ, DATUM, HOME, AWAY, HOME_GOAL, AWAY_GOAL, KONTUMACIA FROM VYSLEDKY "
          "ORDER BY ID"}) {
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

qint64 addTeam(Connection& c, const QString& name)
{
    c.execute(QStringLiteral("INSERT INTO MUZSTVA (NAZOV) VALUES (?)"), {name});
    return c.lastInsertId();
}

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

// Logins are the cluster's: a name of this test run's own.
QString loginName(const char* who)
{
    return QStringLiteral("%1_%2").arg(QLatin1String(who)).arg(QCoreApplication::applicationPid());
}

QStringList serverCommand(const char* command, const QString& server, const QStringList& more = {})
{
    return QStringList{QStringLiteral("server"), QLatin1String(command), QStringLiteral("--server"), server} +
           more;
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
        ProgramRun r =
            admin(QStringList{QStringLiteral("server"), QStringLiteral("init"), QStringLiteral("--demo")} +
                  inFolder);
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.outText().contains(QStringLiteral("je pripravená")), qPrintable(r.outText()));

        r = admin(QStringList{QStringLiteral("table"), QStringLiteral("--competition"),
                              QStringLiteral("Krajská liga mužov 2026/27")} +
                  inFolder);
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.outText().contains(QStringLiteral("FK Tatran Lúčky")), qPrintable(r.errText()));

        r = admin(QStringList{QStringLiteral("where")} + inFolder);
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(QRegularExpression(QStringLiteral("\nServer: \\w+@localhost/ligovka_\\d+\n$"))
                     .match(r.outText())
                     .hasMatch(),
                 qPrintable(r.outText()));

        const QString tls = env("LIGOVKA_TEST_SERVER_TLS");
        const QString password = env("LIGOVKA_TEST_PASSWORD");
        const auto secret =
            serverFolder(tls + QStringLiteral(" user=%1 password=%2 sslrootcert=%3")
                                   .arg(env("LIGOVKA_TEST_USER"), password, env("LIGOVKA_TEST_CA")));
        r = admin({QStringLiteral("where"), QStringLiteral("--folder"), secret->path()});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.outText().endsWith(
                     QStringLiteral("\nServer: %1@localhost/postgres\n").arg(env("LIGOVKA_TEST_USER"))),
                 qPrintable(r.outText()));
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
        QCOMPARE(openInstallationFile(local, file.path()), QString());
        Connection remote;
        QVERIFY(remote.openServer(server));
        QVERIFY(!dump(local).isEmpty());
        QCOMPARE(dump(remote), dump(local));
    }

    // A database that holds anything else is not Ligovka's to fill, and stays as it was.
    void initRefusesForeignTables()
    {
        const QString server = TestFolder::newServerSchema();
        {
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
        QCOMPARE(tableNames(c), QStringList{QStringLiteral("clenovia")});
        Query q(c);
        q.setSql(QStringLiteral("SELECT MENO FROM CLENOVIA"));
        q.open();
        QCOMPARE(q.recordCount(), 1);
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("season"); // empty: the demo
        QTest::addColumn<QString>("rule");
        QTest::addColumn<Deductions>("deductions");
        QTest::newRow("demo") << QString() << QString() << Deductions{};
        QTest::newRow("serie a 2017-18") << "serie-a-2017-18"
                                         << "serie-a" << Deductions{};
        QTest::newRow("la liga 2014-15") << "la-liga-2014-15"
                                         << "la-liga" << Deductions{};
        QTest::newRow("premier league 2023-24")
            << "premier-league-2023-24" << QString()
            << Deductions{{QStringLiteral("Everton FC"), 8}, {QStringLiteral("Nottingham Forest FC"), 4}};
    }

    // File to server to a new file: every record with its key, and the overall, home and away
    // tables byte for byte the same on all three; neither copy hands out a key its source used.
    void roundTrip()
    {
        QFETCH(QString, season);
        QFETCH(QString, rule);
        QFETCH(Deductions, deductions);
        TestFolder file(season.isEmpty());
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
            QCOMPARE(openInstallation(local, file.path()), QString());
            records = dump(local);
            QVERIFY(records.size() > 10);
            Connection remote;
            QVERIFY(remote.openServer(server));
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
            QCOMPARE(openInstallation(downloaded, copy.path()), QString());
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
            QVERIFY2(
                c.openServer(server + QStringLiteral(" host=localhost user=%1 password=%2 sslrootcert=%3")
                                          .arg(jana, QString::fromUtf8(password), env("LIGOVKA_TEST_CA"))),
                qPrintable(c.openError()));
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
        QVERIFY(!c.openServer(server + QStringLiteral(" user=") + jana));
    }

    void grantRefusals_data()
    {
        QTest::addColumn<QStringList>("before"); // a grant made first
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        const QString user = loginName("eva");
        const QStringList editor{"grant", "--user", user, "--role", "editor"};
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
        QTest::newRow("new login without password")
            << QStringList() << QStringList{"grant", "--user", loginName("nova"), "--role", "reader"}
            << QByteArray("\n") << 1 << "jeho heslo zadajte na prvom riadku";
        QTest::newRow("a league's group")
            << QStringList() << QStringList{"grant", "--user", "GROUP", "--role", "admin"} << QByteArray()
            << 1 << "je skupina práv Ligovky";
        QTest::newRow("one competition of an editor of all")
            << editor << QStringList{"revoke", "--user", user, "--competition", "Zimný turnaj 2027"}
            << QByteArray() << 1 << "smie meniť všetky súťaže";
        const QString fero = loginName("fero");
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
        args.replaceInStrings(QStringLiteral("GROUP"), q.asString(QStringLiteral("SKUPINA")));
        if (!before.isEmpty()) {
            const ProgramRun r = admin(QStringList{QStringLiteral("server")} + before +
                                           QStringList{QStringLiteral("--server"), server},
                                       "Heslo-1\n");
            QVERIFY2(r.exitCode == 0, qPrintable(r.errText()));
        }
        const QByteArray listed = admin(serverCommand("users", server)).out;
        const ProgramRun r = admin(QStringList{QStringLiteral("server")} + args +
                                       QStringList{QStringLiteral("--server"), server},
                                   input);
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY2(r.errText().contains(message), qPrintable(r.errText()));
        QCOMPARE(admin(serverCommand("users", server)).out, listed);
    }

    void uploadRefusals_data()
    {
        QTest::addColumn<bool>("initialised");
        QTest::addColumn<bool>("demo");
        QTest::addColumn<QString>("message");
        QTest::newRow("records there") << true << true << "už obsahuje záznamy (10 mužstiev)";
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
            QVERIFY(c.openServer(server));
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
        QVERIFY_THROWS_EXCEPTION(AppError,
                                 downloadFromServer(c, copy.path(), QByteArrayLiteral("Heslo-kopie-1")));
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
            QVERIFY(c.openServer(server));
            records = dump(c);
        }
        const QStringList args{QStringLiteral("server"), QStringLiteral("download"),
                               QStringLiteral("--server"), server, QStringLiteral("--folder")};
        const QByteArray input = QByteArrayLiteral("Heslo-kopie-1\n");
        auto whole = [&](const QString& folder) {
            Connection c;
            QCOMPARE(openInstallation(c, folder), QString());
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

    void downloadRefusals_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("message");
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
            QCOMPARE(openInstallation(c, copy.path()), QString());
            QVERIFY(dump(c).isEmpty());
        }
    }

    void certificate_data()
    {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("stranger authority")
            << "sslrootcert=" + env("LIGOVKA_TEST_OTHER_CA") << 1 << "certifikát servera sa nedá overiť";
        QTest::newRow("no encryption") << "sslmode=disable" << 1 << "server toto pripojenie nepovoľuje";
        QTest::newRow("the server's authority")
            << "sslrootcert=" + env("LIGOVKA_TEST_CA") << 0 << "je pripravená";
    }

    // Over TCP the server's certificate is checked, and the cluster takes nothing unencrypted; the
    // password in the setting shows nowhere.
    void certificate()
    {
        QFETCH(QString, settings);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        static int made = 0;
        const QString db =
            QStringLiteral("ligovka_tls_%1_%2").arg(QCoreApplication::applicationPid()).arg(++made);
        {
            Connection c;
            c.connectServer(TestFolder::testServer());
            c.execute(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(db));
        }
        const QString password = env("LIGOVKA_TEST_PASSWORD");
        const QString conninfo =
            QStringLiteral("%1 dbname=%2 user=%3 password=%4 %5")
                .arg(env("LIGOVKA_TEST_SERVER_TLS"), db, env("LIGOVKA_TEST_USER"), password, settings);
        const ProgramRun r =
            admin({QStringLiteral("server"), QStringLiteral("init"), QStringLiteral("--server"), conninfo});
        QCOMPARE(r.exitCode, exitCode);
        const QString said = exitCode == 0 ? r.outText() : r.errText();
        QVERIFY2(said.contains(message), qPrintable(said));
        QVERIFY(!r.out.contains(password.toUtf8()) && !r.err.contains(password.toUtf8()));
    }
};

QTEST_GUILESS_MAIN(TestToolsServer)
#include "test_tools_server.moc"
