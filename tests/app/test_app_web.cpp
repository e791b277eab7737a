// The web site in the program: the "Webová stránka" dialog keeps its settings, and with
// automatic publishing on, this copy's save is published in the background and the status
// strip says when, or in Slovak why not.
#include "app/UMain.h"
#include "core/publish/Site.h"
#include "core/util/Clock.h"
#include "core/util/IniFile.h"
#include "net/WebPublisher.h"
#include "publish/UWeb.h"
#include "tests/common/EditorFixture.h"
#include "tests/common/EnglishWords.h"
#include "tests/common/ModalDialog.h"
#include "widgets/MessageBox.h"
#include "widgets/Shared.h"
#include "widgets/Udm.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QtTest>
#include <algorithm>

class TestAppWeb : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<EditorFixture>();
        Clock::setFixed(QDateTime(QDate(2026, 9, 1), QTime(14, 5)));
        m_a = TestFolder::insertTeam(QStringLiteral("Čierna Voda"));
        m_b = TestFolder::insertTeam(QStringLiteral("Senec"));
        m_competition = TestFolder::insertCompetition(QStringLiteral("Okresná liga"), {m_a, m_b});
        TestFolder::insertCompetition(QStringLiteral("Áčková liga"), {m_a, m_b});
        TestFolder::insertCompetition(QStringLiteral("Žiacka liga"), {m_a, m_b});
        ActiveCompetitionId = 0;
        m_main = new TfMain;
        fMain = m_main;
        QVERIFY(m_main->FormShow());
        MessageBox::reset();
    }
    void cleanup()
    {
        delete m_main;
        m_main = nullptr;
        fMain = nullptr;
        ActiveCompetitionId = 0;
        Clock::setFixed({});
        MessageBox::setNonInteractive(false);
        m_fixture.reset();
    }

    void dialogKeepsItsSettings()
    {
        TfWeb f(ProgramFolder);
        f.FormShow();
        QStringList names;
        for (int i = 0; i < f.lbSutaze->count(); ++i)
            names << f.lbSutaze->item(i)->text();
        QCOMPARE(names, (QStringList{"Áčková liga", "Okresná liga", "Žiacka liga"}));
        f.edNazov->setText(QStringLiteral("Liga okresu Senec"));
        f.lbSutaze->item(1)->setCheckState(Qt::Checked);
        f.edFarba->setText(QStringLiteral("#1a5276"));
        const QString web = ProgramFolder + QStringLiteral("web");
        f.edMiesto->setText(web);
        f.cbAutomaticky->setChecked(true);
        QVERIFY(f.Ulozit());
        const WebSettings s = WebSettings::read(ProgramFolder);
        QCOMPARE(s.site.title, QStringLiteral("Liga okresu Senec"));
        QCOMPARE(s.site.competitions, QList<int>{int(m_competition)});
        QCOMPARE(s.place, QDir::cleanPath(web));
        QVERIFY(s.automatic);
        // The password never goes to the settings file.
        QFile ini(ProgramFolder + QStringLiteral("Nastavenie.ini"));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QVERIFY(!ini.readAll().contains("Heslo"));

        TfWeb again(ProgramFolder);
        again.FormShow();
        QCOMPARE(again.lbSutaze->item(1)->checkState(), Qt::Checked);
        QCOMPARE(again.lbSutaze->item(0)->checkState(), Qt::Unchecked);
        QVERIFY(again.cbAutomaticky->isChecked());
        again.show();
        QCOMPARE(EnglishWords::onWindow(&again), QStringList());
        shoot(&again, QStringLiteral("web-dialog.png"));
    }

    void dialogRefusesWhatCannotBeKept_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QString>("words");
        QTest::newRow("password in the address") << "sftp://liga:tajne@web.sk/www"
                                                 << ""
                                                 << "Heslo nepatrí do adresy";
        QTest::newRow("not a place") << "http://web.sk"
                                     << ""
                                     << "nie je priečinok";
        QTest::newRow("colour") << ""
                                << "modrá"
                                << "#RRGGBB";
    }
    void dialogRefusesWhatCannotBeKept()
    {
        QFETCH(QString, place);
        QFETCH(QString, colour);
        QFETCH(QString, words);
        TfWeb f(ProgramFolder);
        f.FormShow();
        f.edMiesto->setText(place);
        f.edPozadie->setText(colour);
        MessageBox::setNextAnswer(MessageBox::Ok);
        QVERIFY(!f.Ulozit());
        QVERIFY2(MessageBox::lastText().contains(words), qPrintable(MessageBox::lastText()));
        QVERIFY(!IniFile(ProgramFolder + QStringLiteral("Nastavenie.ini"))
                     .hasKey(QStringLiteral("Web"), QStringLiteral("Miesto")));
    }

    // Every kind of picture the header's file dialog offers goes on the site; an offered kind
    // the site refuses would make every publish fail after the dialog took it.
    void headerPickerOffersOnlyWhatTheSiteCarries()
    {
        TfWeb f(ProgramFolder);
        f.FormShow();
        QStringList filters;
        QVERIFY(driveModal<QFileDialog>([&] { f.btnObrazok->click(); },
                                        [&](QFileDialog* d) {
                                            filters = d->nameFilters();
                                            d->reject();
                                        },
                                        10000));
        QStringList suffixes;
        static const QRegularExpression pattern(QStringLiteral(R"(\*\.(\w+))"));
        for (auto it = pattern.globalMatch(filters.join(QLatin1Char(' '))); it.hasNext();)
            suffixes.append(it.next().captured(1));
        QVERIFY2(suffixes.contains(QStringLiteral("png")), qPrintable(filters.join(QLatin1Char(' '))));
        for (const QString& suffix : suffixes) {
            SiteOptions options;
            options.headerImage = ProgramFolder + QStringLiteral("znak.") + suffix;
            QFile picture(options.headerImage);
            QVERIFY(picture.open(QIODevice::WriteOnly));
            picture.write("obrazok");
            picture.close();
            Query q(dm->ADOConnection1);
            QList<SiteFile> files;
            QVERIFY_THROWS_NO_EXCEPTION(files = buildSite(LeagueStore(q, ProgramFolder), options));
            QVERIFY2(std::any_of(files.cbegin(), files.cend(),
                                 [&](const SiteFile& file) {
                                     return file.path == QStringLiteral("hlavicka.") + suffix;
                                 }),
                     qPrintable(suffix));
        }
    }

    // A save of this copy, seen by the main window's tick, is published; the strip says when.
    void saveIsPublishedAndTheStripSaysWhen()
    {
        const QString web = ProgramFolder + QStringLiteral("web");
        setUp(web);
        Clock::setFixed(QDateTime(QDate(2026, 9, 1), QTime(14, 7)));
        TestFolder::insertMatch(m_competition, QStringLiteral("2026-08-23"), m_a, m_b, 2, 1);
        m_main->SledujUlozenia();
        QVERIFY(m_main->m_web->pending());
        QTRY_COMPARE(m_main->lblWeb->text(), QStringLiteral("Web aktualizovaný 14:07"));
        QVERIFY(!m_main->lblWeb->isHidden());
        QVERIFY(QFile::exists(web + QStringLiteral("/index.html")));
        shoot(m_main, QStringLiteral("web-strip-ok.png"));

        // Nothing saved meanwhile: the tick starts no publish.
        m_main->SledujUlozenia();
        QVERIFY(!m_main->m_web->pending());
    }

    void failedPublishSaysWhyAndStaysPending()
    {
        const QString web = ProgramFolder + QStringLiteral("web");
        setUp(web);
        QFile blocker(web); // a file where the folder should be
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        TestFolder::insertMatch(m_competition, QStringLiteral("2026-08-30"), m_b, m_a, 0, 0);
        m_main->SledujUlozenia();
        QTRY_COMPARE(m_main->lblWeb->text(), QStringLiteral("Web neaktualizovaný: zápis sa nepodaril"));
        QVERIFY2(m_main->lblWeb->toolTip().contains(QStringLiteral("sa nepodarilo zapísať")),
                 qPrintable(m_main->lblWeb->toolTip()));
        QVERIFY(m_main->m_web->pending());
        shoot(m_main, QStringLiteral("web-strip-failed.png"));
    }

private:
    void setUp(const QString& web)
    {
        WebSettings s;
        s.place = web;
        s.automatic = true;
        s.write(ProgramFolder);
        m_main->m_web->setDelays(10, 100, 3600000);
        // The first tick publishes what a copy may have left unpublished; what is there now is
        // the baseline of the saves that follow.
        m_main->SledujUlozenia();
        QTRY_COMPARE(m_main->lblWeb->text(), QStringLiteral("Web aktualizovaný 14:05"));
        QVERIFY(QDir(web).removeRecursively());
    }
    // Pictures of the windows to look at, when LIGOVKA_SHOTS names a folder.
    static void shoot(QWidget* w, const QString& name)
    {
        const QString folder = qEnvironmentVariable("LIGOVKA_SHOTS");
        if (folder.isEmpty())
            return;
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QVERIFY(w->grab().save(folder + QLatin1Char('/') + name));
    }

    std::unique_ptr<EditorFixture> m_fixture;
    TfMain* m_main = nullptr;
    qint64 m_a = 0, m_b = 0, m_competition = 0;
};

QTEST_MAIN(TestAppWeb)
#include "test_app_web.moc"
