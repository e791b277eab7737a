// Publishing in the background after saves: gathered into one, never waited for on this thread,
// a failure retried until the change is out, one copy at a time.
#include "net/Keyring.h"
#include "net/WebPublisher.h"
#include "tests/net/SiteVersions.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestNetPublisher : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_dir.reset(new QTemporaryDir);
        m_web = m_dir->filePath(QStringLiteral("web"));
        m_prepared = 0;
        m_site = siteBefore();
    }

    void savesInQuickSuccessionAreGatheredIntoOne()
    {
        WebPublisher p(prepare());
        p.setDelays(30, 5000, 60000);
        for (int i = 0; i < 5; ++i)
            p.changed();
        QVERIFY(!p.running()); // nothing before the pause
        QTRY_VERIFY(p.status().startsWith(QStringLiteral("Web aktualizovaný ")));
        QCOMPARE(m_prepared, 1);
        QCOMPARE(p.lastOutcome().report.sent.size(), siteBefore().size());
        QVERIFY(QFile::exists(m_web + QStringLiteral("/index.html")));
    }

    // Saves that never pause still get a publish, at the latest bound.
    void unbrokenSavesArePublishedAtTheLatest()
    {
        WebPublisher p(prepare());
        p.setDelays(3600000, 50, 60000);
        QElapsedTimer bound;
        bound.start();
        while (m_prepared == 0 && bound.elapsed() < 10000) {
            p.changed();
            QTest::qWait(5);
        }
        QCOMPARE(m_prepared, 1);
        QTRY_VERIFY(!p.running());
        QVERIFY(p.lastOutcome().ok);
    }

    // A save while a publish runs is published after it, with what it changed.
    void saveDuringAPublishGetsOneOfItsOwn()
    {
        WebPublisher p(prepare());
        p.setDelays(10, 1000, 60000);
        p.publishNow();
        QVERIFY(p.running()); // the network is the worker's: this returned at once
        m_site = siteAfter();
        p.changed();
        QTRY_COMPARE(m_prepared, 2);
        QTRY_VERIFY(!p.running() && p.status().startsWith(QStringLiteral("Web aktualizovaný")));
        QFile index(m_web + QStringLiteral("/index.html"));
        QVERIFY(index.open(QIODevice::ReadOnly));
        QCOMPARE(index.readAll(), siteAfter().constFirst().content);
        QVERIFY(!p.pending());
    }

    // The place cannot be written: the status says why, in Slovak, and the publish is tried
    // again by itself until it succeeds, without another save.
    void failureIsRetriedUntilTheChangeIsOut()
    {
        QFile blocker(m_web);
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
        blocker.close();
        WebPublisher p(prepare());
        p.setDelays(10, 1000, 50);
        p.changed();
        QTRY_COMPARE(p.status(), QStringLiteral("Web neaktualizovaný: zápis sa nepodaril"));
        QVERIFY(p.statusDetail().startsWith(QStringLiteral("Súbor ")));
        QVERIFY(p.pending());
        const int tries = m_prepared;
        QVERIFY(QFile::remove(m_web));
        QTRY_VERIFY(p.status().startsWith(QStringLiteral("Web aktualizovaný")));
        QVERIFY(m_prepared > tries);
        QVERIFY(!p.pending());
        QVERIFY(QFile::exists(m_web + QStringLiteral("/index.html")));
    }

    void anotherCopyPublishingMeansLater()
    {
        bool free = false;
        int released = 0;
        WebPublisher p(prepare());
        p.setDelays(10, 1000, 30);
        p.setLock([&free] { return free; }, [&released] { ++released; });
        p.changed();
        QTRY_COMPARE(p.status(),
                     QStringLiteral("Web aktualizuje iná kópia programu; skúsim to znova neskôr."));
        QVERIFY(!QFile::exists(m_web));
        free = true;
        QTRY_VERIFY(p.status().startsWith(QStringLiteral("Web aktualizovaný")));
        QCOMPARE(released, 1);
    }

    // Without a Secret Service the password lives in this program's memory alone, until forgotten.
    void passwordKeptForTheSessionWithoutAKeyring()
    {
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        const QString place = QStringLiteral("ftps://liga@web.example.sk/www");
        QCOMPARE(Keyring::password(place), std::nullopt);
        QVERIFY(!Keyring::store(place, "tajne heslo"));
        QCOMPARE(Keyring::password(place), std::optional<QByteArray>("tajne heslo"));
        QCOMPARE(Keyring::password(QStringLiteral("ftps://ina@web.example.sk/www")), std::nullopt);
        Keyring::forget(place);
        QCOMPARE(Keyring::password(place), std::nullopt);
    }

private:
    WebPublisher::Prepare prepare()
    {
        return [this](QString&) -> std::optional<PublishJob> {
            ++m_prepared;
            PublishJob job;
            job.place = *PublishPlace::parse(m_web);
            job.files = m_site;
            return job;
        };
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_web;
    int m_prepared = 0;
    QList<SiteFile> m_site;
};

QTEST_GUILESS_MAIN(TestNetPublisher)
#include "test_net_publisher.moc"
