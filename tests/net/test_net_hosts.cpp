// Publishing to real hosts on this computer (scripts/with-hosts.sh starts them): an OpenSSH
// server over SFTP and vsftpd with explicit TLS. What is sent is read back from the hosts'
// own folders.
#include "net/CurlUploader.h"
#include "net/SiteSync.h"
#include "tests/common/ProgramRun.h"
#include "tests/common/TestFolder.h"
#include "tests/net/SiteVersions.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// An unset variable reads as an empty string; initTestCase() relies on this to stop the run when
// the hosts were not started.
QString env(const char* name)
{
    return qEnvironmentVariable(name);
}

// A file that cannot be opened reads as empty, the same as an empty file. Maps from hostFiles()
// still tell a missing file apart, because its path is not among the keys.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every file under the host's folder of the site, by its path there.
QHash<QString, QByteArray> hostFiles(const QString& root)
{
    QHash<QString, QByteArray> files;
    // Hidden names are listed too, so that a leftover whose name starts with a dot shows up in the
    // comparisons. The keys are relative with forward slashes, such as "timy/index.html", and so
    // match SiteFile::path.
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(root).relativeFilePath(path), readAll(path));
    }
    return files;
}

// Empties the folder but keeps the folder itself, which the running server still serves.
void clearFolder(const QString& root)
{
    QDir dir(root);
    // Without NoDotAndDotDot the list would hold "..", and the recursive removal below would climb
    // out of the folder.
    for (const QString& name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        QFileInfo info(dir.filePath(name));
        if (info.isDir())
            QDir(info.filePath()).removeRecursively();
        else
            QFile::remove(info.filePath());
    }
}

// An uploader whose line goes down after a number of calls, as when the program is ended.
class CutOff : public Uploader
{
public:
    // `calls` is how many changing calls go through before one fails. The inner uploader is only
    // referred to, so it must outlive this object.
    CutOff(Uploader& inner, int calls) : m_inner(inner), m_left(calls) {}
    // Listing and reading are passed on uncounted; only put, rename and remove use up the
    // allowance, as they are what changes the host.
    QStringList list(const QString& f) override { return m_inner.list(f); }
    void put(const QString& p, const QByteArray& c) override
    {
        // Spent before the call is passed on, so the call that fails never reaches the host: the
        // cut falls between two operations, not inside one.
        spend();
        m_inner.put(p, c);
    }
    void rename(const QString& a, const QString& b) override
    {
        spend();
        m_inner.rename(a, b);
    }
    void remove(const QString& p) override
    {
        spend();
        m_inner.remove(p);
    }
    std::optional<QByteArray> read(const QString& p, qint64 l) override { return m_inner.read(p, l); }
    QString describe() const override { return m_inner.describe(); }

private:
    void spend()
    {
        // Compares first, then counts down. With 1 allowed, the first call finds 1 and passes, the
        // second finds 0 and throws.
        if (m_left-- == 0)
            throw PublishError(PublishFailure::Unreachable, QStringLiteral("prerušené"));
    }
    Uploader& m_inner;
    int m_left;
};
} // namespace

// Each row starts from init(): both hosts empty and known_hosts holding the server's real key. The
// tests share m_ssh, which stands in for ~/.ssh; a test may change known_hosts there, but the
// private key must stay, since initTestCase() copies it only once.
class TestNetHosts : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // A failure here makes Qt Test skip the test functions, so a run without the hosts ends
        // with this one message instead of a row of connection errors.
        for (const char* name :
             {"LIGOVKA_TEST_SFTP", "LIGOVKA_TEST_FTPS", "LIGOVKA_TEST_SSH_KEY", "LIGOVKA_TEST_FTPS_CA"})
            QVERIFY2(!env(name).isEmpty(), "run through scripts/with-hosts.sh, which starts the hosts");
        // The user's ~/.ssh of these tests: the key the server lets in and the server's key.
        QVERIFY(m_ssh.isValid());
        QVERIFY(QFile::copy(env("LIGOVKA_TEST_SSH_KEY"), m_ssh.filePath(QStringLiteral("id_ed25519"))));
        // QFile::copy takes over the permissions of the source. SSH clients expect a private key
        // that only its owner can read, so the mode is set explicitly.
        QFile::setPermissions(m_ssh.filePath(QStringLiteral("id_ed25519")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    void init()
    {
        clearFolder(env("LIGOVKA_TEST_SFTP_ROOT"));
        clearFolder(env("LIGOVKA_TEST_FTPS_ROOT"));
        // Written anew each time, because refusedHostsGetNothing() and newHostAcceptedOnce()
        // replace or delete known_hosts.
        knowHost(env("LIGOVKA_TEST_SSH_HOSTKEY"));
    }

    void publishThenRepublishOneChange_data() { hosts(); }
    void publishThenRepublishOneChange()
    {
        QFETCH(QString, place);
        QFETCH(QString, root);
        auto up = uploader(place);
        const SyncReport first = syncSite(*up, siteBefore());
        // The report counts the site's five files; the manifest the sync writes for itself is not
        // among them.
        QCOMPARE(first.sent.size(), siteBefore().size());
        QHash<QString, QByteArray> expected = asHost(siteBefore());
        QHash<QString, QByteArray> onHost = hostFiles(root);
        // Taken out of the map only. The manifest stays on the host for the second publish, and
        // its time is not checked below, since the loops go over these keys.
        onHost.remove(QLatin1String(siteManifestName));
        QCOMPARE(onHost, expected);
        QCOMPARE(up->list(QStringLiteral("timy")), QStringList{"index.html"});

        // Every file made old; the second publish may renew only the page that changed.
        const QDateTime old(QDate(2020, 1, 1), QTime(12, 0), Qt::UTC);
        // ReadWrite opens the file without truncating it; setFileTime needs an open file, and
        // WriteOnly would empty the page.
        for (const QString& path : onHost.keys()) {
            QFile f(root + QLatin1Char('/') + path);
            QVERIFY(f.open(QIODevice::ReadWrite) && f.setFileTime(old, QFileDevice::FileModificationTime));
        }
        // Index 2 is b.html in siteBefore(). B1 becomes B2, so the length stays the same and a
        // comparison of sizes alone would miss the change.
        QList<SiteFile> next = siteBefore();
        next[2].content = "<a href=\"index.html\">B2</a>";
        const SyncReport second = syncSite(*up, next);
        QCOMPARE(second.sent, QStringList{"b.html"});
        QCOMPARE(second.kept.size(), next.size() - 1);
        for (const QString& path : onHost.keys()) {
            const QDateTime t = QFileInfo(root + QLatin1Char('/') + path).lastModified().toUTC();
            // Two conditions compared with each other: the old time must remain on every page
            // except b.html, and must be gone from b.html. A page sent again with the same content
            // would fail here too.
            QVERIFY2((t == old) == (path != QLatin1String("b.html")), qPrintable(path));
        }
        QCOMPARE(readAll(root + QStringLiteral("/b.html")), next[2].content);
    }

    // Cut off after some calls, the host holds whole pages of either version and no link to a
    // missing file; the next publish finishes the site and leaves no temporary file.
    void publishCutOffMidway_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("root");
        QTest::addColumn<int>("cut");
        // Counts of changing calls let through. The largest must stay below the number the second
        // publish makes, or nothing is thrown and the row fails.
        for (int cut : {1, 4, 7, 12}) {
            QTest::addRow("sftp after %d", cut)
                << env("LIGOVKA_TEST_SFTP") << env("LIGOVKA_TEST_SFTP_ROOT") << cut;
            QTest::addRow("ftps after %d", cut)
                << env("LIGOVKA_TEST_FTPS") << env("LIGOVKA_TEST_FTPS_ROOT") << cut;
        }
    }
    void publishCutOffMidway()
    {
        QFETCH(QString, place);
        QFETCH(QString, root);
        QFETCH(int, cut);
        auto up = uploader(place);
        // Goes past CutOff, so the count begins with the second publish, over a complete first
        // version.
        syncSite(*up, siteBefore());
        CutOff line(*up, cut);
        QVERIFY_THROWS_EXCEPTION(PublishError, syncSite(line, siteAfter()));
        // siteProblems() passes over paths that belong to neither version, so the manifest and
        // temporary files may be there at this point.
        const QString problem = siteProblems(hostFiles(root));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        syncSite(*up, siteAfter());
        QHash<QString, QByteArray> onHost = hostFiles(root);
        onHost.remove(QLatin1String(siteManifestName));
        // An exact comparison: b.html, which the new version drops, must be gone, and any leftover
        // temporary file would be an extra key.
        QCOMPARE(onHost, asHost(siteAfter()));
    }

    // The test picks its preparation by the row's name, so a row renamed here must be renamed
    // there as well.
    void refusedHostsGetNothing_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("root");
        // The failure kind travels as an int, which QFETCH can read without registering the enum
        // as a metatype.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("words");
        QTest::newRow("changed host key") << env("LIGOVKA_TEST_SFTP") << env("LIGOVKA_TEST_SFTP_ROOT")
                                          << int(PublishFailure::HostKey) << "sa nezhoduje";
        QTest::newRow("new host declined") << env("LIGOVKA_TEST_SFTP") << env("LIGOVKA_TEST_SFTP_ROOT")
                                           << int(PublishFailure::HostKey) << "nebol prijatý";
        QTest::newRow("foreign authority")
            << env("LIGOVKA_TEST_FTPS") << env("LIGOVKA_TEST_FTPS_ROOT") << int(PublishFailure::Certificate)
            << "Certifikát servera 127.0.0.1";
        QTest::newRow("sftp key not let in") << env("LIGOVKA_TEST_SFTP") << env("LIGOVKA_TEST_SFTP_ROOT")
                                             << int(PublishFailure::LoginRefused) << "odmietol prihlásenie";
        // Only the user in the address changes; the host, the port and the authority stay right,
        // so the login is what gets refused.
        QTest::newRow("ftps user not let in")
            << QString(env("LIGOVKA_TEST_FTPS"))
                   .replace(QStringLiteral("anonymous@"), QStringLiteral("cudzi@"))
            << env("LIGOVKA_TEST_FTPS_ROOT") << int(PublishFailure::LoginRefused) << "odmietol prihlásenie";
        // No server stands behind this address, so the root is empty and the check of the host's
        // folder is left out.
        QTest::newRow("nobody listening") << QStringLiteral("sftp://nikto@127.0.0.1:1/web") << QString()
                                          << int(PublishFailure::Unreachable) << "je nedostupný";
    }
    void refusedHostsGetNothing()
    {
        QFETCH(QString, place);
        QFETCH(QString, root);
        QFETCH(int, kind);
        QFETCH(QString, words);
        const QString row = QString::fromLatin1(QTest::currentDataTag());
        QTemporaryDir other;
        QString ssh = m_ssh.path();
        QString ca = env("LIGOVKA_TEST_FTPS_CA");
        bool asked = false;
        // init() has just written the right key; the line is replaced by one with another key for
        // the same host.
        if (row == QLatin1String("changed host key"))
            knowHost(env("LIGOVKA_TEST_SSH_OTHERKEY"));
        if (row == QLatin1String("new host declined"))
            QFile::remove(m_ssh.filePath(QStringLiteral("known_hosts")));
        if (row == QLatin1String("foreign authority"))
            ca = env("LIGOVKA_TEST_FTPS_OTHER_CA");
        // A fresh key the server does not know, beside the good known_hosts: the host must pass
        // its check first, so that the refusal comes from the login.
        if (row == QLatin1String("sftp key not let in")) {
            ssh = other.path();
            QFile::copy(m_ssh.filePath(QStringLiteral("known_hosts")),
                        other.filePath(QStringLiteral("known_hosts")));
            // -N gives the passphrase on the command line, so ssh-keygen does not stop to ask for
            // it. execute() waits until the key is written.
            QProcess::execute(QStringLiteral("ssh-keygen"), {"-q", "-t", "ed25519", "-N", "", "-f",
                                                             other.filePath(QStringLiteral("id_ed25519"))});
        }
        HostLogin login;
        login.sshFolder = ssh;
        login.caFile = ca;
        // Declines, and notes that it was asked.
        login.acceptNewHost = [&asked](const QString&, const QString&) {
            asked = true;
            return false;
        };
        try {
            // Built inside the try, because the constructor itself can throw, as
            // plainFtpOnlyWhenConfirmed() shows.
            CurlUploader up(*PublishPlace::parse(place), login);
            syncSite(up, siteBefore());
            QFAIL("published");
        } catch (const PublishError& e) {
            // Two rows share the kind HostKey, so the words of the message are needed to tell a
            // changed key from a declined one.
            QCOMPARE(int(e.kind()), kind);
            QVERIFY2(e.message().contains(words), qPrintable(e.message()));
        }
        // The question belongs to an unknown host alone. A changed key must be refused without
        // asking, or a user could wave it through.
        QCOMPARE(asked, row == QLatin1String("new host declined"));
        if (!root.isEmpty())
            QCOMPARE(hostFiles(root), (QHash<QString, QByteArray>()));
    }

    // A new host shows the fingerprint OpenSSH shows; once accepted it is known from then on.
    void newHostAcceptedOnce()
    {
        QFile::remove(m_ssh.filePath(QStringLiteral("known_hosts")));
        QProcess keygen;
        keygen.start(QStringLiteral("ssh-keygen"),
                     {"-l", "-E", "sha256", "-f", env("LIGOVKA_TEST_SSH_HOSTKEY")});
        QVERIFY(keygen.waitForFinished());
        // ssh-keygen -l prints the key's length, the fingerprint and then the comment, parted by
        // blanks; field 1, counted from zero, is the fingerprint with its "SHA256:" prefix.
        const QString expected =
            QString::fromLatin1(keygen.readAllStandardOutput()).section(QLatin1Char(' '), 1, 1);
        QVERIFY(expected.startsWith(QLatin1String("SHA256:")));
        int asked = 0;
        QString shown;
        HostLogin login;
        login.sshFolder = m_ssh.path();
        login.acceptNewHost = [&](const QString& host, const QString& fingerprint) {
            ++asked;
            shown = fingerprint;
            // The host must arrive as the bare address, without brackets or port; anything else is
            // declined and the publish fails.
            return host == QLatin1String("127.0.0.1");
        };
        {
            // The block ends the first uploader before the second is made, so the second has to
            // find the host in known_hosts instead of reusing an accepted connection.
            CurlUploader up(*PublishPlace::parse(env("LIGOVKA_TEST_SFTP")), login);
            syncSite(up, siteBefore());
        }
        QCOMPARE(asked, 1);
        QCOMPARE(shown, expected);
        CurlUploader again(*PublishPlace::parse(env("LIGOVKA_TEST_SFTP")), login);
        // Nothing is sent again, as the host already holds the same site, and the count of
        // questions stays at 1.
        QCOMPARE(syncSite(again, siteBefore()).sent, QStringList());
        QCOMPARE(asked, 1);
    }

    // The program closing ends a transfer under way; nothing half-written takes a page's place.
    void closingProgramEndsTheTransfer_data() { hosts(); }
    void closingProgramEndsTheTransfer()
    {
        QFETCH(QString, place);
        QFETCH(QString, root);
        // Set before the publish begins, so the transfer is cancelled from the start. The login
        // keeps only a pointer to it, hence it is declared before the uploader and outlives it.
        const std::atomic<bool> closing{true};
        HostLogin login = loginFor(place);
        login.cancel = &closing;
        CurlUploader up(*PublishPlace::parse(place), login);
        QVERIFY_THROWS_EXCEPTION(PublishError, syncSite(up, siteBefore()));
        // Empty including hidden files: neither a temporary file nor a manifest may be left.
        QCOMPARE(hostFiles(root), (QHash<QString, QByteArray>()));
    }

    void plainFtpOnlyWhenConfirmed()
    {
        // Nothing is expected to listen on port 1. The first uploader must therefore fail for lack
        // of the confirmation, in its constructor, before any connection is tried.
        const auto place = PublishPlace::parse(QStringLiteral("ftp://liga@127.0.0.1:1/web"));
        QVERIFY(place);
        HostLogin login;
        login.password = "tajne";
        try {
            CurlUploader up(*place, login);
            QFAIL("plain FTP without a yes");
        } catch (const PublishError& e) {
            QVERIFY(e.message().contains(QStringLiteral("bez šifrovania")));
        }
        // Once confirmed, the constructor accepts the same place, and the failure moves to the
        // first real call, which finds no server.
        login.plainConfirmed = true;
        CurlUploader up(*place, login);
        QVERIFY_THROWS_EXCEPTION(PublishError, up.read(QStringLiteral("x"), 10));
    }

    // The tool on a real host: the user's keys and known_hosts from ~/.ssh; a host it does not
    // know is refused without a terminal to ask on, and nothing is sent.
    void toolPublishesOverSftp()
    {
        TestFolder folder(true, false);
        QTemporaryDir home;
        QVERIFY(QDir().mkpath(home.filePath(QStringLiteral(".ssh"))));
        QVERIFY(QFile::copy(m_ssh.filePath(QStringLiteral("id_ed25519")),
                            home.filePath(QStringLiteral(".ssh/id_ed25519"))));
        // This local variable hides the helper env(), which is why the rest of the test calls
        // qEnvironmentVariable directly.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // A temporary home keeps the tool away from the keys and known hosts of whoever runs the
        // tests.
        env.insert(QStringLiteral("HOME"), home.path());
        // Without this, a running SSH agent could offer its own keys, and the login would no
        // longer prove that the key in ~/.ssh was used.
        env.remove(QStringLiteral("SSH_AUTH_SOCK"));
        const QStringList args{"publish", "--to", qEnvironmentVariable("LIGOVKA_TEST_SFTP"), "--folder",
                               folder.path()};
        ProgramRun r = runProgram(QStringLiteral(LIGOVKA_ADMIN), args, {}, env);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.errText().contains(
                     QStringLiteral("ešte nie je medzi známymi servermi. Odtlačok jeho kľúča je SHA256:")),
                 qPrintable(r.errText()));
        QVERIFY2(r.errText().contains(QStringLiteral("nebol prijatý, preto sa nič neodoslalo")),
                 qPrintable(r.errText()));
        QCOMPARE(hostFiles(qEnvironmentVariable("LIGOVKA_TEST_SFTP_ROOT")), (QHash<QString, QByteArray>()));

        // Stands in for the user's consent: init() wrote the server's real key there, so the same
        // command must now succeed.
        QVERIFY(QFile::copy(m_ssh.filePath(QStringLiteral("known_hosts")),
                            home.filePath(QStringLiteral(".ssh/known_hosts"))));
        r = runProgram(QStringLiteral(LIGOVKA_ADMIN), args, {}, env);
        QVERIFY2(r.exitCode == 0, qPrintable(r.errText()));
        QVERIFY2(r.outText().startsWith(QStringLiteral("Odoslané (")), qPrintable(r.outText()));
        QVERIFY(
            QFile::exists(qEnvironmentVariable("LIGOVKA_TEST_SFTP_ROOT") + QStringLiteral("/index.html")));
        // No --to this time: the tool has to find the place by itself, and with an unchanged site
        // it reports that nothing was sent.
        r = runProgram(QStringLiteral(LIGOVKA_ADMIN), {"publish", "--folder", folder.path()}, {}, env);
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.outText().startsWith(QStringLiteral("Odoslané: žiadne\n")), qPrintable(r.outText()));
    }

private:
    // Shared rows for the _data functions, so a test runs once per protocol. It must stay out of
    // the private slots, or Qt Test would run it as a test of its own.
    void hosts()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("root");
        QTest::newRow("sftp") << env("LIGOVKA_TEST_SFTP") << env("LIGOVKA_TEST_SFTP_ROOT");
        QTest::newRow("ftps") << env("LIGOVKA_TEST_FTPS") << env("LIGOVKA_TEST_FTPS_ROOT");
    }
    // The test's keys and known_hosts for SFTP; the test authority and an anonymous login's
    // password (an address) for FTPS.
    HostLogin loginFor(const QString& place) const
    {
        HostLogin login;
        login.sshFolder = m_ssh.path();
        login.caFile = env("LIGOVKA_TEST_FTPS_CA");
        login.password = place.startsWith(QLatin1String("ftps")) ? "ligovka@example.org" : "";
        return login;
    }
    // Null when the place cannot be parsed; otherwise a new uploader with the login that fits the
    // place's protocol.
    std::unique_ptr<CurlUploader> uploader(const QString& place)
    {
        const auto p = PublishPlace::parse(place);
        if (!p)
            return nullptr;
        return std::make_unique<CurlUploader>(*p, loginFor(place));
    }
    // known_hosts with one line for the test server, holding the key in `publicKeyFile`.
    void knowHost(const QString& publicKeyFile)
    {
        // A public key file holds the type, the key and usually a comment, parted by blanks;
        // known_hosts needs the first two.
        const QList<QByteArray> key = readAll(publicKeyFile).split(' ');
        QFile f(m_ssh.filePath(QStringLiteral("known_hosts")));
        // Truncating drops the earlier line, so that exactly one key is known for the server and a
        // wrong one cannot be outweighed by the right one.
        QVERIFY(key.size() >= 2 && f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const QString port = QUrl(env("LIGOVKA_TEST_SFTP")).port() > 0
                                 ? QString::number(QUrl(env("LIGOVKA_TEST_SFTP")).port())
                                 : QString();
        f.write("[127.0.0.1]:" + port.toLatin1() + ' ' + key.at(0) + ' ' + key.at(1) + '\n');
    }

    // Lives as long as the test object and is deleted with it, the copied private key included.
    QTemporaryDir m_ssh;
};

// Runs on a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestNetHosts)
#include "test_net_hosts.moc"
