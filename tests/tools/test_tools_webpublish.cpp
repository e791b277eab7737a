// `ligovka-admin publish`: the site sent to a folder, only what changed, the place and the
// competitions remembered; Slovak lines of what was sent, kept and removed; refusals exit 1,
// misuse 2.
#include "core/store/LeagueStore.h"
#include "core/util/IniFile.h"
#include "net/SiteSync.h"
#include "net/WebSettings.h"
#include "tests/common/ProgramRun.h"
#include "tests/common/TestFolder.h"
#include "tests/net/SiteVersions.h"
#include "widgets/Udm.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {
ProgramRun admin(const QStringList& args)
{
    return runProgram(QStringLiteral(LIGOVKA_ADMIN), args);
}

// The site as the tool makes it from the folder's records now.
QList<SiteFile> siteNow(const QString& folder, const QList<int>& competitions = {})
{
    SiteOptions options;
    options.competitions = competitions;
    return buildSite(LeagueStore(dm->Work1, folder + QLatin1Char('/')), options);
}

} // namespace

class TestToolsWebPublish : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_folder.reset(new TestFolder(true)); }
    void cleanup() { m_folder.reset(); }

    void publishesOnlyWhatChangedAndRemembersThePlace()
    {
        const QString web = m_folder->file(QStringLiteral("web"));
        const QList<SiteFile> before = siteNow(m_folder->path());
        QVERIFY(before.size() > 1);
        ProgramRun r = admin({"publish", "--to", web, "--folder", m_folder->path()});
        QVERIFY2(r.exitCode == 0, qPrintable(r.errText()));
        QCOMPARE(r.outText(), QStringLiteral("Odoslané (%1): %2\nNezmenené: 0\nOdstránené: žiadne\n")
                                  .arg(before.size())
                                  .arg(sitePaths(before).join(QStringLiteral(", "))));
        for (const SiteFile& f : before) {
            QFile file(web + QLatin1Char('/') + f.path);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(f.path));
            QCOMPARE(file.readAll(), f.content);
        }
        QVERIFY(QFile::exists(web + QLatin1Char('/') + QLatin1String(siteManifestName)));
        const IniFile ini(m_folder->file(QStringLiteral("Nastavenie.ini")));
        QCOMPARE(ini.readString(QStringLiteral("Web"), QStringLiteral("Miesto"), {}),
                 QDir(web).absolutePath());

        // The place remembered; nothing changed, nothing sent.
        r = admin({"publish", "--folder", m_folder->path()});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.outText(),
                 QStringLiteral("Odoslané: žiadne\nNezmenené: %1\nOdstránené: žiadne\n").arg(before.size()));

        // One more match: the pages that changed with it go, no other.
        const CompetitionSummary first = LeagueStore(dm->Work1).competitions().constFirst();
        const QList<qint64> teams = LeagueStore(dm->Work1).memberKeys(Scope{first.id});
        QVERIFY(teams.size() >= 2);
        TestFolder::insertMatch(first.id, QStringLiteral("2030-05-01"), teams.at(0), teams.at(1), 2, 1);
        QStringList changed;
        for (const SiteFile& f : siteNow(m_folder->path()))
            if (!before.contains(f))
                changed.append(f.path);
        changed.sort();
        QVERIFY(!changed.isEmpty());
        r = admin({"publish", "--folder", m_folder->path()});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(
            r.outText().section(QLatin1Char('\n'), 0, 0),
            QStringLiteral("Odoslané (%1): %2").arg(changed.size()).arg(changed.join(QStringLiteral(", "))));
    }

    // The competitions chosen are remembered; a dry run tells and changes nothing, not even the
    // settings.
    // `site` and `calendar` make what the folder publishes: its title, hence the feeds' UIDs;
    // --title still has the last word.
    void siteAndCalendarTakeTheSavedTitle()
    {
        WebSettings saved = WebSettings::read(m_folder->path() + QLatin1Char('/'));
        saved.site.title = QStringLiteral("Liga okresu Senec");
        saved.write(m_folder->path() + QLatin1Char('/'));
        const QString competition = LeagueStore(dm->Work1).competitions().constFirst().name;
        const auto uidsOf = [this, &competition](const QStringList& more) {
            const QString ics = m_folder->file(QStringLiteral("k.ics"));
            const ProgramRun r = admin(QStringList{"calendar", "--competition", competition, "--output", ics,
                                                   "--folder", m_folder->path()} +
                                       more);
            QFile f(ics);
            return r.exitCode == 0 && f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll())
                                                                  : QString();
        };
        QVERIFY2(uidsOf({}).contains(QStringLiteral("@liga-okresu-senec.ligovka")), qPrintable(uidsOf({})));
        QVERIFY(uidsOf({QStringLiteral("--title"), QStringLiteral("Iná")})
                    .contains(QStringLiteral("@ina.ligovka")));
        const ProgramRun r =
            admin({"site", "--output", m_folder->file(QStringLiteral("s")), "--folder", m_folder->path()});
        QVERIFY2(r.exitCode == 0, qPrintable(r.errText()));
        QFile index(m_folder->file(QStringLiteral("s/index.html")));
        QVERIFY(index.open(QIODevice::ReadOnly));
        QVERIFY(index.readAll().contains("Liga okresu Senec"));
    }

    void competitionsAndDryRun()
    {
        const QString web = m_folder->file(QStringLiteral("web"));
        const CompetitionSummary first = LeagueStore(dm->Work1).competitions().constFirst();
        const QList<SiteFile> one = siteNow(m_folder->path(), {first.id});
        ProgramRun r = admin(
            {"publish", "--to", web, "--competition", first.name, "--dry-run", "--folder", m_folder->path()});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.outText().startsWith(QStringLiteral("Odoslalo by sa (%1): ").arg(one.size())),
                 qPrintable(r.outText()));
        QVERIFY(r.outText().contains(QStringLiteral("Odstránilo by sa: žiadne")));
        QVERIFY(!QFile::exists(web));
        QVERIFY(!IniFile(m_folder->file(QStringLiteral("Nastavenie.ini")))
                     .hasKey(QStringLiteral("Web"), QStringLiteral("Miesto")));

        r = admin({"publish", "--to", web, "--competition", first.name, "--folder", m_folder->path()});
        QCOMPARE(r.exitCode, 0);
        const IniFile ini(m_folder->file(QStringLiteral("Nastavenie.ini")));
        QCOMPARE(ini.readString(QStringLiteral("Web"), QStringLiteral("Sutaze"), {}),
                 QString::number(first.id));
        r = admin({"publish", "--folder", m_folder->path()});
        QCOMPARE(r.outText(),
                 QStringLiteral("Odoslané: žiadne\nNezmenené: %1\nOdstránené: žiadne\n").arg(one.size()));
    }

    void refusalsAndMisuse_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("words");
        QTest::newRow("no place") << QStringList{} << 2 << "voľba --to";
        QTest::newRow("unknown scheme")
            << QStringList{"--to", "http://liga.sk/web"} << 2 << "nie je priečinok";
        QTest::newRow("password in the address")
            << QStringList{"--to", "sftp://liga:tajne@liga.sk/www"} << 2 << "Heslo nepatrí do adresy";
        QTest::newRow("unknown option") << QStringList{"--to", "web", "--force"} << 2 << "Neznáma voľba";
        QTest::newRow("plain ftp without a yes")
            << QStringList{"--to", "ftp://liga@127.0.0.1:1/www"} << 1 << "nebolo potvrdené";
        QTest::newRow("unknown competition")
            << QStringList{"--to", "web", "--competition", "Žiadna taká"} << 1 << "neexistuje";
        QTest::newRow("nobody listening")
            << QStringList{"--to", "sftp://liga@127.0.0.1:1/www"} << 1 << "je nedostupný";
    }
    void refusalsAndMisuse()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, words);
        const ProgramRun r = admin(QStringList{"publish"} + args + QStringList{"--folder", m_folder->path()});
        QCOMPARE(r.exitCode, code);
        QVERIFY2(r.errText().contains(words), qPrintable(r.errText()));
        QVERIFY(r.out.isEmpty());
        QVERIFY(!QFile::exists(m_folder->file(QStringLiteral("web"))));
    }

private:
    std::unique_ptr<TestFolder> m_folder;
};

QTEST_MAIN(TestToolsWebPublish)
#include "test_tools_webpublish.moc"
