// Start-up, the main window and the scoring settings dialog.
#include "app/UMain.h"
#include "app/UNastavenie.h"
#include "core/store/Installation.h"
#include "core/util/Clock.h"
#include "core/util/Error.h"
#include "core/util/IniFile.h"
#include "publish/UVystupy.h"
#include "tests/common/TestFolder.h"
#include "widgets/Application.h"
#include "widgets/Edits.h"
#include "widgets/MessageBox.h"
#include "widgets/Notice.h"
#include "widgets/Shared.h"
#include "widgets/Udm.h"
#include "widgets/WindowMakeup.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

// The settings file's dialog is the file store's: on a server it shows the server's points
// (test_app_on_server). Makes the next TestFolder a file until the guard goes.
[[nodiscard]] auto onTheFile()
{
    // Read before the variable is cleared, so that the guard knows whether there is a setting to
    // put back. The callers declare the guard ahead of their TestFolder: locals go in reverse
    // order, so the folder is torn down while the store is still the file, and only then does the
    // server setting return.
    const bool server = TestFolder::onServer();
    if (server)
        qunsetenv("LIGOVKA_TEST_STORE");
    // The flag is captured by value because the guard runs after this function has returned, when
    // the local is gone. A caller that drops the returned guard gets the variable back at once,
    // hence the nodiscard.
    return qScopeGuard([server] {
        if (server)
            qputenv("LIGOVKA_TEST_STORE", "server");
    });
}

// Catches the addresses the program asks the desktop to open.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // Kept in the order of the calls. webPages() compares the whole list, so an extra, a missing
    // or a swapped address fails there.
    QList<QUrl> urls;
public Q_SLOTS:
    // QDesktopServices finds this method by the text "open" given to setUrlHandler(), so it has to
    // remain a slot with a single QUrl parameter. A rename here compiles and breaks only at run
    // time.
    void open(const QUrl& url) { urls.append(url); }
};

// A stand-in for a window the menu opens: it counts its showings.
class CountingDialog : public QDialog
{
public:
    int shown = 0;
    // Returns at once without running an event loop. A menu entry's trigger() therefore comes back
    // to the test straight away, with no one there to close a dialog.
    int exec() override
    {
        ++shown;
        return QDialog::Accepted;
    }
};

// A window that ends as "Rozpis" does after "Vytvoriť" and "Áno": another window of its own
// was the active one when it closed.
class FocusTakingDialog : public QDialog
{
public:
    int shown = 0;
    // The inner window is a local, so it is destroyed on the way out while it is the active one.
    // The caller gets control back with no window of its own active, which is the state
    // keyboardComesBackAfterEveryWindow() needs.
    int exec() override
    {
        ++shown;
        QWidget other;
        other.show();
        other.activateWindow();
        // QTRY_VERIFY contains a bare "return;" for the failing case, which does not compile in a
        // function returning int. The lambda returns void and takes that return; a failure is
        // still recorded against the running test, and exec() goes on to its own return.
        [&] { QTRY_VERIFY(other.isActiveWindow()); }();
        return QDialog::Accepted;
    }
};

// Drives the main window and the settings dialog as a user would and checks what they show, store
// and report. Qt Test runs the private slots one after another, with init() before and cleanup()
// after each test or data row, and a slot ending in _data supplies the rows of its namesake. Tests
// of the main window make a TestFolder first, then call startMain() and, in most cases,
// FormShow(), which does the start-up work and returns whether the program may go on. State shared
// between tests lives in globals, which init() and cleanup() put back.
class TestApp : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Set once, before the first test. Questions are answered ahead with setNextAnswer(), and what
    // was said is read afterwards through lastText(), lastCaption() and count().
    void initTestCase() { MessageBox::setNonInteractive(true); }
    void init();
    void cleanup();

    void firstStartCreatesSettings();
    void emptyDatabase();
    void firstCompetitionInNameOrderIsActive();
    void databaseDoesNotOpen_data();
    void databaseDoesNotOpen();
    void settingsFileCannotBeCreated();
    void laterLoadKeepsActiveCompetition();
    void pickShowsNotice();
    void competitionsMenuReloadsList();
    void publishMenuOpensItsWindow();
    void keyboardComesBackAfterEveryWindow();
    void windowsStayOnTheScreen_data();
    void windowsStayOnTheScreen();
    void dateAndTimeTexts_data();
    void dateAndTimeTexts();
    void clockTickSetsOnlyTime();
    void closingQuestion_data();
    void closingQuestion();
    void webPages();
    void guideOpensLocally();
    void errorHandlerAddsFullStop();
    void focusColourComesBack();
    void numberField_data();
    void numberField();
    void enterInMenuBarIsTheMenus();
    void listFailureAtStartUpIsReported();

    void settingsDialogFill_data();
    void settingsDialogFill();
    void settingsDialogOkAndBack();
    void settingsDialogNegativeBecomesZero();
    void settingsDialogWriteFailure();
    void settingsDialogWritesOnlyChanges_data();
    void settingsDialogWritesOnlyChanges();

private:
    void startMain(TestFolder& f);
    // Owned by the test object and deleted in cleanup(), not at the end of a test, so it is
    // cleared even when a failed check leaves the test early. It outlives the TestFolder, which is
    // a local of the test.
    TfMain* m_main = nullptr;
};

// The active competition and the browse mode are globals of the program, so a value left by one
// test would be the starting point of the next. The message count starts again as well; tests
// compare it with exact numbers such as 0 or 2.
void TestApp::init()
{
    ActiveCompetitionId = 0;
    ActiveCompetitionName.clear();
    ActiveTeamCount = 0;
    BrowseMode = BrowseList(-1);
    MessageBox::reset();
}

// Runs after a failed test too. Tests that make no main window leave m_main null, and deleting
// null does nothing. fMain points to the same object, so it is cleared with it, and the moment
// fixed by a test is dropped so that it does not reach the next one.
void TestApp::cleanup()
{
    delete m_main;
    m_main = nullptr;
    fMain = nullptr;
    Clock::setFixed({});
}

// Builds the window without showing it or running its start-up; the test calls FormShow() itself
// and checks the result. The folder is not used inside, but asking for it means a call cannot be
// written before one exists. fMain gets the same pointer, as the program's global for the main
// window.
void TestApp::startMain(TestFolder& f)
{
    Q_UNUSED(f);
    m_main = new TfMain;
    fMain = m_main;
}

void TestApp::firstStartCreatesSettings()
{
    TestFolder f;
    // The check before the start proves that the file read below was made by FormShow() and was
    // not part of the folder.
    QVERIFY(!QFile::exists(f.file(kSettingsFile)));
    startMain(f);
    QVERIFY(m_main->FormShow());
    QFile ini(f.file(kSettingsFile));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    // The whole text is compared, so the order of the keys and the line ends count too. The values
    // are the defaults: 3, 1 and 0 points, and PlusMinus on.
    QCOMPARE(QString::fromUtf8(ini.readAll()), QStringLiteral("[Body]\nW=3\nT=1\nL=0\nPlusMinus=1\n"));
    QCOMPARE(BrowseMode, BrowseList::None);
    QCOMPARE(MessageBox::count(), 0);
}

void TestApp::emptyDatabase()
{
    TestFolder f;
    startMain(f);
    QVERIFY(m_main->FormShow());
    QCOMPARE(m_main->ComboBox1->count(), 0);
    // An empty list has no current entry, which Qt gives as -1; the active id is 0 in that case.
    QCOMPARE(m_main->ComboBox1->currentIndex(), -1);
    QCOMPARE(ActiveCompetitionId, 0);
    QCOMPARE(ActiveCompetitionName, QString());
    QCOMPARE(ActiveTeamCount, 0);
    // The status strip says where the records live: the file, or the user, server and database.
    const QString where = m_main->lblUdaje->text();
    if (TestFolder::onServer()) {
        // The database name ends in a number that the pattern leaves open, while the user and the
        // host have to match exactly. The return below skips the file check, which has no meaning
        // for a server.
        QVERIFY2(QRegularExpression(QStringLiteral("^Údaje na serveri: postgres@localhost/ligovka_[0-9]+$"))
                     .match(where)
                     .hasMatch(),
                 qPrintable(where));
        return;
    }
    const QString prefix = QStringLiteral("Údaje v súbore: ");
    QVERIFY2(where.startsWith(prefix), qPrintable(where));
    // Both paths are resolved first, because a temporary folder may be reached through a symbolic
    // link and the same file would then have two spellings.
    QCOMPARE(QFileInfo(where.mid(prefix.size())).canonicalFilePath(),
             QFileInfo(f.file(kDatabaseFile)).canonicalFilePath());
}

// The three names are inserted out of order on purpose: Dorast, Čierna, Cirkus. Sorted the Slovak
// way they become Cirkus, Čierna, Dorast, so the last one inserted has index 0 and becomes active.
// Sorting by character code would put Č behind D, and the check of entry 1 would find Dorast.
void TestApp::firstCompetitionInNameOrderIsActive()
{
    TestFolder f;
    TestFolder::insertCompetition(QStringLiteral("Dorast"), {});
    TestFolder::exec(QStringLiteral("INSERT INTO SUTAZ (NAZOV, POCET) VALUES (?, 12)"),
                     {QStringLiteral("Čierna liga")});
    const qint64 c = TestFolder::insertCompetition(QStringLiteral("Cirkus liga"), {});
    startMain(f);
    QVERIFY(m_main->FormShow());
    QCOMPARE(m_main->ComboBox1->count(), 3);
    QCOMPARE(m_main->ComboBox1->itemText(1), QStringLiteral("Čierna liga")); // Č after C
    QCOMPARE(m_main->ComboBox1->currentIndex(), 0);
    QCOMPARE(ActiveCompetitionId, int(c));
    QCOMPARE(ActiveCompetitionName, QStringLiteral("Cirkus liga"));
    QVERIFY(!DlgInfo->isVisible()); // no notice for the start-up choice
}

void TestApp::databaseDoesNotOpen_data()
{
    QTest::addColumn<QString>("what");
    // Only whether this is empty matters to the test: empty means one message in all, any text
    // means two, the password's own report followed by the closing one.
    QTest::addColumn<QString>("reported");
    // The cause on the message's second line ("%1" is the database's path); none where the
    // password's own report has said it.
    QTest::addColumn<QString>("cause");
    // The only row that runs for both stores, since the installation file is needed in either
    // case. The rows after the return damage things that only the file store has.
    QTest::newRow("missing settings") << "settings"
                                      << ""
                                      << "";
    // The file's own keys; a server that cannot be reached has its tests beside the cluster.
    if (TestFolder::onServer())
        return;
    QTest::newRow("missing database") << "database"
                                      << ""
                                      << "Súbor %1 neexistuje.";
    QTest::newRow("wrong key text") << "key"
                                    << ""
                                    << "Heslo nesedí alebo je súbor poškodený.";
    // The test writes "abc" as the password. Base64 text comes in groups of four characters, so
    // three without padding cannot be decoded, and the start stops before the database file is
    // tried.
    QTest::newRow("corrupted password") << "base64"
                                        << "Base64: Incorrect string format."
                                        << "";
}

void TestApp::databaseDoesNotOpen()
{
    QFETCH(QString, what);
    QFETCH(QString, reported);
    QFETCH(QString, cause);
    TestFolder f(false, false);
    // The global data module is replaced by a new one, so that no state of an earlier one takes
    // part in the failing start. The test removes it again at the end and sets the pointer to
    // null.
    delete dm;
    dm = new Tdm;
    // The closing slash belongs to the value, as it does not come with the path of the folder.
    ProgramFolder = f.path() + QLatin1Char('/');
    if (what == QLatin1String("database"))
        QFile::remove(f.file(kDatabaseFile));
    else if (what == QLatin1String("settings"))
        QFile::remove(f.file(kInstallFile));
    else if (what == QLatin1String("key"))
        IniFile(f.file(kInstallFile))
            .writeString(QStringLiteral("Databaza"), QStringLiteral("Kluc"), QStringLiteral("Iny"));
    else
        IniFile(f.file(kInstallFile))
            .writeString(QStringLiteral("Databaza"), QStringLiteral("Heslo"), QStringLiteral("abc"));
    startMain(f);
    QVERIFY(!m_main->FormShow());
    // Builds the optional middle line with its own line break. For "database" it is "Súbor <path>
    // neexistuje." and the message has three lines; with an empty cause it is nothing and the
    // message has two. The text for "key" has no placeholder, so arg() leaves it as it is.
    const QString line = cause.isEmpty() ? QString() : cause.arg(f.file(kDatabaseFile)) + QLatin1Char('\n');
    QCOMPARE(MessageBox::lastText(),
             QStringLiteral("Nepodarilo sa pripojiť k datábaze !\n%1Program sa ukončí").arg(line));
    QCOMPARE(MessageBox::count(), reported.isEmpty() ? 1 : 2);
    QVERIFY(!dm->ADOConnection1.connected());
    QVERIFY(!QFile::exists(f.file(kSettingsFile))); // nothing after the failed step ran
    delete dm;
    dm = nullptr;
}

void TestApp::settingsFileCannotBeCreated()
{
    TestFolder f;
    TestFolder::insertCompetition(QStringLiteral("Liga"), {});
    // The settings file's name points into a folder that does not exist, so it cannot be made.
    QVERIFY(QFile::link(f.file(QStringLiteral("chyba/Nastavenie.ini")), f.file(kSettingsFile)));
    // Fixed before the window is built, so the date and time labels have known texts. 5 March 2012
    // was a Monday.
    Clock::setFixed(QDateTime(QDate(2012, 3, 5), QTime(9, 5)));
    startMain(f);
    QVERIFY(m_main->FormShow());
    QCOMPARE(MessageBox::lastCaption(), QStringLiteral("Turnajka"));
    QVERIFY(MessageBox::lastText().contains(kSettingsFile));
    // Start-up went on: the list, the date and the time are there.
    QCOMPARE(m_main->ComboBox1->currentText(), QStringLiteral("Liga"));
    QCOMPARE(m_main->Label2->text(), QStringLiteral("Pondelok   5.Marec 2012"));
    QCOMPARE(m_main->Label3->text(), QStringLiteral("9:05"));
}

void TestApp::laterLoadKeepsActiveCompetition()
{
    TestFolder f;
    const qint64 a = TestFolder::insertCompetition(QStringLiteral("A liga"), {});
    const qint64 b = TestFolder::insertCompetition(QStringLiteral("B liga"), {});
    startMain(f);
    QVERIFY(m_main->FormShow());
    QCOMPARE(ActiveCompetitionId, int(a));
    // Renamed and recounted elsewhere: the list shows the new name, the active values stay.
    TestFolder::exec(QStringLiteral("UPDATE SUTAZ SET NAZOV = 'Z liga', POCET = 8 WHERE ID_SUTAZ = ?"), {a});
    // The list is read again directly, without a menu. The selected entry is found by its id, not
    // by its name: after the rename "Z liga" sorts behind "B liga", and it is still the current
    // one. The active name and the count of 0 do not follow the database, which now says 8.
    m_main->NacitajComboMain();
    QCOMPARE(m_main->ComboBox1->currentText(), QStringLiteral("Z liga"));
    QCOMPARE(ActiveCompetitionName, QStringLiteral("A liga"));
    QCOMPARE(ActiveTeamCount, 0);
    // Deleted: no entry selected, the values of the deleted competition stay.
    TestFolder::exec(QStringLiteral("DELETE FROM SUTAZ WHERE ID_SUTAZ = ?"), {a});
    m_main->NacitajComboMain();
    QCOMPARE(m_main->ComboBox1->count(), 1);
    QCOMPARE(m_main->ComboBox1->currentIndex(), -1);
    QCOMPARE(ActiveCompetitionId, int(a));
    Q_UNUSED(b);
}

void TestApp::pickShowsNotice()
{
    TestFolder f;
    TestFolder::insertCompetition(QStringLiteral("A liga"), {});
    // The three team numbers make the expected count of 3 below. The name holds Ž and a dash,
    // which the notice has to raise or keep correctly.
    const qint64 z = TestFolder::insertCompetition(QStringLiteral("Žilinská liga – muži"), {1, 2, 3});
    startMain(f);
    QVERIFY(m_main->FormShow());
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main));
    m_main->ComboBox1->setFocus();
    // An arrow key on a closed combo box moves to the next entry and counts as the user's choice
    // in Qt, unlike a change of the index from code. That difference is why start-up shows no
    // notice and this does.
    QTest::keyClick(m_main->ComboBox1, Qt::Key_Down); // a pick by the user
    QCOMPARE(ActiveCompetitionId, int(z));
    QCOMPARE(ActiveCompetitionName, QStringLiteral("Žilinská liga – muži"));
    QCOMPARE(ActiveTeamCount, 3);
    QVERIFY(DlgInfo->isVisible());
    // Every letter raised as Slovak raises it, not a to z only.
    const QString text = QStringLiteral("Súťaž ŽILINSKÁ LIGA – MUŽI bola načítaná");
    QCOMPARE(DlgInfo->message(), text);
    // A screen reader meets it as an alert that carries its line (the alert event itself needs
    // a running reader, which the test platform has not).
    QAccessibleInterface* notice = QAccessible::queryAccessibleInterface(DlgInfo);
    QVERIFY(notice);
    QCOMPARE(notice->role(), QAccessible::AlertMessage);
    QCOMPARE(notice->text(QAccessible::Name), text);
    QVERIFY(m_main->ComboBox1->hasFocus()); // the notice takes no focus
    // Keys that reach the notice all the same move on in the list below it.
    QTest::keyClick(DlgInfo, Qt::Key_Up);
    QCOMPARE(m_main->ComboBox1->currentIndex(), 0);
    QCOMPARE(ActiveCompetitionName, QStringLiteral("A liga"));
    // The notice goes away by itself. The macro keeps processing events and ends as soon as the
    // notice is hidden; 4000 ms is only the upper limit.
    QTRY_VERIFY_WITH_TIMEOUT(!DlgInfo->isVisible(), 4000);
}

void TestApp::competitionsMenuReloadsList()
{
    TestFolder f;
    startMain(f);
    QVERIFY(m_main->FormShow());
    CountingDialog browse, table, settings;
    m_main->setWindows(&browse, &table, &settings);
    // Inserted after FormShow(), so the list on screen is out of date and stays at 0 entries until
    // something reloads it. That makes a reload visible in the count.
    TestFolder::insertCompetition(QStringLiteral("Nová liga"), {});
    // Each entry opens the same browse window in a different mode, and the mode has to be set
    // before the window shows. The first element names std::pair and so gives the list its type;
    // the others are built to match it.
    for (auto [action, mode] : {std::pair{m_main->Mu1, 1}, {m_main->Zpasy1, 3}, {m_main->Korekcia1, 4}}) {
        action->trigger();
        QCOMPARE(BrowseMode, BrowseList(mode));
        QCOMPARE(m_main->ComboBox1->count(), 0); // not reloaded
    }
    m_main->abuka1->trigger();
    m_main->Nastavenie2->trigger();
    QCOMPARE(m_main->ComboBox1->count(), 0);
    m_main->Sa1->trigger();
    QCOMPARE(BrowseMode, BrowseList::Competitions);
    // Three showings from the loop and one from Sa1. Only that last one, the list of competitions
    // itself, makes the main window read its list again.
    QCOMPARE(browse.shown, 4);
    QCOMPARE(table.shown, 1);
    QCOMPARE(settings.shown, 1);
    QCOMPARE(m_main->ComboBox1->count(), 1);
    // Nothing was active before, as the database was empty at start-up, so the reload takes the
    // first entry as a start would.
    QCOMPARE(ActiveCompetitionName, QStringLiteral("Nová liga"));
}

void TestApp::publishMenuOpensItsWindow()
{
    TestFolder f;
    startMain(f);
    QVERIFY(m_main->FormShow());
    // The entry is disabled until it has a window to open; setPublishWindow() enables it.
    QVERIFY(!m_main->Vystupy1->isEnabled());
    CountingDialog publish;
    m_main->setPublishWindow(&publish);
    QVERIFY(m_main->Vystupy1->isEnabled());
    QCOMPARE(m_main->Vystupy1->text(), QStringLiteral("  &Výstupy  "));
    const QList<QAction*> entries = m_main->menuBar()->actions();
    // Výstupy, then Údaje, then Nastavenie.
    QCOMPARE(entries.indexOf(m_main->Vystupy1) + 1, entries.indexOf(m_main->Udaje1->menuAction()));
    QCOMPARE(entries.indexOf(m_main->Vystupy1) + 2, entries.indexOf(m_main->Nastavenie2));
    m_main->Vystupy1->trigger();
    QCOMPARE(publish.shown, 1);
}

void TestApp::keyboardComesBackAfterEveryWindow()
{
    TestFolder f;
    TestFolder::insertCompetition(QStringLiteral("Liga"), {});
    startMain(f);
    QVERIFY(m_main->FormShow());
    FocusTakingDialog browse, table, settings, planning, publish;
    m_main->setWindows(&browse, &table, &settings);
    m_main->setPlanningWindow(&planning);
    m_main->setPublishWindow(&publish);
    m_main->show();
    QVERIFY(QTest::qWaitForWindowActive(m_main));
    int opened = 0;
    for (QAction* entry : {m_main->Sa1, m_main->Mu1, m_main->Zpasy1, m_main->Korekcia1, m_main->abuka1,
                           m_main->Rozpis1, m_main->Vystupy1, m_main->Nastavenie2}) {
        entry->trigger();
        // The sum over all five windows grows by exactly one per entry, so an entry that opens
        // nothing, or opens two windows, fails at once.
        QCOMPARE(browse.shown + table.shown + settings.shown + planning.shown + publish.shown, ++opened);
        // Activation arrives through the event loop some time after the call, so this waits for
        // it. The focus widget is tested for null before the next line uses it.
        QTRY_VERIFY2(m_main->isActiveWindow(), qPrintable(entry->text()));
        QVERIFY(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->window(), m_main);
    }
}

void TestApp::windowsStayOnTheScreen_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<bool>("shrinks");
    // 1920 x 1080 at a scale factor of 2, less a panel at the top.
    QTest::newRow("small screen") << QRect(0, 32, 960, 508) << true;
    // Half of 1920 x 1080 is 960 x 540. The row above takes 32 off the top and leaves a height of
    // 508; this one takes 64 off the left and leaves a width of 896.
    QTest::newRow("small screen, panel on the left") << QRect(64, 0, 896, 540) << true;
    QTest::newRow("normal screen") << QRect(0, 0, 1920, 1050) << false;
}

void TestApp::windowsStayOnTheScreen()
{
    QFETCH(QRect, area);
    QFETCH(bool, shrinks);
    TestFolder f;
    // Set before the window is built, so construction, centring and showing work with the same
    // area. The guard passes an empty rectangle at the end; without it later tests would go on
    // with the small screen.
    overrideAvailableArea(area);
    const auto back = qScopeGuard([] { overrideAvailableArea({}); });
    startMain(f);
    // The size as designed, taken before the window is fitted to the screen. On the small areas it
    // has to differ afterwards, and on the normal one it has to be untouched.
    const QSize mainSize = m_main->size();
    centreOnDesktop(m_main);
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main));
    QVERIFY2(area.contains(m_main->frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                    .arg(m_main->frameGeometry().x())
                                                                    .arg(m_main->frameGeometry().y())
                                                                    .arg(m_main->frameGeometry().width())
                                                                    .arg(m_main->frameGeometry().height())));
    QCOMPARE(m_main->size() != mainSize, shrinks);
    // The date strip at the bottom is on the screen.
    const QRect strip(m_main->Panel1->mapToGlobal(QPoint(0, 0)), m_main->Panel1->size());
    QVERIFY(area.contains(strip));

    TfVystupy publish(m_main);
    const QSize publishSize = publish.size();
    publish.show();
    QVERIFY(QTest::qWaitForWindowExposed(&publish));
    QVERIFY(area.contains(publish.frameGeometry()));
    // The frame a window manager draws only after the show (a title bar and borders of up to
    // 48 px) pushes the window down and still leaves its bottom on the screen.
    QVERIFY2(publish.frameGeometry().top() + publish.height() + 48 <= area.bottom() + 1,
             qPrintable(QStringLiteral("%1 + %2").arg(publish.frameGeometry().top()).arg(publish.height())));
    QCOMPARE(publish.size() != publishSize, shrinks);
    for (QPushButton* b : publish.findChildren<QPushButton*>()) {
        // A hidden button may lie anywhere, as nobody can reach it; only the visible ones have to
        // be on the screen.
        if (!b->isVisible())
            continue;
        const QRect r(b->mapToGlobal(QPoint(0, 0)), b->size());
        QVERIFY2(area.contains(r), qPrintable(b->text()));
    }
    // LIGOVKA_SCREENSHOTS=docs: the small screen as a user sees it, for the README.
    if (const QString docs = qEnvironmentVariable("LIGOVKA_SCREENSHOTS");
        !docs.isEmpty() && shrinks && area.top() > 0) {
        // Only the first row gets here, the one with a panel at the top. QRect::right() and
        // bottom() give the last pixel inside, 959 and 539, so adding one makes an image of 960 x
        // 540 that includes the panel's strip. The publishing window is painted after the main one
        // because it lies over it.
        QImage screen(area.right() + 1, area.bottom() + 1, QImage::Format_RGB32);
        screen.fill(QColor(58, 110, 165));
        QPainter painter(&screen);
        painter.fillRect(QRect(0, 0, screen.width(), area.top()), QColor(40, 40, 40));
        painter.drawPixmap(m_main->geometry().topLeft(), m_main->grab());
        painter.drawPixmap(publish.geometry().topLeft(), publish.grab());
        painter.end();
        QVERIFY(screen.save(docs + QStringLiteral("/maly-displej.png")));
    }
}

void TestApp::dateAndTimeTexts_data()
{
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::newRow("9:05") << QDateTime(QDate(2012, 3, 5), QTime(9, 5)) << "Pondelok   5.Marec 2012"
                          << "9:05";
    QTest::newRow("14:30") << QDateTime(QDate(2026, 12, 17), QTime(14, 30)) << "Štvrtok   17.December 2026"
                           << "14:30";
    // The hour is written without a leading zero and the minutes with one, so midnight is "0:00".
    // The date has three spaces after the weekday and none after the day's full stop.
    QTest::newRow("midnight") << QDateTime(QDate(2027, 1, 3), QTime(0, 0)) << "Nedeľa   3.Január 2027"
                              << "0:00";
}

void TestApp::dateAndTimeTexts()
{
    QFETCH(QDateTime, moment);
    QFETCH(QString, date);
    QFETCH(QString, time);
    // Both functions are static and work from the moment passed in, so this test needs neither a
    // folder nor a window.
    QCOMPARE(TfMain::DateText(moment), date);
    QCOMPARE(TfMain::TimeText(moment), time);
}

void TestApp::clockTickSetsOnlyTime()
{
    TestFolder f;
    Clock::setFixed(QDateTime(QDate(2012, 3, 5), QTime(23, 59)));
    startMain(f);
    QVERIFY(m_main->FormShow());
    QCOMPARE(m_main->Label2->text(), QStringLiteral("Pondelok   5.Marec 2012"));
    QCOMPARE(m_main->Timer1.interval(), 5000);
    QVERIFY(m_main->Timer1.isActive());
    Clock::setFixed(QDateTime(QDate(2012, 3, 6), QTime(0, 0)));
    // The timer's handler is called directly, which saves waiting the 5 seconds. The clock has
    // passed from 23:59 to 0:00 of the next day, so a handler that set the date as well would show
    // 6 March.
    m_main->Timer1Timer();
    QCOMPARE(m_main->Label3->text(), QStringLiteral("0:00"));
    QCOMPARE(m_main->Label2->text(), QStringLiteral("Pondelok   5.Marec 2012")); // set once at start-up
}

void TestApp::closingQuestion_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("yes") << int(MessageBox::Yes);
    QTest::newRow("no") << int(MessageBox::No);
}

void TestApp::closingQuestion()
{
    QFETCH(int, answer);
    TestFolder f;
    startMain(f);
    QVERIFY(m_main->FormShow());
    m_main->show();
    // The answer has to be ready before the trigger, because the question is asked and answered
    // inside it.
    MessageBox::setNextAnswer(MessageBox::Answer(answer));
    m_main->Koniec1->trigger();
    QCOMPARE(MessageBox::lastText(), QStringLiteral("Skutočne si želáte ukončiť prácu s programom ?"));
    const bool yes = answer == MessageBox::Yes;
    QCOMPARE(m_main->isVisible(), !yes);
    // "Yes" closes the window and the database connection together; "No" leaves both as they were.
    QCOMPARE(dm->ADOConnection1.connected(), !yes);
    // The window's own close box asks the same.
    if (!yes) {
        // Makes sense only after "No", as the window is closed otherwise. The second question
        // brings the count to 2, one from the menu and one from the close box.
        MessageBox::setNextAnswer(MessageBox::No);
        QVERIFY(!m_main->close());
        QCOMPARE(MessageBox::count(), 2);
    }
}

void TestApp::webPages()
{
    TestFolder f;
    IniFile(f.file(kInstallFile))
        .writeString(QStringLiteral("Web"), QStringLiteral("Autor"), QStringLiteral("https://liga.example"));
    startMain(f);
    QVERIFY(m_main->FormShow());
    QCOMPARE(m_main->TransBtn1->text(), QStringLiteral("vytvoril:   liga.example"));
    UrlCatcher catcher;
    // From here on https addresses go to the catcher and no browser starts. The handler is taken
    // off again before the catcher, a local, is destroyed.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    m_main->openGuide(f.path()); // no guide there: the manual web page
    m_main->TransBtn1Click();
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QCOMPARE(catcher.urls, (QList<QUrl>{QUrl(QStringLiteral("https://liga.example/ligovka")),
                                        QUrl(QStringLiteral("https://liga.example"))}));
    // A setting that is no web address is never handed to the desktop.
    delete m_main;
    // Changed while no main window exists; the new window below starts with this setting. The
    // click then ends in an AppError and opens nothing.
    IniFile(f.file(kInstallFile))
        .writeString(QStringLiteral("Web"), QStringLiteral("Autor"), QStringLiteral("file:///bin/sh"));
    m_main = new TfMain;
    QVERIFY(m_main->FormShow());
    QVERIFY_THROWS_EXCEPTION(AppError, m_main->TransBtn1Click());
}

void TestApp::guideOpensLocally()
{
    TestFolder f;
    startMain(f);
    QVERIFY(m_main->FormShow());
    // A portable folder has it beside the program, a package under share/doc.
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("portable/prirucka")));
    // The installed layout: from usr/bin the guide is found one level up, under
    // share/doc/ligovka/prirucka. The portable layout has it in prirucka right beside the program.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("usr/bin")));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("usr/share/doc/ligovka/prirucka")));
    for (const char* file : {"portable/prirucka/index.html", "usr/share/doc/ligovka/prirucka/index.html"}) {
        QFile guide(dir.filePath(QLatin1String(file)));
        QVERIFY(guide.open(QIODevice::WriteOnly));
        guide.write("<html lang=\"sk\"></html>");
    }
    const QString portable =
        QFileInfo(dir.filePath(QStringLiteral("portable/prirucka/index.html"))).canonicalFilePath();
    const QString installed =
        QFileInfo(dir.filePath(QStringLiteral("usr/share/doc/ligovka/prirucka/index.html")))
            .canonicalFilePath();
    QCOMPARE(TfMain::GuideFile(dir.filePath(QStringLiteral("portable"))), portable);
    QCOMPARE(TfMain::GuideFile(dir.filePath(QStringLiteral("usr/bin"))), installed);
    // The root of the temporary folder has neither layout around it, so the result is empty.
    // openGuide() falls back to the web page in that case, as webPages() shows.
    QCOMPARE(TfMain::GuideFile(dir.path()), QString());

    QList<QUrl> opened;
    // The opener is static and would outlast this test, while the one set below holds a reference
    // to the local list. The guard is declared after the list and so runs before the list is
    // destroyed.
    const auto back = qScopeGuard([] { TfMain::setUrlOpener({}); });
    TfMain::setUrlOpener([&](const QUrl& u) {
        opened.append(u);
        // True stands for a browser that started, so no message follows. The opener set further
        // down returns false and brings the message with the path.
        return true;
    });
    m_main->openGuide(dir.filePath(QStringLiteral("usr/bin")));
    QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(installed)});
    QCOMPARE(MessageBox::count(), 0);
    // No browser to start it: the user is told where the guide is.
    TfMain::setUrlOpener([](const QUrl&) { return false; });
    m_main->openGuide(dir.filePath(QStringLiteral("portable")));
    QCOMPARE(MessageBox::lastText(),
             QStringLiteral("Príručku sa nepodarilo otvoriť v prehliadači. Nájdete ju v súbore\n") +
                 portable);
    QCOMPARE(MessageBox::lastCaption(), QStringLiteral("Manuál"));

    // The guide that ships: Slovak, and every part of a season in it.
    QFile shipped(QStringLiteral(LIGOVKA_GUIDE));
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(shipped.readAll());
    QVERIFY(html.contains(QStringLiteral("<html lang=\"sk\">")));
    for (const char* part :
         {"Inštalácia", "Prvé spustenie", "Rozpis zápasov", "Výstupy", "Súbory a zálohy", "ligovka-admin"})
        QVERIFY2(html.contains(QString::fromUtf8(part)), part);
    if (const QString docs = qEnvironmentVariable("LIGOVKA_SCREENSHOTS"); !docs.isEmpty()) {
        QTextBrowser view;
        view.resize(760, 900);
        view.setHtml(html);
        QVERIFY(view.grab().save(docs + QStringLiteral("/prirucka.png")));
    }
}

void TestApp::errorHandlerAddsFullStop()
{
    reportError(QStringLiteral("Chyba databázy: disk I/O error"));
    QCOMPARE(MessageBox::lastText(), QStringLiteral("Chyba databázy: disk I/O error."));
    QCOMPARE(MessageBox::lastCaption(), QStringLiteral("Turnajka"));
    // A text that already ends in a full stop gets no second one.
    reportError(QStringLiteral("Hotovo."));
    QCOMPARE(MessageBox::lastText(), QStringLiteral("Hotovo."));
}

void TestApp::focusColourComesBack()
{
    QWidget w;
    auto* edit = new TAdpEdit(&w);
    const QColor normal = edit->palette().color(QPalette::Base);
    setFocusColour(edit, true);
    // The second call meets a field that already has the focus colour. If it stored the present
    // colour as the one to return to, the field would stay coloured after losing focus.
    setFocusColour(edit, true); // told twice while a window opens
    QCOMPARE(edit->palette().color(QPalette::Base), kFocusColour);
    setFocusColour(edit, false);
    QCOMPARE(edit->palette().color(QPalette::Base), normal);
}

void TestApp::numberField_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("thousands");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<qint64>("value");
    QTest::newRow("ten") << "10" << false << "10" << qint64(10);
    QTest::newRow("hundred") << "100" << false << "100" << qint64(100);
    QTest::newRow("zero") << "0" << false << "0" << qint64(0);
    // Keys are judged one at a time: 2 is taken, x and A are dropped, 5 is taken, which leaves 25.
    QTest::newRow("letters refused") << "2xA5" << false << "25" << qint64(25);
    // The field holds three characters unless told otherwise, so the first three stay and the rest
    // of the typing has no effect.
    QTest::newRow("too long") << "12345" << false << "123" << qint64(123);
    QTest::newRow("empty") << "" << false << "" << qint64(0);
    // A lone minus is a valid start of a number and stays as text, but counts as 0. In the next
    // row "-7" is a whole number below the range, and leaving the field turns it into 0.
    QTest::newRow("minus alone") << "-" << false << "-" << qint64(0);
    QTest::newRow("below range") << "-7" << false << "0" << qint64(0);
    QTest::newRow("grouped") << "120000" << true << "120 000" << qint64(120000);
    QTest::newRow("grouped negative") << "-1234567" << true << "-1 234 567" << qint64(-1234567);
}

void TestApp::numberField()
{
    QFETCH(QString, typed);
    QFETCH(bool, thousands);
    QFETCH(QString, shown);
    QFETCH(qint64, value);
    QWidget w;
    auto* edit = new TNumEdit(&w);
    auto* next = new QLineEdit(&w);
    // Without the sign allowed, the rows that begin with a minus could not be typed at all, and
    // the limit at 0 would go untested.
    edit->setAcceptSign(true);
    if (thousands) {
        // Grouping adds characters to the text: the longest value in the range, -999 999 999,
        // takes 12, well beyond the usual three.
        edit->setMaxLength(15);
        edit->setRange(-999999999, 999999999);
        edit->setThousands(true);
    }
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, typed);
    next->setFocus(); // leaving the field applies its rules
    QTRY_VERIFY(next->hasFocus());
    QCOMPARE(edit->text(), shown);
    QCOMPARE(edit->value(), value);
    edit->setValue(5000); // a value from outside is kept within the range too
    // The usual range ends at 999, so 5000 becomes 999. With the wider range set above it stays
    // 5000.
    QCOMPARE(edit->value(), thousands ? 5000 : 999);
}

void TestApp::enterInMenuBarIsTheMenus()
{
    TestFolder f;
    startMain(f);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // The filter is called directly with a made-up key press. False lets the event go on to the
    // menu bar, which opens or picks with Enter; true means the filter has used it up to move to
    // the next field.
    QVERIFY(!m_main->JvEnterAsTab1->eventFilter(m_main->menuBar(), &enter));
    QVERIFY(m_main->JvEnterAsTab1->eventFilter(m_main->ComboBox1, &enter)); // a field moves on
}

void TestApp::listFailureAtStartUpIsReported()
{
    TestFolder f;
    // A count that is no number; the server's column takes one only as text.
    if (TestFolder::onServer())
        TestFolder::exec(QStringLiteral("ALTER TABLE SUTAZ ALTER COLUMN POCET TYPE TEXT"));
    TestFolder::exec(QStringLiteral("INSERT INTO SUTAZ (NAZOV, POCET) VALUES ('Liga', 'desat')"));
    Clock::setFixed(QDateTime(QDate(2012, 3, 5), QTime(9, 5)));
    startMain(f);
    // True although the list could not be read: this failure is reported and start-up continues,
    // unlike a database that does not open. The date and the browse mode below show that the
    // remaining steps ran.
    QVERIFY(m_main->FormShow());
    QCOMPARE(MessageBox::lastCaption(), QStringLiteral("Turnajka"));
    QCOMPARE(m_main->Label2->text(), QStringLiteral("Pondelok   5.Marec 2012"));
    QCOMPARE(BrowseMode, BrowseList::None);
}

void TestApp::settingsDialogFill_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QList<qint64>>("values");
    QTest::addColumn<bool>("plusMinus");
    // A null string, unlike an empty one, tells the test to create no file at all, so the dialog
    // shows the defaults.
    QTest::newRow("no file") << QString() << QList<qint64>{3, 1, 0} << true;
    // A missing key gets its default alone: T becomes 1, while W and L come from the file. The
    // last row shows that PlusMinus counts as on for 2 as well as for 1.
    QTest::newRow("no T") << "[Body]\nW=2\nL=1\nPlusMinus=0\n" << QList<qint64>{2, 1, 1} << false;
    QTest::newRow("PlusMinus 2") << "[Body]\nW=3\nT=1\nL=0\nPlusMinus=2\n" << QList<qint64>{3, 1, 0} << true;
}

void TestApp::settingsDialogFill()
{
    QFETCH(QString, content);
    QFETCH(QList<qint64>, values);
    QFETCH(bool, plusMinus);
    const auto back = onTheFile();
    TestFolder f;
    if (!content.isNull()) {
        // Declared inside the block, so the file is closed and its text written out before the
        // dialog reads it.
        QFile ini(f.file(kSettingsFile));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(content.toUtf8());
    }
    TfNastavenie d;
    // Fills the fields without the dialog being shown; the other dialog tests reach the same
    // through show().
    d.FormShow();
    QCOMPARE((QList<qint64>{d.PB1->value(), d.PB2->value(), d.PB3->value()}), values);
    QCOMPARE(d.CheckBox1->isChecked(), plusMinus);
}

void TestApp::settingsDialogOkAndBack()
{
    const auto back = onTheFile();
    TestFolder f;
    TfNastavenie d;
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QVERIFY(d.PB1->hasFocus());
    d.PB1->clear();
    QTest::keyClicks(d.PB1, QStringLiteral("2x5")); // letters are refused
    QCOMPARE(d.PB1->text(), QStringLiteral("25"));
    d.PB2->setText(QStringLiteral("0"));
    d.CheckBox1->setChecked(false);
    QTest::mouseClick(d.BitBtn2, Qt::LeftButton); // Späť
    QVERIFY(!d.isVisible());
    QVERIFY(!QFile::exists(f.file(kSettingsFile)));

    // Showing the dialog fills it again each time. There is still no file, so the defaults come
    // back: 3 points and the box ticked.
    d.show(); // the file's values again, not the typed ones
    QCOMPARE(d.PB1->value(), 3);
    QVERIFY(d.CheckBox1->isChecked());
    d.PB1->setText(QStringLiteral("100"));
    d.PB3->setText(QStringLiteral("10"));
    d.CheckBox1->setChecked(false);
    QTest::keyClick(d.PB3, Qt::Key_Return); // OK is the default button
    QVERIFY(!d.isVisible());
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QFile ini(f.file(kSettingsFile));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    // T was left as shown, so the missing file did not get it either.
    QCOMPARE(QString::fromUtf8(ini.readAll()), QStringLiteral("[Body]\nW=100\nL=10\nPlusMinus=0\n"));
}

void TestApp::settingsDialogNegativeBecomesZero()
{
    const auto back = onTheFile();
    TestFolder f;
    TfNastavenie d;
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    d.PB2->setFocus();
    d.PB2->clear();
    QTest::keyClicks(d.PB2, QStringLiteral("-5"));
    QCOMPARE(d.PB2->text(), QStringLiteral("-5"));
    // The range is applied on leaving the field, not while typing, so "-5" stands until the Tab
    // key and then becomes 0. The length, in contrast, is limited during typing, as 1234 shows.
    QTest::keyClick(d.PB2, Qt::Key_Tab);
    QCOMPARE(d.PB2->value(), 0);
    d.PB1->setFocus();
    d.PB1->clear();
    QTest::keyClicks(d.PB1, QStringLiteral("1234"));
    QCOMPARE(d.PB1->text(), QStringLiteral("123"));
}

void TestApp::settingsDialogWriteFailure()
{
    const auto back = onTheFile();
    TestFolder f;
    // A folder with the name of the settings file makes writing fail for any user, even one whom
    // file permissions would not stop.
    QVERIFY(QDir().mkdir(f.file(kSettingsFile)));
    TfNastavenie d;
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    // OK writes only what was changed, so without an edit there might be nothing to write and
    // nothing to fail.
    d.PB1->setText(QStringLiteral("4"));
    // Called directly and not by a click, because Qt does not support exceptions passing through
    // its event handling, and the macro has to catch this one.
    QVERIFY_THROWS_EXCEPTION(AppError, d.BitBtn1Click());
    QVERIFY(d.isVisible()); // stays open for another try
}

void TestApp::settingsDialogWritesOnlyChanges_data()
{
    QTest::addColumn<QString>("edit"); // the field the user changes, with its new text
    QTest::addColumn<QString>("written");
    // W and L lie outside what the fields can hold: 1000 is shown as 999 and -1 as 0. Writing back
    // what is shown would change both, so each row checks that the values the user did not touch
    // keep their old text.
    const QString before = QStringLiteral("[Body]\nW=1000\nT=1\nL=-1\nPlusMinus=1\n");
    QTest::newRow("OK alone") << "" << before;
    QTest::newRow("+/- only") << "CheckBox1"
                              << "[Body]\nW=1000\nT=1\nL=-1\nPlusMinus=0\n";
    QTest::newRow("draw only") << "PB2=2"
                               << "[Body]\nW=1000\nT=2\nL=-1\nPlusMinus=1\n";
    QTest::newRow("win edited") << "PB1=5"
                                << "[Body]\nW=5\nT=1\nL=-1\nPlusMinus=1\n";
    QTest::newRow("loss edited") << "PB3=1"
                                 << "[Body]\nW=1000\nT=1\nL=1\nPlusMinus=1\n";
    // Typed back to what the dialog showed: not the user's value, the file keeps its own.
    QTest::newRow("win typed as shown") << "PB1=999" << before;
}

void TestApp::settingsDialogWritesOnlyChanges()
{
    QFETCH(QString, edit);
    QFETCH(QString, written);
    const auto back = onTheFile();
    TestFolder f;
    {
        // The extra block closes the file, and so writes it out, before the dialog opens it.
        QFile ini(f.file(kSettingsFile));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Body]\nW=1000\nT=1\nL=-1\nPlusMinus=1\n");
    }
    TfNastavenie d;
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QCOMPARE((QList<qint64>{d.PB1->value(), d.PB2->value(), d.PB3->value()}), (QList<qint64>{999, 1, 0}));
    if (edit == QLatin1String("CheckBox1")) {
        QTest::mouseClick(d.CheckBox1, Qt::LeftButton);
    } else if (!edit.isEmpty()) {
        // The row's text is split at the equals sign: "PB2=2" gives the field PB2 and the new text
        // 2. The field is looked up by its Qt object name, so that name has to match the member's.
        auto* field = d.findChild<TNumEdit*>(edit.section(QLatin1Char('='), 0, 0));
        QVERIFY(field);
        field->setFocus();
        field->clear();
        QTest::keyClicks(field, edit.section(QLatin1Char('='), 1));
    }
    QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
    QVERIFY(!d.isVisible());
    QFile ini(f.file(kSettingsFile));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(ini.readAll()), written);
}

// Supplies main() with a QApplication, which the widgets need. The include after it brings in the
// moc output for the Q_OBJECT classes declared in a source file; without it their slots and
// signals would not link.
QTEST_MAIN(TestApp)
#include "test_app.moc"
