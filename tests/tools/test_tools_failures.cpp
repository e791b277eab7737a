// `ligovka-admin` where the machine, not the user, is in the way: each failure names its cause in
// Slovak, changes no file and leaves no side file behind.
#include "core/planning/Demo.h"
#include "core/store/Database.h"
#include "core/store/Installation.h"
#include "core/util/IniFile.h"
#include "core/util/Password.h"

#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include <csignal>
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs the ligovka-admin program as a child process against a freshly made installation that has
// been damaged in one chosen way, and checks the exit code, the error text and the folder's
// content. A test makes the folder, hands it to the user the tool will run as, sets the file
// modes, and starts the tool through runAdmin. The table-driven test takes a snapshot on either
// side of the run, so its setup has to be finished before the first one. A last test calls the
// store code directly, without the tool, to check file modes. No test inserts this competition, so
// its name must match one that createInstallation puts in when its third argument is true.
const QString kCompetition = QStringLiteral("Zimný turnaj 2027");

// Root reads and writes whatever the modes say, so as root the tool runs as "nobody" and the
// folder is handed to that user: a missing right then holds as it would for an organiser.
struct Runner
{
    // The initialisers run before the constructor body, so when the tests don't run as root these
    // stay the current ids. The chown calls in handTo then change nothing and need no extra right.
    uid_t uid = ::geteuid();
    gid_t gid = ::getegid();
    Runner()
    {
        // The effective id decides, since that is what the kernel checks on file access; runAdmin
        // uses the same test to choose whether to drop root.
        if (::geteuid() != 0)
            return;
        const passwd* nobody = ::getpwnam("nobody");
        QVERIFY2(nobody, "as root the tests need the user nobody");
        uid = nobody->pw_uid;
        gid = nobody->pw_gid;
    }
};

struct Run
{
    // Stays -1 unless a run fills it in. runAdmin returns -1 for a crash and -2 for a run that
    // didn't finish, and its child exits with 99 when it can't change user; no row expects any of
    // these, so such a run can't pass for a refusal.
    int code = -1;
    QString out;
    QString err;
};

// Starts the tool with the ids in who, waits up to 30 seconds and returns its exit code with both
// output streams decoded as UTF-8. With diskFull set, the child can't extend any regular file.
Run runAdmin(const Runner& who, const QStringList& args, bool diskFull = false)
{
    QProcess p;
    const uid_t uid = who.uid;
    const gid_t gid = who.gid;
    const bool drop = ::geteuid() == 0;
    // The modifier runs in the child between fork and exec, so the limit and the change of user
    // never touch the test process. The values are captured by copy, and drop is worked out
    // beforehand in the parent.
    p.setChildProcessModifier([uid, gid, drop, diskFull] {
        if (diskFull) {
            // A file may not grow at all, as on a full disk; the signal would kill instead.
            const rlimit none{0, 0};
            ::setrlimit(RLIMIT_FSIZE, &none);
            ::signal(SIGXFSZ, SIG_IGN);
        }
        // Groups go first and the user last: after setuid the process is no longer root and could
        // not change its groups. On failure _exit ends the child at once, so the tool never runs
        // with root's rights, under which the mode rows would prove nothing.
        if (drop && (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0))
            ::_exit(99);
    });
    p.start(QStringLiteral(LIGOVKA_ADMIN), args);
    // Also the way out for a tool that blocks, for instance by opening a FIFO nobody writes to.
    // The second wait collects the killed child before QProcess is destroyed.
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        return {-2, {}, QStringLiteral("nedobehol")};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// Changes the owner of the folder and of the files directly in it. The iterator has no
// Subdirectories flag, so subfolders and their content keep their owner. Call it after the last
// file is made, or that file stays with root.
void handTo(const Runner& who, const QString& folder)
{
    QVERIFY(::chown(QFile::encodeName(folder).constData(), who.uid, who.gid) == 0);
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext())
        QVERIFY(::chown(QFile::encodeName(it.next()).constData(), who.uid, who.gid) == 0);
}

// Name and content of every regular file; other kinds by name only, never read.
QMap<QString, QByteArray> snapshot(const QString& folder)
{
    // Keyed by file name, so comparing two snapshots shows added, removed and changed files alike.
    // Subfolders are not listed.
    QMap<QString, QByteArray> files;
    // QDir::System brings in FIFOs, which QDir::Files alone would leave out.
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& info : entries) {
        QByteArray content = "(nie je súbor)";
        // Opening a FIFO for reading would block the test itself. A symbolic link to a file also
        // counts as isFile, hence the second condition.
        if (info.isFile() && !info.isSymLink()) {
            QFile f(info.filePath());
            // A file the test user can't read gets a fixed marker. Its mode is the same at both
            // snapshots, so the marker compares equal and only a change of name or presence shows.
            content = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(nečitateľný)");
        }
        files.insert(info.fileName(), content);
    }
    return files;
}

// English words of SQLite's and Qt's own messages, whole words, any case.
QStringList englishIn(const QString& text)
{
    static const QStringList words{"database",   "error",  "file",    "unable",    "open",  "readonly",
                                   "malformed",  "image",  "attempt", "write",     "full",  "not",
                                   "permission", "denied", "such",    "directory", "I/O",   "the",
                                   "is",         "or",     "failed",  "missing",   "value", "unknown"};
    QStringList hits;
    for (const QString& w : words) {
        // A hit needs a non-letter or the end of the text on both sides. \p{L} covers accented
        // letters too, so Slovak words are not cut at a diacritic: "or" is not found in "súbor",
        // nor "is" in "zapisovať".
        const QRegularExpression re(
            QStringLiteral("(^|[^\\p{L}])%1($|[^\\p{L}])").arg(QRegularExpression::escape(w)),
            QRegularExpression::CaseInsensitiveOption);
        if (re.match(text).hasMatch())
            hits << w;
    }
    return hits;
}

void setMode(const QString& path, mode_t mode)
{
    QVERIFY(::chmod(QFile::encodeName(path).constData(), mode) == 0);
}

} // namespace

class TestAdminFailures : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row names a condition that the test body turns into damage, the command to run, and a
    // part of the expected error text. In that text %1 stands for the temporary folder, known only
    // at run time. Code 1 goes with a failure met while working, 2 with a bad option value.
    void failuresNameTheirCause_data()
    {
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("read-only folder") << "read-only folder"
                                          << "table" << 1 << "Do priečinka %1 nemôžem zapisovať";
        QTest::newRow("read-only database") << "read-only database"
                                            << "table" << 1 << "Do súboru %1/Rurudi.mdb nemôžem zapisovať";
        QTest::newRow("unreadable database") << "unreadable database"
                                             << "table" << 1 << "Súbor %1/Rurudi.mdb sa nedá čítať";
        QTest::newRow("unreadable settings")
            << "unreadable settings"
            << "table" << 1 << "Súbor nastavení %1/Nastavenie.ini sa nedá prečítať";
        QTest::newRow("unreadable installation")
            << "unreadable installation"
            << "table" << 1 << "Súbor nastavení %1/Instalacia.ini sa nedá prečítať";
        QTest::newRow("full disk, table") << "full disk"
                                          << "table" << 1 << "Na disku nie je miesto";
        QTest::newRow("full disk, fixtures") << "full disk"
                                             << "fixtures" << 1 << "Na disku nie je miesto";
        QTest::newRow("truncated database") << "truncated database"
                                            << "table" << 1
                                            << "je poškodený. Nepracujte s ním ďalej; zálohy databázy sú v "
                                               "priečinku %1/zalohy";
        QTest::newRow("truncated to whole pages")
            << "truncated to pages"
            << "table" << 1 << "je poškodený. Nepracujte s ním ďalej; zálohy";
        QTest::newRow("spoiled database") << "spoiled database"
                                          << "table" << 1 << "je poškodený. Nepracujte s ním ďalej; zálohy";
        // The value fits a signed 64-bit integer but not a 32-bit one, so the message can show it
        // in full only if it was read without narrowing.
        QTest::newRow("deduction out of range") << "huge deduction"
                                                << "table" << 1
                                                << "Záznam v databáze je poškodený: odpočet bodov mužstva FK "
                                                   "Tatran Lúčky je 9000000000000000000, "
                                                   "program dovoľuje 0 až 99.";
        // A team name holding %2 must come out unchanged, which fails if the message is filled in
        // by chained arg calls that take the name for a pattern.
        QTest::newRow("deduction out of range, a name with %")
            << "huge deduction, percent name"
            << "table" << 1
            << "Záznam v databáze je poškodený: odpočet bodov mužstva FK "
               "Tatran %2 Lúčky je 9000000000000000000, "
               "program dovoľuje 0 až 99.";
        // 4294967296 is 2 to the power 32; cut to 32 bits it would become 0 and look like a valid
        // score.
        QTest::newRow("goals out of range")
            << "huge score"
            << "table" << 1 << "Záznam v databáze je poškodený: počet gólov v zápase je 4294967296";
        QTest::newRow("wrong password") << "wrong password"
                                        << "table" << 1 << "Heslo nesedí alebo je súbor poškodený.";
        QTest::newRow("FIFO settings") << "FIFO settings"
                                       << "table" << 1 << "Nastavenie.ini nie je obyčajný súbor";
        QTest::newRow("FIFO database") << "FIFO database"
                                       << "table" << 1 << "Rurudi.mdb nie je obyčajný súbor";
        QTest::newRow("empty folder") << "empty folder"
                                      << "table" << 2 << "Voľba --folder má prázdnu hodnotu";
        QTest::newRow("empty folder, create") << "empty folder"
                                              << "create" << 2 << "Voľba --folder má prázdnu hodnotu";
        QTest::newRow("workbook into a missing folder")
            << "no output folder"
            << "export" << 1 << "Súbor %1/nie/Mužstvá.xlsx sa nedá zapísať: jeho priečinok neexistuje.";
        QTest::newRow("workbook onto a folder")
            << "output is a folder"
            << "export" << 1 << "Súbor %1/Mužstvá.xlsx sa nedá zapísať: je to priečinok.";
        // The body starts at 9999-12-01 with 28 days between rounds: round 2 falls on 29 December
        // 9999 and round 3 on 26 January 10000, the first date past the limit.
        QTest::newRow("year 10000") << "year 10000"
                                    << "fixtures" << 1
                                    << "Kolo 3 by pripadlo na 26. 1. 10000, po poslednom dátume, ktorý sa dá "
                                       "uložiť (31. 12. 9999).";
    }

    void failuresNameTheirCause()
    {
        QFETCH(QString, condition);
        QFETCH(QString, command);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const Runner who;
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString folder = dir.path();
        createInstallation(folder, "Heslo-na-test-1", true);
        {
            // A competition without matches, for the fixtures runs.
            Connection c;
            // The connection lives only in this block, so it is gone before the database file is
            // cut, overwritten or replaced below.
            QVERIFY_THROWS_NO_EXCEPTION(openInstallation(c, folder));
            c.execute(
                QStringLiteral("DELETE FROM VYSLEDKY WHERE ID_SUTAZ = (SELECT ID_SUTAZ FROM SUTAZ WHERE "
                               "NAZOV = ?)"),
                {kCompetition});
            // The prefix covers both deduction rows; the percent row also renames the team in the
            // next step.
            if (condition.startsWith(QLatin1String("huge deduction")))
                c.execute(QStringLiteral("UPDATE SUTAZ_MUZSTVA SET KOREKCIA = 9000000000000000000"));
            if (condition == QLatin1String("huge deduction, percent name"))
                c.execute(QStringLiteral(
                    "UPDATE MUZSTVA SET NAZOV = 'FK Tatran %2 Lúčky' WHERE NAZOV = 'FK Tatran Lúčky'"));
            // Has to follow the DELETE above, which would otherwise remove the spoiled match
            // again.
            if (condition == QLatin1String("huge score"))
                c.execute(
                    QStringLiteral("INSERT INTO VYSLEDKY (ID_SUTAZ, DATUM, HOME, AWAY, HOME_GOAL, AWAY_GOAL, "
                                   "KONTUMACIA) SELECT ID_SUTAZ, '2027-01-10', 1, 4, 4294967296, 0, 0 FROM "
                                   "SUTAZ WHERE NAZOV = ?"),
                    {kCompetition});
        }
        // Makes sure the settings file is there: the unreadable row changes its mode and the FIFO
        // row removes it, and both steps fail on a missing file.
        IniFile(folder + QStringLiteral("/Nastavenie.ini"))
            .writeInteger(QStringLiteral("Body"), QStringLiteral("W"), 3);
        const QString db = QDir(folder).filePath(kDatabaseFile);
        const QString settings = QDir(folder).filePath(kSettingsFile);
        if (condition == QLatin1String("truncated database")) {
            // The extra 100 bytes put the cut inside a page. A file of 40960 bytes is cut to
            // 20580, which is five pages of 4096 and 100 bytes more.
            QVERIFY(QFile::resize(db, QFileInfo(db).size() / 2 + 100));
        } else if (condition == QLatin1String("truncated to pages")) {
            // Takes off exactly 4096 bytes, so what is left still ends on a page boundary and the
            // length alone looks regular.
            QVERIFY(QFile::resize(db, QFileInfo(db).size() - 4096));
        } else if (condition == QLatin1String("spoiled database")) {
            QFile f(db);
            // ReadWrite keeps the existing content, where WriteOnly would empty the file. The 200
            // bytes land 3000 before the end, so the length stays the same and only content is
            // spoiled.
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.seek(f.size() - 3000));
            f.write(QByteArray(200, '\x5a'));
        } else if (condition == QLatin1String("wrong password")) {
            IniFile ini(QDir(folder).filePath(kInstallFile));
            // The other password is enciphered with the key already stored in the installation, so
            // the entry can still be deciphered and the failure comes from the password itself.
            const QByteArray key =
                ini.readString(QStringLiteral("Databaza"), QStringLiteral("Kluc"), {}).toUtf8();
            ini.writeString(QStringLiteral("Databaza"), QStringLiteral("Heslo"),
                            encipherPassword("ine-heslo", key));
        } else if (condition == QLatin1String("FIFO settings")) {
            // mkfifo refuses a path that exists, so the regular file has to go first.
            QVERIFY(QFile::remove(settings));
            QVERIFY(::mkfifo(QFile::encodeName(settings).constData(), 0600) == 0);
        } else if (condition == QLatin1String("output is a folder")) {
            QVERIFY(QDir(folder).mkdir(QStringLiteral("Mužstvá.xlsx")));
        } else if (condition == QLatin1String("FIFO database")) {
            QVERIFY(QFile::remove(db));
            QVERIFY(::mkfifo(QFile::encodeName(db).constData(), 0600) == 0);
        }
        handTo(who, folder);
        // Mode 0500 still lets the tool list the folder and open its files, but not create one.
        // The 0200 modes below take away reading and leave writing.
        if (condition == QLatin1String("read-only folder"))
            setMode(folder, 0500);
        else if (condition == QLatin1String("read-only database"))
            setMode(db, 0400);
        else if (condition == QLatin1String("unreadable database"))
            setMode(db, 0200);
        else if (condition == QLatin1String("unreadable settings"))
            setMode(settings, 0200);
        else if (condition == QLatin1String("unreadable installation"))
            setMode(QDir(folder).filePath(kInstallFile), 0200);
        // Taken after the damage and the modes are in place, so whatever differs later was done by
        // the tool.
        const QMap<QString, QByteArray> before = snapshot(folder);

        // An empty QString is still passed as an argument of its own, so the tool sees --folder
        // with an empty value, not a missing one.
        QStringList args{command, QStringLiteral("--folder"),
                         condition == QLatin1String("empty folder") ? QString() : folder};
        // Both fixtures rows get these dates. The full-disk row expects the disk message, although
        // its plan would run past the year 9999 as well.
        if (command == QLatin1String("fixtures"))
            args << QStringLiteral("--competition") << kCompetition << QStringLiteral("--start")
                 << QStringLiteral("9999-12-01") << QStringLiteral("--days") << QStringLiteral("28");
        else if (command == QLatin1String("table"))
            args << QStringLiteral("--competition") << kCompetition;
        else if (command == QLatin1String("export"))
            args << QStringLiteral("--what") << QStringLiteral("teams") << QStringLiteral("--format")
                 << QStringLiteral("xlsx") << QStringLiteral("--output")
                 << QDir(folder).filePath(condition == QLatin1String("no output folder")
                                              ? QStringLiteral("nie/Mužstvá.xlsx")
                                              : QStringLiteral("Mužstvá.xlsx"));
        const Run r = runAdmin(who, args, condition == QLatin1String("full disk"));
        // Done before the first check, because a failing check returns at once and QTemporaryDir
        // could not empty a folder without write permission.
        setMode(folder, 0700);

        QCOMPARE(r.code, exitCode);
        // The percent row has %2 but no %1. Since arg fills the lowest marker it finds, calling it
        // there would put the folder into the team's name.
        if (message.contains(QLatin1String("%1")))
            message = message.arg(folder);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QVERIFY2(englishIn(r.err).isEmpty(),
                 qPrintable(englishIn(r.err).join(u',') + QStringLiteral(": ") + r.err));
        QVERIFY(r.out.isEmpty());
        QCOMPARE(snapshot(folder), before); // byte for byte, and no side file left
    }

    // After a run on a read-only file, the side files that a writable copy left are no trap: once
    // the owner makes the file writable again it opens, whatever their modes.
    void staleSideFilesDoNotBlock()
    {
        const Runner who;
        QTemporaryDir dir;
        const QString folder = dir.path();
        createInstallation(folder, "Heslo-na-test-1", true);
        const QString db = QDir(folder).filePath(kDatabaseFile);
        // Both side files are empty and, once handed over, belong to the user the tool runs as,
        // but mode 0400 denies that user writing.
        for (const char* suffix : {"-wal", "-shm"}) {
            QFile f(db + QLatin1String(suffix));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        handTo(who, folder);
        for (const char* suffix : {"-wal", "-shm"})
            setMode(db + QLatin1String(suffix), 0400);
        const Run r = runAdmin(who, {QStringLiteral("table"), QStringLiteral("--folder"), folder,
                                     QStringLiteral("--competition"), kCompetition});
        // Success alone is not enough: the next check wants a team name in the table, which shows
        // that the data was read.
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY(r.out.contains(QStringLiteral("FK Tatran Lúčky")));
    }

    // The settings that hold the enciphered password are tightened on open; settings the program
    // writes are the owner's alone.
    void settingsAreOwnersOnly()
    {
        QTemporaryDir dir;
        const QString folder = dir.path();
        createInstallation(folder, "Heslo-na-test-1", false);
        const QString install = QDir(folder).filePath(kInstallFile);
        // Loosened on purpose, so that the 0600 found at the end can only come from
        // openInstallation.
        setMode(install, 0644);
        Connection c;
        QVERIFY_THROWS_NO_EXCEPTION(openInstallation(c, folder));
        // Under umask 022 a file created with the usual mode 0666 would get 0644, so 0600 must be
        // set by the writing code. The old mask is put back because it belongs to the whole
        // process.
        const mode_t old = ::umask(022);
        IniFile(QDir(folder).filePath(kSettingsFile))
            .writeInteger(QStringLiteral("Body"), QStringLiteral("W"), 3);
        ::umask(old);
        struct stat st
        {
        };
        QVERIFY(::stat(QFile::encodeName(QDir(folder).filePath(kSettingsFile)).constData(), &st) == 0);
        // st_mode also holds the file type; the mask leaves just the permission bits.
        QCOMPARE(st.st_mode & 0777, mode_t(0600));
        QVERIFY(::stat(QFile::encodeName(install).constData(), &st) == 0);
        QCOMPARE(st.st_mode & 0777, mode_t(0600));
    }
};

// Needs no display: the macro sets up a QCoreApplication only.
QTEST_GUILESS_MAIN(TestAdminFailures)
#include "test_tools_failures.moc"
