// Where the three files live: beside a portable program, otherwise in the user's data folder.
#include "core/planning/Demo.h"
#include "core/store/Installation.h"
#include "core/store/ProgramFolder.h"
#include "core/util/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <libpq-fe.h>

#include <sys/stat.h>

namespace {
// The file's mode bits as ls shows them.
int mode(const QString& path)
{
    // The struct keyword is required here, because the function stat hides the type of the same
    // name.
    struct stat st
    {
    };
    // The mask drops the file type and the set-id bits. A path that cannot be read gives -1, which
    // equals no expected mode, so a missing file fails the comparison.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}
} // namespace

class TestProgramFolder : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test function and each data row, so a folder made by one row
    // is not there for the next.
    void init()
    {
        m_data.reset(new QTemporaryDir);
        // Only the temporary folder exists at this point, not "share" inside it, so the code under
        // test has to make the whole path below it.
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_data->filePath(QStringLiteral("share"))));
    }

    void rule_data()
    {
        QTest::addColumn<QStringList>("beside");
        QTest::addColumn<bool>("portable");
        QTest::newRow("database beside the program") << QStringList{kDatabaseFile} << true;
        QTest::newRow("installation settings beside the program") << QStringList{kInstallFile} << true;
        QTest::newRow("both") << QStringList{kDatabaseFile, kInstallFile} << true;
        QTest::newRow("installed: neither") << QStringList{} << false;
        // The scoring file does not decide: alone beside the program it still leads to the user's
        // data folder.
        QTest::newRow("installed: only the scoring file") << QStringList{kSettingsFile} << false;
    }

    void rule()
    {
        QFETCH(QStringList, beside);
        QFETCH(bool, portable);
        QTemporaryDir program;
        // Empty files are enough, since the rule looks at which names exist.
        for (const QString& name : beside) {
            QFile f(program.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        const QString data = m_data->filePath(QStringLiteral("share/Ligovka"));
        QCOMPARE(userDataFolder(), data);

        // Only asked: nothing is made.
        const QString expected = (portable ? program.path() : data) + QLatin1Char('/');
        // This must come before the call without the second argument, which makes the data folder
        // and would spoil the check that asking leaves nothing behind.
        QCOMPARE(programFolderFor(program.path(), false), expected);
        QVERIFY(!QFileInfo::exists(data));

        QCOMPARE(programFolderFor(program.path()), expected);
        // A portable program must leave the user's data folder unmade even when creating is
        // allowed.
        QCOMPARE(QFileInfo(data).isDir(), !portable);
        if (!portable)
            QCOMPARE(mode(data), 0700);
        QCOMPARE(isNewInstallation(expected), !portable);
    }

    void existingFolderKeepsItsMode()
    {
        const QString data = m_data->filePath(QStringLiteral("share/Ligovka"));
        QVERIFY(QDir().mkpath(data));
        // The mode is set explicitly because what mkpath gives depends on the umask. 0750 differs
        // from the 0700 of a newly made folder, so a reset mode would show.
        QVERIFY(QFile::setPermissions(data, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                                QFileDevice::ExeGroup));
        QTemporaryDir program;
        QCOMPARE(programFolderFor(program.path()), data + QLatin1Char('/'));
        QCOMPARE(mode(data), 0750);
    }

    void folderThatCannotBeMadeIsReported()
    {
        // The data home is a file, so nothing can be made inside it.
        QFile blocker(m_data->filePath(QStringLiteral("share")));
        // Opening for writing creates the file. A path through a regular file fails even for root,
        // which removed permissions would not ensure.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QTemporaryDir program;
        QVERIFY_THROWS_EXCEPTION(AppError, programFolderFor(program.path()));
    }

    void newDatabaseIsOwnerOnly()
    {
        const QString folder = m_data->path();
        createInstallation(folder, QByteArrayLiteral("heslo"), false);
        for (const QString& name : {kDatabaseFile, kInstallFile})
            QCOMPARE(mode(QDir(folder).filePath(name)), 0600);
        // The folder is passed without a closing slash here and with one in rule(), so both forms
        // have to work.
        QVERIFY(!isNewInstallation(folder));
    }

    void serverConnectionQuotesEveryValue_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("authority");
        QTest::newRow("plain") << "liga.example.sk"
                               << "liga"
                               << "jana"
                               << "";
        // Each value would break out if pasted in plainly: the space ends an unquoted host, the
        // quote closes the database name early, and the final backslash would escape the closing
        // quote after the user.
        QTest::newRow("an option typed into a name") << "localhost sslmode=disable"
                                                     << "liga' sslmode='disable"
                                                     << "jana\\"
                                                     << "/home/jana/moja autorita.crt";
        QTest::newRow("no user") << "10.0.0.7"
                                 << "Liga 2027"
                                 << ""
                                 << "";
    }

    // libpq reads back exactly what was typed into each field, and nothing typed becomes an
    // option of its own.
    void serverConnectionQuotesEveryValue()
    {
        QFETCH(QString, host);
        QFETCH(QString, database);
        QFETCH(QString, user);
        QFETCH(QString, authority);
        const QString setting = serverConnection({host, 6543, database, user, authority});
        char* error = nullptr;
        // libpq returns an entry for every option it knows, with a null value for those the string
        // does not set, and a null pointer with a message if parsing fails.
        PQconninfoOption* options = PQconninfoParse(setting.toUtf8().constData(), &error);
        QVERIFY2(options, error);
        QHash<QString, QString> given;
        // The array ends with an entry whose keyword is null.
        for (PQconninfoOption* o = options; o->keyword; ++o) {
            if (o->val)
                given.insert(QString::fromUtf8(o->keyword), QString::fromUtf8(o->val));
        }
        // The keywords and values were copied into QStrings above, so the array can go before the
        // comparison.
        PQconninfoFree(options);
        QHash<QString, QString> expected{{QStringLiteral("host"), host},
                                         {QStringLiteral("port"), QStringLiteral("6543")},
                                         {QStringLiteral("dbname"), database}};
        // An empty user or authority must be absent from the string, not present with an empty
        // value. Comparing whole maps also catches an extra option such as sslmode.
        if (!user.isEmpty())
            expected.insert(QStringLiteral("user"), user);
        if (!authority.isEmpty())
            expected.insert(QStringLiteral("sslrootcert"), authority);
        QCOMPARE(given, expected);
    }

    void serverConnectionRefusesControlCharacters()
    {
        QVERIFY_THROWS_EXCEPTION(
            AppError,
            serverConnection({QStringLiteral("liga\nHeslo=x"), 5432, QStringLiteral("liga"), {}, {}}));
    }

    // Settings that name a server hold no password, only their owner reads them, and nothing
    // there is replaced.
    void serverInstallationNamesOnlyTheServer()
    {
        const QString folder = m_data->path();
        const QString setting = serverConnection(
            {QStringLiteral("liga.example.sk"), 5432, QStringLiteral("liga"), QStringLiteral("jana"), {}});
        createServerInstallation(folder, setting);
        QCOMPARE(mode(QDir(folder).filePath(kInstallFile)), 0600);
        QCOMPARE(serverSetting(folder), setting);
        // Hidden files are listed too, so a leftover temporary file or a local database would fail
        // this.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{kInstallFile});
        QVERIFY(!isNewInstallation(folder));
        // The second setting differs from the first, so the read that follows can tell a kept file
        // from a replaced one.
        QVERIFY_THROWS_EXCEPTION(AppError, createServerInstallation(folder, QStringLiteral("host=iny")));
        QCOMPARE(serverSetting(folder), setting);
    }

private:
    // Replacing or destroying the pointer deletes the folder with its contents, the last one when
    // the test object goes.
    std::unique_ptr<QTemporaryDir> m_data;
};

QTEST_GUILESS_MAIN(TestProgramFolder)
#include "test_program_folder.moc"
