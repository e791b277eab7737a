// ligovka-admin's default folder: beside the tool when that folder is portable, otherwise the
// user's data folder; `where` names it without making it.
#include "core/store/Database.h"
#include "core/store/Installation.h"
#include "tests/common/ProgramRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {
// Keeps only the permission bits, without the file type. A path that cannot be examined gives -1,
// which equals no mode, so a missing file fails the comparison.
int mode(const QString& path)
{
    struct stat st
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}
} // namespace

// Each test gets a new temporary home, and run() points the tool's environment at it, so the data
// of whoever runs the tests is not touched.
class TestAdminFolder : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_home.reset(new QTemporaryDir);
        // Only the name is worked out; the folder is not made, which whereInstalled depends on.
        m_data = m_home->filePath(QStringLiteral("data/Ligovka"));
    }

    void whereInstalled()
    {
        const ProgramRun r = run(QStringLiteral(LIGOVKA_ADMIN), {"where"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QFile::encodeName(m_data) + '\n');
        QVERIFY(!QFileInfo::exists(m_data)); // only asked
    }

    void wherePortable_data()
    {
        QTest::addColumn<QString>("beside");
        QTest::newRow("database") << kDatabaseFile;
        QTest::newRow("installation settings") << kInstallFile;
    }

    void wherePortable()
    {
        QFETCH(QString, beside);
        QTemporaryDir portable;
        const QString tool = portable.filePath(QStringLiteral("ligovka-admin"));
        // The tool is copied because it looks beside its own executable; a file put next to the
        // built one would change what the other tests find.
        QVERIFY(QFile::copy(QStringLiteral(LIGOVKA_ADMIN), tool));
        // An empty file is enough: for `where` its presence makes the folder portable, not its
        // contents.
        QFile f(portable.filePath(beside));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        const ProgramRun r = run(tool, {"where"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QFile::encodeName(QDir(portable.path()).absolutePath()) + '\n');
    }

    void createAndTableFindTheUserFolder()
    {
        // After an install: create and table work on the user's data without --folder.
        ProgramRun r =
            run(QStringLiteral(LIGOVKA_ADMIN), {"create", "--demo", "--password-stdin"}, "Heslo 12\n");
        QCOMPARE(r.exitCode, 0);
        // The folder and both files are open to their owner alone.
        QCOMPARE(mode(m_data), 0700);
        QCOMPARE(mode(QDir(m_data).filePath(kDatabaseFile)), 0600);
        QCOMPARE(mode(QDir(m_data).filePath(kInstallFile)), 0600);
        // No folder and no password are given: the tool has to find what `create` left under the
        // same home.
        r = run(QStringLiteral(LIGOVKA_ADMIN), {"table", "--competition", "Zimný turnaj 2027"});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.contains("FK Tatran Lúčky"));
    }

private:
    // Starts from the system environment and replaces just the two variables that lead to the
    // user's data.
    ProgramRun run(const QString& program, const QStringList& args, const QByteArray& input = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_home->path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_home->filePath(QStringLiteral("data")));
        return runProgram(program, args, input, env);
    }

    std::unique_ptr<QTemporaryDir> m_home;
    QString m_data;
};

QTEST_GUILESS_MAIN(TestAdminFolder)
#include "test_tools_folder.moc"
