// The database file shared with other copies of the program: two writers at once, a copy
// killed while it writes, a password change or restore while another copy has the file open,
// and files that only their owner may read.
#include "core/store/Backup.h"
#include "core/store/Database.h"
#include "core/store/FileUse.h"
#include "core/store/Installation.h"
#include "core/util/Error.h"
#include "tests/common/TestFolder.h"

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <sys/stat.h>

namespace {

qint64 scalar(Connection& c, const QString& sql)
{
    Query q(c);
    q.setSql(sql);
    q.open();
    return q.cell(0, 0).toLongLong();
}

QString integrity(Connection& c)
{
    Query q(c);
    q.setSql(QStringLiteral("PRAGMA integrity_check"));
    q.open();
    return q.cellText(0, 0);
}

// The keys a writer printed, one a line.
QList<qint64> keys(const QByteArray& out)
{
    QList<qint64> ids;
    for (const QByteArray& line : out.split('\n')) {
        if (!line.isEmpty())
            ids.append(line.toLongLong());
    }
    return ids;
}

int mode(const QString& path)
{
    struct stat st
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

} // namespace

class TestDataFiles : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void twoWritersLoseNothing_data();
    void twoWritersLoseNothing();
    void crashedWriterLogIsReplayed();
    void replacingWhileAnotherCopyWrites_data();
    void replacingWhileAnotherCopyWrites();
    void filesAreOwnerOnly();
};

void TestDataFiles::twoWritersLoseNothing_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("count");
    QTest::newRow("match inserts") << "inserts" << 1000;
    QTest::newRow("competition saves") << "saves" << 200;
}

// Two copies write flat out to one file; meanwhile a third opens it and reads. Every write of
// both is confirmed and found afterwards.
void TestDataFiles::twoWritersLoseNothing()
{
    QFETCH(QString, command);
    QFETCH(int, count);
    TestFolder f(false, false);
    Connection c;
    QVERIFY_THROWS_NO_EXCEPTION(openInstallation(c, f.path()));
    c.execute(QStringLiteral("INSERT INTO MUZSTVA (NAZOV) VALUES ('A'), ('B'), ('C')"));
    c.execute(QStringLiteral("INSERT INTO SUTAZ (NAZOV, POCET) VALUES ('Liga', 3)"));
    c.close();

    QStringList args{command, f.path(), QString::number(count)};
    args += command == QLatin1String("inserts") ? QStringList{"1", "1", "2"} : QStringList{"1", "2", "3"};
    QProcess writers[2];
    for (QProcess& w : writers)
        w.start(QStringLiteral(LIGOVKA_TEST_WRITER), args);
    for (QProcess& w : writers)
        QVERIFY(w.waitForStarted());

    // The program starting while both write: it opens the file and reads it.
    int opensWhileWriting = 0;
    QDeadlineTimer bound(120000);
    while (writers[0].state() != QProcess::NotRunning || writers[1].state() != QProcess::NotRunning) {
        QVERIFY2(!bound.hasExpired(), "the writers did not finish in two minutes");
        Connection reader;
        QVERIFY_THROWS_NO_EXCEPTION(openInstallation(reader, f.path()));
        QVERIFY(scalar(reader, QStringLiteral("SELECT count(*) FROM SUTAZ")) >= 1);
        ++opensWhileWriting;
        for (QProcess& w : writers)
            w.waitForFinished(25);
    }
    QVERIFY(opensWhileWriting > 0);

    QList<qint64> confirmed;
    for (QProcess& w : writers) {
        QCOMPARE(w.exitStatus(), QProcess::NormalExit);
        const QByteArray err = w.readAllStandardError();
        QVERIFY2(err.isEmpty(), err.constData()); // not one write failed
        QCOMPARE(w.exitCode(), 0);
        const QList<qint64> ids = keys(w.readAllStandardOutput());
        QCOMPARE(ids.size(), count);
        confirmed += ids;
    }

    QVERIFY_THROWS_NO_EXCEPTION(openInstallation(c, f.path()));
    QCOMPARE(integrity(c), QStringLiteral("ok"));
    const QString table =
        command == QLatin1String("inserts") ? QStringLiteral("VYSLEDKY") : QStringLiteral("SUTAZ");
    const QString key =
        command == QLatin1String("inserts") ? QStringLiteral("ID") : QStringLiteral("ID_SUTAZ");
    QSet<qint64> stored;
    Query q(c);
    q.setSql(QStringLiteral("SELECT %1 FROM %2").arg(key, table));
    q.open();
    for (q.first(); !q.eof(); q.next())
        stored.insert(q.asInteger(key));
    for (qint64 id : std::as_const(confirmed))
        QVERIFY2(stored.contains(id), qPrintable(QStringLiteral("lost %1 %2").arg(table).arg(id)));
    if (command == QLatin1String("saves")) {
        QCOMPARE(stored.size(), 2 * count + 1);
        // Each saved competition came with all three of its members.
        QCOMPARE(scalar(c, QStringLiteral("SELECT count(*) FROM SUTAZ_MUZSTVA")), 3 * 2 * count);
    } else {
        QCOMPARE(stored.size(), 2 * count);
    }
}

// A copy killed while the file is open leaves its log beside it; the plain sqlcipher shell and
// the program both read every confirmed write from it.
void TestDataFiles::crashedWriterLogIsReplayed()
{
    TestFolder f(false, false);
    QProcess writer;
    writer.start(QStringLiteral(LIGOVKA_TEST_WRITER),
                 {QStringLiteral("crash"), f.path(), QStringLiteral("50")});
    QVERIFY(writer.waitForFinished(60000));
    QCOMPARE(writer.exitStatus(), QProcess::CrashExit);
    const QList<qint64> ids = keys(writer.readAllStandardOutput());
    QCOMPARE(ids.size(), 50);
    QVERIFY(QFileInfo(f.file(kDatabaseFile) + QStringLiteral("-wal")).size() > 0);

    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlcipher"));
    QVERIFY2(!shell.isEmpty(), "the sqlcipher shell (Debian package sqlcipher) is missing");
    QProcess sql;
    sql.start(shell, {f.file(kDatabaseFile)});
    sql.write("PRAGMA key = '" + TestFolder::password() +
              "';\n"
              "PRAGMA journal_mode;\n"
              "SELECT count(*) FROM MUZSTVA;\n");
    sql.closeWriteChannel();
    QVERIFY(sql.waitForFinished(30000));
    const QByteArray out = sql.readAllStandardOutput();
    QVERIFY2(out.contains("wal\n50\n"), out.constData());

    Connection c;
    QVERIFY_THROWS_NO_EXCEPTION(openInstallation(c, f.path()));
    QCOMPARE(integrity(c), QStringLiteral("ok"));
    QCOMPARE(scalar(c, QStringLiteral("SELECT count(*) FROM MUZSTVA")), 50);
    QCOMPARE(scalar(c, QStringLiteral("SELECT max(ID_MUZSTVO) FROM MUZSTVA")), ids.last());
}

void TestDataFiles::replacingWhileAnotherCopyWrites_data()
{
    QTest::addColumn<bool>("restore");
    QTest::newRow("password change") << false;
    QTest::newRow("restore") << true;
}

// Another copy opens the file and writes while this one changes the password or restores a
// backup, over and over: every try while the copy has the file open is refused and changes
// nothing, a try before it opened makes it wait and then write into the new file, and not one
// confirmed save is lost.
void TestDataFiles::replacingWhileAnotherCopyWrites()
{
    QFETCH(bool, restore);
    TestFolder f(false, false);
    QByteArray password = TestFolder::password();
    QTemporaryDir saved;
    const QString backup = saved.filePath(QStringLiteral("kopia.mdb"));
    {
        Connection c;
        QVERIFY_THROWS_NO_EXCEPTION(openInstallation(c, f.path()));
        c.execute(QStringLiteral("INSERT INTO MUZSTVA (NAZOV) VALUES ('A'), ('B')"));
        c.execute(QStringLiteral("INSERT INTO SUTAZ (NAZOV, POCET) VALUES ('Liga', 2)"));
        writeBackup(c, password, backup); // what a restore puts back: the teams, no match
    }
    int changes = 0;
    auto replace = [&] {
        if (restore) {
            restoreDatabase(f.path(), backup, TestFolder::password());
        } else {
            const QByteArray fresh = "Nove-heslo-" + QByteArray::number(++changes);
            changePassword(f.path(), password, fresh);
            password = fresh;
        }
    };

    int refused = 0;
    for (int round = 0; round < 4 && !QTest::currentTestFailed(); ++round) {
        QProcess writer;
        writer.start(QStringLiteral(LIGOVKA_TEST_WRITER),
                     {QStringLiteral("holds"), f.path(), QStringLiteral("100"), QStringLiteral("1"),
                      QStringLiteral("1"), QStringLiteral("2")});
        QVERIFY(writer.waitForStarted());
        QByteArray out;
        // Tries until the copy says `word`; with `open` every try must be refused. Before the
        // copy has the file open, one replacement that goes through is enough: the copy waits
        // for it, and more of them in a row would only keep it waiting.
        const auto tryUntil = [&](const QByteArray& word, bool open) {
            QDeadlineTimer bound(120000);
            bool replaced = false;
            while (!out.contains(word)) {
                QVERIFY2(!bound.hasExpired(), "the writer did not get on in two minutes");
                QVERIFY2(writer.state() != QProcess::NotRunning, writer.readAllStandardError().constData());
                if (!replaced) {
                    try {
                        replace();
                        QVERIFY2(!open, "replaced while another copy had the file open");
                        replaced = true;
                    } catch (const AppError& e) {
                        QVERIFY2(
                            e.message().startsWith(openElsewhereText() + QStringLiteral(" Nič som nezmenil")),
                            qPrintable(e.message()));
                        ++refused;
                    }
                }
                writer.waitForReadyRead(10);
                out += writer.readAllStandardOutput();
            }
        };
        // From before the copy opens the file until it has it open: a try before waits it out.
        tryUntil("otvorene", false);
        if (QTest::currentTestFailed())
            return;
        // The copy has the file open and writes nothing yet, then writes all the while.
        for (int i = 0; i < 5; ++i) {
            try {
                replace();
                QFAIL("replaced while another copy had the file open");
            } catch (const AppError& e) {
                QVERIFY2(e.message().startsWith(openElsewhereText() + QStringLiteral(" Nič som nezmenil")),
                         qPrintable(e.message()));
            }
        }
        writer.write("\n");
        tryUntil("hotovo", true);
        if (QTest::currentTestFailed())
            return;
        writer.write("\n");
        QVERIFY(writer.waitForFinished(60000));
        QCOMPARE(writer.exitStatus(), QProcess::NormalExit);
        const QByteArray err = writer.readAllStandardError();
        QVERIFY2(err.isEmpty(), err.constData());
        QCOMPARE(writer.exitCode(), 0);
        out += writer.readAllStandardOutput();
        QList<qint64> confirmed = keys(out.replace("otvorene\n", "").replace("hotovo\n", ""));
        QCOMPARE(confirmed.size(), 100);

        Connection c;
        QVERIFY_THROWS_NO_EXCEPTION(openInstallation(c, f.path()));
        QCOMPARE(integrity(c), QStringLiteral("ok"));
        QSet<qint64> stored;
        Query q(c);
        q.setSql(QStringLiteral("SELECT ID FROM VYSLEDKY"));
        q.open();
        for (; !q.eof(); q.next())
            stored.insert(q.asInteger(QStringLiteral("ID")));
        for (qint64 id : std::as_const(confirmed))
            QVERIFY2(stored.contains(id),
                     qPrintable(QStringLiteral("round %1 lost match %2").arg(round).arg(id)));
        c.close();
        // With the copy gone, the same change goes through.
        replace();
    }
    QVERIFY(refused > 0);
    if (!restore) {
        Connection c;
        QVERIFY_THROWS_NO_EXCEPTION(c.open(f.file(kDatabaseFile), password));
    }
}

void TestDataFiles::filesAreOwnerOnly()
{
    const mode_t before = ::umask(0);
    TestFolder f(false, false);
    Connection c;
    const QString why = thrownMessage([&] { openInstallation(c, f.path()); });
    ::umask(before);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    c.execute(QStringLiteral("INSERT INTO MUZSTVA (NAZOV) VALUES ('A')"));
    const QString db = f.file(kDatabaseFile);
    for (const QString& path :
         {db, db + QStringLiteral("-wal"), db + QStringLiteral("-shm"), f.file(kInstallFile)})
        QCOMPARE(mode(path), 0600);
    c.close();

    // A file left readable by others, say by an older version, is closed up when opened.
    QVERIFY(::chmod(QFile::encodeName(db).constData(), 0644) == 0);
    QVERIFY_THROWS_NO_EXCEPTION(openInstallation(c, f.path()));
    QCOMPARE(mode(db), 0600);
}

QTEST_GUILESS_MAIN(TestDataFiles)
#include "test_data_files.moc"
