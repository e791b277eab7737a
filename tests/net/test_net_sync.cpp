// Publishing a site's files: only what changed is sent, under a temporary name and renamed,
// pages before the index; a publish cut off anywhere is finished by the next; nothing the
// site's list does not name is ever touched.
#include "net/FolderUploader.h"
#include "net/PublishPlace.h"
#include "net/SiteSync.h"
#include "tests/net/SiteVersions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// A host in memory that writes down every call and can be cut off after a number of them.
class FakeHost : public Uploader
{
public:
    QHash<QString, QByteArray> files;
    QStringList calls;
    int budget = -1; // calls left before the line goes down; -1: never

    QStringList list(const QString&) override { return files.keys(); }
    void put(const QString& path, const QByteArray& content) override
    {
        spend(QStringLiteral("put ") + path);
        files.insert(path, content);
    }
    void rename(const QString& from, const QString& to) override
    {
        spend(QStringLiteral("rename ") + from + QStringLiteral(" ") + to);
        QVERIFY2(files.contains(from), qPrintable(from));
        files.insert(to, files.take(from));
    }
    void remove(const QString& path) override
    {
        spend(QStringLiteral("remove ") + path);
        files.remove(path);
    }
    std::optional<QByteArray> read(const QString& path, qint64) override
    {
        if (!files.contains(path))
            return std::nullopt;
        return files.value(path);
    }
    QString describe() const override { return QStringLiteral("test"); }

    // The site's files alone, without its list.
    QHash<QString, QByteArray> site() const
    {
        QHash<QString, QByteArray> s = files;
        s.remove(QLatin1String(siteManifestName));
        return s;
    }

private:
    void spend(const QString& call)
    {
        if (budget == 0)
            throw PublishError(PublishFailure::Unreachable, QStringLiteral("Server test je nedostupný."));
        if (budget > 0)
            --budget;
        calls.append(call);
    }
};

QStringList renamedTargets(const QStringList& calls)
{
    QStringList targets;
    for (const QString& c : calls)
        if (c.startsWith(QLatin1String("rename ")))
            targets.append(c.section(QLatin1Char(' '), 2));
    return targets;
}
} // namespace

class TestNetSync : public QObject
{
    Q_OBJECT
private slots:
    void firstPublishSendsAllPagesBeforeTheIndex()
    {
        FakeHost host;
        const SyncReport r = syncSite(host, siteBefore());
        QCOMPARE(r.sent, sitePaths(siteBefore()));
        QVERIFY(r.kept.isEmpty() && r.removed.isEmpty());
        QCOMPARE(host.site(), asHost(siteBefore()));
        // Every file through a temporary name, the stylesheet first, the site's index last of
        // the files and the list written before and after them.
        for (const QString& c : host.calls)
            if (c.startsWith(QLatin1String("put ")))
                QVERIFY2(c.endsWith(QLatin1String(".ligovka-tmp")), qPrintable(c));
        const QStringList targets = renamedTargets(host.calls);
        QCOMPARE(targets.first(), QLatin1String(siteManifestName));
        QCOMPARE(targets.last(), QLatin1String(siteManifestName));
        QCOMPARE(targets.at(1), QStringLiteral("styl.css"));
        QCOMPARE(targets.at(targets.size() - 2), QStringLiteral("index.html"));
        QVERIFY(targets.indexOf(QStringLiteral("timy/index.html")) >
                targets.indexOf(QStringLiteral("b.html")));
        const auto manifest = SiteManifest::fromJson(host.files.value(QLatin1String(siteManifestName)));
        QVERIFY(manifest && manifest->complete);
        QCOMPARE(manifest->files.keys(), sitePaths(siteBefore()));
    }

    void republishSendsOnlyWhatChanged_data()
    {
        QTest::addColumn<QList<SiteFile>>("next");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QStringList>("removed");
        QList<SiteFile> onePage = siteBefore();
        onePage[2].content = "<a href=\"index.html\">B2</a>";
        QList<SiteFile> fewer = siteBefore();
        fewer.removeAt(1);
        fewer[0].content = "<a href=\"b.html\">B</a>";
        QTest::newRow("nothing changed") << siteBefore() << QStringList() << QStringList();
        QTest::newRow("one page") << onePage << QStringList{"b.html"} << QStringList();
        QTest::newRow("a page dropped") << fewer << QStringList{"index.html"} << QStringList{"a.html"};
        QTest::newRow("next version")
            << siteAfter()
            << QStringList{"a.html", "c.html", "index.html", "styl.css", "timy/d.html", "timy/index.html"}
            << QStringList{"b.html"};
    }
    void republishSendsOnlyWhatChanged()
    {
        QFETCH(QList<SiteFile>, next);
        QFETCH(QStringList, sent);
        QFETCH(QStringList, removed);
        FakeHost host;
        syncSite(host, siteBefore());
        host.calls.clear();
        const SyncReport r = syncSite(host, next);
        QCOMPARE(r.sent, sent);
        QCOMPARE(r.removed, removed);
        QCOMPARE(r.kept.size(), next.size() - sent.size());
        QCOMPARE(host.site(), asHost(next));
        QStringList touched = renamedTargets(host.calls);
        touched.removeAll(QLatin1String(siteManifestName));
        touched.sort();
        QCOMPARE(touched, sent);
        if (sent.isEmpty() && removed.isEmpty())
            QCOMPARE(host.calls, QStringList());
    }

    // The line goes down after every possible number of calls: the host always holds whole
    // pages of one version or the other, and no link leads nowhere. The next publish finishes
    // it, or, when the site went back meanwhile, removes what the cut one had added.
    void publishCutOffAnywhereIsFinishedByTheNext_data()
    {
        QTest::addColumn<QList<SiteFile>>("next");
        QTest::newRow("same site again") << siteAfter();
        QTest::newRow("back to the old site") << siteBefore();
    }
    void publishCutOffAnywhereIsFinishedByTheNext()
    {
        QFETCH(QList<SiteFile>, next);
        FakeHost full;
        syncSite(full, siteBefore());
        const QHash<QString, QByteArray> before = full.files;
        full.calls.clear();
        syncSite(full, siteAfter());
        const qsizetype allCalls = full.calls.size();
        QVERIFY(allCalls > 10);
        for (int cut = 0; cut < allCalls; ++cut) {
            FakeHost host;
            host.files = before;
            host.budget = cut;
            QVERIFY_THROWS_EXCEPTION(PublishError, syncSite(host, siteAfter()));
            const QString problem = siteProblems(host.site());
            QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("cut after %1: %2").arg(cut).arg(problem)));
            host.budget = -1;
            syncSite(host, next);
            QVERIFY2(host.site() == asHost(next),
                     qPrintable(QStringLiteral("cut after %1: %2")
                                    .arg(cut)
                                    .arg(QStringList(host.site().keys()).join(QLatin1Char(' ')))));
            const auto manifest = SiteManifest::fromJson(host.files.value(QLatin1String(siteManifestName)));
            QVERIFY(manifest && manifest->complete);
            QCOMPARE(manifest->files.keys(), sitePaths(next));
        }
    }

    void filesTheListDoesNotNameAreNeverTouched()
    {
        FakeHost host;
        host.files.insert(QStringLiteral("kontakt.html"), "the league's own page");
        host.files.insert(QStringLiteral("b.html"), "already there");
        syncSite(host, siteBefore());
        syncSite(host, siteAfter()); // drops b.html, which the site now owns
        QCOMPARE(host.files.value(QStringLiteral("kontakt.html")), QByteArray("the league's own page"));
        QVERIFY(!host.files.contains(QStringLiteral("b.html")));
        for (const QString& c : host.calls)
            QVERIFY2(!c.contains(QLatin1String("kontakt")), qPrintable(c));
    }

    // A list on the host naming paths outside the site (written by someone else, or a hostile
    // host) never leads to a removal there.
    void hostileListRemovesNothingOutside()
    {
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("web"))));
        QFile outside(dir.filePath(QStringLiteral("tajne.txt")));
        QVERIFY(outside.open(QIODevice::WriteOnly) && outside.write("x") == 1);
        outside.close();
        QFile list(dir.filePath(QStringLiteral("web/") + QLatin1String(siteManifestName)));
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write(R"({"format":1,"complete":true,"files":{"../tajne.txt":"00","/etc/hostname":"00",)"
                   R"("a\\..\\..\\tajne.txt":"00","stara.html":"00"}})");
        list.close();
        QFile old(dir.filePath(QStringLiteral("web/stara.html")));
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
        old.close();
        FolderUploader up(dir.filePath(QStringLiteral("web")));
        const SyncReport r = syncSite(up, siteBefore());
        QCOMPARE(r.removed, QStringList{"stara.html"});
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("tajne.txt"))));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("web/stara.html"))));
        QVERIFY(QFile::exists(QStringLiteral("/etc/hostname")));
    }

    void badPathsAreRefusedBeforeAnythingIsSent_data()
    {
        QTest::addColumn<QString>("path");
        for (const char* p :
             {"../index.html", "/etc/passwd", "a//b.html", "a\\b.html", "./a.html", "timy/../a.html", "",
              "timy/", ".ligovka-web.json", "a.html.ligovka-tmp", "a\nb.html", "c:/a.html"})
            QTest::newRow(p) << QString::fromLatin1(p);
    }
    void badPathsAreRefusedBeforeAnythingIsSent()
    {
        QFETCH(QString, path);
        QVERIFY(!sitePathProblem(path).isEmpty());
        FakeHost host;
        QList<SiteFile> site = siteBefore();
        site.append({path, "x"});
        QVERIFY_THROWS_EXCEPTION(PublishError, syncSite(host, site));
        QVERIFY(host.calls.isEmpty());
    }

    void aListThatIsNotOursStopsThePublish()
    {
        FakeHost host;
        host.files.insert(QLatin1String(siteManifestName), "{\"something\": \"else\"}");
        try {
            syncSite(host, siteBefore());
            QFAIL("published over a foreign file");
        } catch (const PublishError& e) {
            QCOMPARE(e.kind(), PublishFailure::Refused);
            QVERIFY(e.message().contains(QStringLiteral("nie je zoznam súborov stránky")));
        }
        QVERIFY(host.calls.isEmpty());
    }

    // The host lost its list: the copy here still says which files the site put there.
    void lostListOnTheHostFallsBackToTheLocalCopy()
    {
        QTemporaryDir dir;
        const QString local = dir.filePath(QStringLiteral("web.json"));
        FakeHost host;
        syncSite(host, siteBefore(), {false, local});
        host.files.remove(QLatin1String(siteManifestName));
        const SyncReport r = syncSite(host, siteAfter(), {false, local});
        QCOMPARE(r.sent, sitePaths(siteAfter())); // what the host holds is unknown: all again
        QCOMPARE(r.removed, QStringList{"b.html"});
        QCOMPARE(host.site(), asHost(siteAfter()));
    }

    void dryRunTellsAndTouchesNothing()
    {
        FakeHost host;
        syncSite(host, siteBefore());
        host.calls.clear();
        const SyncReport r = syncSite(host, siteAfter(), {true, {}});
        QCOMPARE(r.removed, QStringList{"b.html"});
        QCOMPARE(r.kept, QStringList());
        QCOMPARE(r.sent.size(), siteAfter().size());
        QVERIFY(host.calls.isEmpty());
        QCOMPARE(host.site(), asHost(siteBefore()));
    }

    // What the user writes for a place, what the settings keep of it, and what is refused.
    void placesAsTheUserWritesThem_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind"); // -1: refused
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("shown");
        QTest::newRow("sftp") << "sftp://liga@web.sk:2222/~/www/" << int(PublishPlace::Kind::Sftp)
                              << "sftp://liga@web.sk:2222/~/www"
                              << "liga@web.sk:2222";
        QTest::newRow("ftps") << "FTPS://liga@web.sk/www" << int(PublishPlace::Kind::Ftps)
                              << "ftps://liga@web.sk/www"
                              << "liga@web.sk";
        QTest::newRow("ftp") << "ftp://web.sk" << int(PublishPlace::Kind::Ftp) << "ftp://web.sk/"
                             << "web.sk";
        QTest::newRow("folder") << "/srv/www/liga/" << int(PublishPlace::Kind::Folder) << "/srv/www/liga"
                                << "/srv/www/liga";
        QTest::newRow("password") << "sftp://liga:tajne@web.sk/www" << -1 << ""
                                  << "";
        QTest::newRow("http") << "http://web.sk/www" << -1 << ""
                              << "";
        QTest::newRow("no host") << "sftp:///www" << -1 << ""
                                 << "";
        QTest::newRow("query") << "ftps://web.sk/www?x=1" << -1 << ""
                               << "";
        QTest::newRow("quote in the path") << "sftp://web.sk/w\"w" << -1 << ""
                                           << "";
        QTest::newRow("empty") << "  " << -1 << ""
                               << "";
    }
    void placesAsTheUserWritesThem()
    {
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(QString, kept);
        QFETCH(QString, shown);
        QString why;
        const auto place = PublishPlace::parse(text, &why);
        QCOMPARE(place.has_value(), kind >= 0);
        if (!place) {
            QVERIFY(!why.isEmpty());
            return;
        }
        QCOMPARE(int(place->kind), kind);
        QCOMPARE(place->text(), kept);
        QCOMPARE(place->describe(), shown);
        const auto again = PublishPlace::parse(place->text());
        QVERIFY(again && again->text() == kept);
    }

    // A folder replaces each file in one step and its list reads back.
    void folderHoldsTheSite()
    {
        QTemporaryDir dir;
        FolderUploader up(dir.path() + QStringLiteral("/web"));
        QCOMPARE(up.list(QString()), QStringList());
        syncSite(up, siteBefore());
        const SyncReport r = syncSite(up, siteAfter());
        QCOMPARE(r.kept, QStringList());
        for (const SiteFile& f : siteAfter()) {
            QFile file(dir.path() + QStringLiteral("/web/") + f.path);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(f.path));
            QCOMPARE(file.readAll(), f.content);
        }
        QCOMPARE(up.list(QString()),
                 (QStringList{".ligovka-web.json", "a.html", "c.html", "index.html", "styl.css"}));
        QCOMPARE(up.list(QStringLiteral("timy")), (QStringList{"d.html", "index.html"}));
    }
};

QTEST_GUILESS_MAIN(TestNetSync)
#include "test_net_sync.moc"
