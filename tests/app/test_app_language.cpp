// No English word in a Slovak program: every window and dialog, its menus, the context menus
// of its fields and the calendar of its date field, and the message boxes with their buttons.
#include "app/UMain.h"
#include "app/UNastavenie.h"
#include "app/UNovaDatabaza.h"
#include "app/UPrihlasenie.h"
#include "app/UUdaje.h"
#include "core/records/MatchImport.h"
#include "core/store/Backup.h"
#include "core/util/Clock.h"
#include "planning/URozpis.h"
#include "publish/UVystupy.h"
#include "records/UBrowse.h"
#include "records/UHistoria.h"
#include "records/UHladaj.h"
#include "records/UOprKorekcia.h"
#include "records/UPriOprMuzstvo.h"
#include "records/UPriOprSutaz.h"
#include "records/UPriOprZapas.h"
#include "table/UExport.h"
#include "table/UTabulka.h"
#include "tests/common/EditorFixture.h"
#include "tests/common/EnglishWords.h"
#include "tests/common/ModalDialog.h"
#include "widgets/Application.h"
#include "widgets/MessageBox.h"
#include "widgets/Notice.h"
#include "widgets/Shared.h"
#include "widgets/SlovakTexts.h"
#include "widgets/Udm.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include <functional>

namespace {

// Ids of the rows that init() inserts for each test. The openers in windows() use them to open an
// editor, a history or a competition on a record that exists. Zero means nothing was inserted, and
// editor() would take it as adding.
struct Records
{
    qint64 competition = 0;
    qint64 match = 0;
    qint64 team = 0;
};

// Shows the browse list of a mode with the column of `field` selected.
TBrowseGrid* browse(QWidget* owner, int mode, const QString& field = {})
{
    // The mode is a global and is set before the grid is built, so the constructor can already
    // read it. cleanup() puts it back to -1.
    BrowseMode = BrowseList(mode);
    auto* grid = new TBrowseGrid(owner);
    // BrowseGrid does not own the grid; `owner` does. The pointer dangles once the owner goes, so
    // cleanup() clears it.
    BrowseGrid = grid;
    grid->show();
    // The column number comes from dm->Work1 but is used on the grid's model, so both must have
    // their columns in the same order. An empty field leaves the selection as it is.
    if (!field.isEmpty())
        grid->DBGrid1->setCurrentIndex(grid->DBGrid1->model()->index(0, dm->Work1.fieldIndex(field)));
    return grid;
}

// Opens the search dialog over a list with a column already selected. The rows pass a name, a
// number and a date column. The dialog is what is returned, so the list beneath is not walked
// here; it has a row of its own.
QWidget* search(QWidget* owner, int mode, const QString& field)
{
    browse(owner, mode, field);
    auto* s = new TfHladaj(owner);
    fHladaj = s;
    s->show();
    return s;
}

// Opens an editor on the list of its mode, on the record `key` (0: adding).
template <class Editor> QWidget* editor(QWidget* owner, const QString& list, const char* keyField, qint64 key)
{
    // The two globals and the open list are in place before the editor is built, so its
    // constructor can use them. Every row passes an id from init(), so the editors are walked
    // while editing a record, not while adding one.
    IsNewRecord = key == 0;
    CurrentRecordId = QString::number(key);
    EditorFixture::openList(list, QString::fromLatin1(keyField), key);
    auto* e = new Editor(owner);
    e->show();
    return e;
}

// One row per window: a name and how to open it, shown, over the test's records. A window
// belongs to `owner`, which goes when the row is done.
using Opener = std::function<QWidget*(QWidget* owner, const Records& r)>;
// The list is built once and never changes, so an index stored by windowsShowNoEnglish_data()
// still means the same window when the test runs. The openers capture nothing: the owner and the
// ids come in as arguments, fresh for each row.
const QList<std::pair<const char*, Opener>>& windows()
{
    static const QList<std::pair<const char*, Opener>> list = {
        {"main window",
         [](QWidget* owner, const Records&) {
             auto* w = new TfMain(owner);
             // Makes the window top-level in spite of its parent. `owner` is never shown, and a
             // plain child of a hidden widget is not visible, which would fail the isVisible()
             // check of the test.
             w->setWindowFlag(Qt::Window);
             // Set before FormShow(), so whatever that call reaches already finds the main window
             // in the global.
             fMain = w;
             w->FormShow();
             w->show();
             return w;
         }},
        {"teams list", [](QWidget* o, const Records&) { return browse(o, 1); }},
        {"competitions list", [](QWidget* o, const Records&) { return browse(o, 2); }},
        {"matches list", [](QWidget* o, const Records&) { return browse(o, 3); }},
        {"deductions list", [](QWidget* o, const Records&) { return browse(o, 4); }},
        {"search for a name",
         [](QWidget* o, const Records&) { return search(o, 1, QStringLiteral("NAZOV")); }},
        {"search for a number",
         [](QWidget* o, const Records&) { return search(o, 2, QStringLiteral("POCET")); }},
        {"search for a date",
         [](QWidget* o, const Records&) { return search(o, 3, QStringLiteral("DATUM")); }},
        {"team editor",
         [](QWidget* o, const Records& r) {
             return editor<TfPriOprMuzstvo>(o, teamsList(), "ID_MUZSTVO", r.team);
         }},
        {"competition editor",
         [](QWidget* o, const Records& r) {
             return editor<TfPriOprSutaz>(o, competitionsList(), "ID_SUTAZ", r.competition);
         }},
        {"match editor",
         [](QWidget* o, const Records& r) {
             return editor<TfPriOprZapas>(o, matchesList(r.competition), "ID", r.match);
         }},
        {"deduction editor",
         [](QWidget* o, const Records& r) {
             // A deduction is looked up by its team within one competition: the list is made for
             // r.competition and the key is ID_MUZSTVO.
             return editor<TfKorekcia>(o, correctionsList(r.competition), "ID_MUZSTVO", r.team);
         }},
        {"history of a match",
         [](QWidget* o, const Records& r) {
             auto* w = new TfHistoria(QStringLiteral("VYSLEDKY"), r.match, QStringLiteral("Zápas"), o);
             w->show();
             return w;
         }},
        {"league table",
         [](QWidget* o, const Records&) {
             auto* t = new TfTabulka(o);
             t->show();
             return t;
         }},
        {"export",
         [](QWidget* o, const Records&) {
             auto* e = new TfExport(o);
             e->setLines({QStringLiteral("<table>"), QStringLiteral("</table>")});
             e->show();
             return e;
         }},
        {"settings",
         [](QWidget* o, const Records&) {
             auto* s = new TfNastavenie(o);
             s->show();
             return s;
         }},
        {"first start",
         [](QWidget* o, const Records&) {
             auto* w = new TfNovaDatabaza(QStringLiteral("/home/jana/.local/share/Ligovka"), o);
             w->show();
             return w;
         }},
        {"fixture list",
         [](QWidget* o, const Records& r) {
             // The constructor takes no competition, so it is chosen through this global.
             ActiveCompetitionId = int(r.competition);
             auto* w = new TfRozpis(o);
             w->show();
             return w;
         }},
        {"publishing",
         [](QWidget* o, const Records& r) {
             ActiveCompetitionId = int(r.competition);
             auto* w = new TfVystupy(o);
             w->show();
             // The day's results: the one choice that enables the date field.
             w->CB1->setCurrentIndex(w->CB1->findText(QStringLiteral("Výsledky dňa")));
             return w;
         }},
        {"publishing a chart",
         [](QWidget* o, const Records& r) {
             ActiveCompetitionId = int(r.competition);
             auto* w = new TfVystupy(o);
             w->show();
             // A chart: the one choice that enables the picture's size fields.
             const int chart = w->CB1->findText(QStringLiteral("Graf poradia po kolách"));
             w->CB1->setCurrentIndex(chart);
             // findText() gives -1 when the choice is not in the list. The null then fails the
             // test, so a renamed choice cannot lead to a walk with the size fields still
             // disabled. The window itself still belongs to `o`.
             return chart >= 0 ? w : nullptr;
         }},
        {"restore from a backup",
         [](QWidget* o, const Records&) {
             // Makes a copy first, so that the restore window has one to offer.
             automaticBackup(dm->ADOConnection1, ProgramFolder);
             auto* w = new TfObnova(o);
             w->show();
             return w;
         }},
        {"password change",
         [](QWidget* o, const Records&) {
             auto* w = new TfHeslo(TfHeslo::Zmena, o);
             w->show();
             return w;
         }},
        {"password of a backup",
         [](QWidget* o, const Records&) {
             auto* w = new TfHeslo(TfHeslo::Zaloha, o);
             w->show();
             return w;
         }},
        {"password of a copy from the server",
         [](QWidget* o, const Records&) {
             auto* w = new TfHeslo(TfHeslo::NovaKopia, o);
             w->show();
             return w;
         }},
        {"server login, asked again",
         [](QWidget* o, const Records&) {
             auto* w =
                 new TfPrihlasenie(QStringLiteral("server.zvaz.sk"),
                                   QStringLiteral("Meno alebo heslo nesedí."), QStringLiteral("sekretar"), o);
             w->show();
             return w;
         }},
        {"import preview",
         [](QWidget* o, const Records& r) {
             // Both lines hold something awkward: Pezinok is not among the teams of init(), which
             // are Čierna Voda and Senec, and the second line has Senec playing itself.
             const QByteArray csv = "Dátum;Domáci;Hostia;Góly domácich;Góly hostí\n"
                                    "30.8.2026;Senec;Pezinok;1;0\n"
                                    "31.8.2026;Senec;Senec;1;0\n";
             auto* w = new TfImport(planImport(dm->ADOConnection1, int(r.competition), csv),
                                    QStringLiteral("jar.csv"), o);
             w->show();
             return w;
         }},
        {"data export",
         [](QWidget* o, const Records&) {
             auto* w = new TfExportUdajov(o);
             w->show();
             return w;
         }},
    };
    return list;
}

} // namespace

// Qt Test runs the slots in the order they are declared, and two of them depend on it:
// everyKindOfFieldWasWalked() reads what the walk has gathered, and programInstallsItsTexts()
// leaves its translators installed, so it has to come after the walk.
class TestAppLanguage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    // init() and cleanup() run around each data row, not just each function, so every window opens
    // over newly inserted records.
    void init();
    void cleanup();

    void windowsShowNoEnglish_data();
    void windowsShowNoEnglish();
    void everyKindOfFieldWasWalked();
    void messageBoxButtons_data();
    void messageBoxButtons();
    void wordsAreFound_data();
    void wordsAreFound();
    void programInstallsItsTexts();

private:
    // Created first and released last, so that the records and windows of a test live within its
    // lifetime.
    std::unique_ptr<EditorFixture> m_fixture;
    // Hidden parent of the opened windows; deleting it deletes them, also when a check has failed
    // halfway.
    std::unique_ptr<QWidget> m_owner;
    Records m_records;
    // Grows over all rows of the walk; neither init() nor cleanup() clears it.
    QSet<QString> m_kinds; // kinds of field whose context menu was read
};

// The walk runs with the program's own texts only, without Qt's Slovak catalogue: what the
// windows show must not depend on whether a system has that catalogue installed.
void TestAppLanguage::initTestCase()
{
    // installTranslator() takes no ownership; the parent qApp keeps the translator alive for the
    // whole run.
    QCoreApplication::installTranslator(new TSlovakTexts(qApp));
}

void TestAppLanguage::init()
{
    m_fixture = std::make_unique<EditorFixture>();
    m_owner = std::make_unique<QWidget>();
    // A fixed day keeps the shown dates the same on every run. The match below, on 23 August, is
    // then a week old.
    Clock::setFixed(QDateTime(QDate(2026, 8, 30), QTime(10, 0)));
    const qint64 a = TestFolder::insertTeam(QStringLiteral("Čierna Voda"));
    const qint64 b = TestFolder::insertTeam(QStringLiteral("Senec"));
    m_records.team = a;
    m_records.competition = TestFolder::insertCompetition(QStringLiteral("Okresná liga"), {a, b});
    m_records.match =
        TestFolder::insertMatch(m_records.competition, QStringLiteral("2026-08-23"), a, b, 2, 1);
    // The active competition is global state; the name and the count of 2 have to agree with the
    // competition just inserted.
    ActiveCompetitionId = int(m_records.competition);
    ActiveCompetitionName = QStringLiteral("Okresná liga");
    ActiveTeamCount = 2;
}

void TestAppLanguage::cleanup()
{
    // The windows go first, while the globals and the fixture still exist for their destructors.
    // Only then are the pointers to them cleared.
    m_owner.reset();
    BrowseGrid = nullptr;
    fHladaj = nullptr;
    fMain = nullptr;
    // No list has this mode; windows() uses 1 to 4.
    BrowseMode = BrowseList(-1);
    Clock::setFixed({});
    m_fixture.reset();
}

void TestAppLanguage::windowsShowNoEnglish_data()
{
    QTest::addColumn<int>("row");
    for (int i = 0; i < windows().size(); ++i) {
        // The list of the file's automatic copies has no place on a server: "Údaje" disables it.
        if (TestFolder::onServer() && qstrcmp(windows().at(i).first, "restore from a backup") == 0)
            continue;
        // The row carries its index in windows(), so a skipped entry does not shift the ones after
        // it.
        QTest::newRow(windows().at(i).first) << i;
    }
}

void TestAppLanguage::windowsShowNoEnglish()
{
    QFETCH(int, row);
    QWidget* window = windows().at(row).second(m_owner.get(), m_records);
    QVERIFY(window && window->isVisible());
    // Finds are collected from the window and all its menus and checked at the end, so one failure
    // lists every word, one per line.
    QStringList hits = EnglishWords::onWindow(window);
    for (QWidget* field : EnglishWords::fieldsWithContextMenu(window)) {
        // A menu that never opened would give no words and look like a pass, so the opening is
        // checked separately.
        bool opened = false;
        hits << EnglishWords::inContextMenu(field, &opened);
        QVERIFY2(opened, qPrintable(field->objectName() + QStringLiteral(" opened no context menu")));
        if (auto* date = qobject_cast<QDateEdit*>(field); date && date->calendarPopup())
            m_kinds << QStringLiteral("calendar");
        // QDateEdit is itself a QAbstractSpinBox, hence the inner cast. A date field with a
        // calendar adds both "calendar" and "date", a number field "spin", a QLineEdit "entry",
        // and anything else "text".
        m_kinds << QString::fromLatin1(qobject_cast<QAbstractSpinBox*>(field)
                                           ? (qobject_cast<QDateEdit*>(field) ? "date" : "spin")
                                           : (qobject_cast<QLineEdit*>(field) ? "entry" : "text"));
    }
    QVERIFY2(hits.isEmpty(), qPrintable(hits.join(QLatin1Char('\n'))));
}

// The walk above is only worth its name if it met each kind of field.
void TestAppLanguage::everyKindOfFieldWasWalked()
{
    for (const char* kind : {"entry", "spin", "date", "calendar", "text"})
        QVERIFY2(m_kinds.contains(QString::fromLatin1(kind)), kind);
}

void TestAppLanguage::messageBoxButtons_data()
{
    QTest::addColumn<bool>("question");
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<int>("answer");
    const QStringList yesNo{QStringLiteral("&Áno"), QStringLiteral("&Nie")};
    QTest::newRow("question, Alt+N") << true << QKeySequence(Qt::ALT | Qt::Key_N) << yesNo
                                     << int(MessageBox::No);
    QTest::newRow("question, Alt+Á") << true << QKeySequence(Qt::ALT | Qt::Key_Aacute) << yesNo
                                     << int(MessageBox::Yes);
    // QMessageBox also accepts a button's access letter without Alt.
    QTest::newRow("question, N alone") << true << QKeySequence(Qt::Key_N) << yesNo << int(MessageBox::No);
    QTest::newRow("question, Enter is Áno")
        << true << QKeySequence(Qt::Key_Return) << yesNo << int(MessageBox::Yes);
    QTest::newRow("question, Esc is Nie")
        << true << QKeySequence(Qt::Key_Escape) << yesNo << int(MessageBox::No);
    QTest::newRow("error, Enter") << false << QKeySequence(Qt::Key_Return)
                                  << QStringList{QStringLiteral("OK")} << int(MessageBox::Ok);
}

void TestAppLanguage::messageBoxButtons()
{
    QFETCH(bool, question);
    QFETCH(QKeySequence, key);
    QFETCH(QStringList, buttons);
    QFETCH(int, answer);
    m_fixture->unansweredBox.stop(); // these boxes are answered by their keys
    // Stays NoAnswer unless the call returns, and no row expects that value.
    MessageBox::Answer given = MessageBox::NoAnswer;
    // Filled while the box is open and compared after it has closed: a failing QCOMPARE inside the
    // lambda would leave only the lambda.
    QStringList seenButtons;
    QStringList english;
    QVERIFY(driveModal<QMessageBox>(
        [&] {
            given = question ? MessageBox::question(
                                   nullptr, QStringLiteral("Skutočne si želáte ukončiť prácu s programom ?"))
                             : MessageBox::error(nullptr, QStringLiteral("Nezadali ste názov !"));
        },
        [&](QMessageBox* box) {
            // Access keys work in the active window only.
            QTRY_VERIFY(QApplication::activeWindow() == box);
            for (QAbstractButton* b : box->buttons())
                seenButtons << b->text();
            english = EnglishWords::onWindow(box);
            QTest::keySequence(box, key);
            // A key that answers nothing leaves the box open.
            QTRY_VERIFY(!box->isVisible());
        }));
    QCOMPARE(seenButtons, buttons);
    QVERIFY2(english.isEmpty(), qPrintable(english.join(QLatin1Char('\n'))));
    QCOMPARE(int(given), answer);
}

// The walker's own check: it finds Qt's words and leaves Slovak ones alone.
void TestAppLanguage::wordsAreFound_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("button") << "&Yes" << QStringList{"Yes"};
    // The shortcut after the tab is not reported: "Ctrl" is missing from the expected words.
    QTest::newRow("menu with shortcut") << "Select All\tCtrl+A" << QStringList{"Select", "All"};
    QTest::newRow("spin entry") << "Step &down" << QStringList{"Step", "down"};
    QTest::newRow("slovak") << "Vybrať všetko\tCtrl+A" << QStringList{};
    QTest::newRow("slovak buttons") << "&Áno &Nie OK Späť Export" << QStringList{};
    QTest::newRow("calendar") << "Monday, October" << QStringList{"Monday", "October"};
    // These two months are spelled alike in both languages, so they cannot count as English;
    // October above can, being "október" in Slovak.
    QTest::newRow("slovak months") << "August, September" << QStringList{};
}

void TestAppLanguage::wordsAreFound()
{
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    QCOMPARE(EnglishWords::in(text), found);
}

// The program's start installs the same texts, asked before Qt's catalogue.
void TestAppLanguage::programInstallsItsTexts()
{
    // Qt asks the translator installed last first, so these answer ahead of the one from
    // initTestCase().
    installSlovakTranslations(*qApp);
    // A lookup needs Qt's own context and the exact source text, "&" included.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Áno"));
    QCOMPARE(QCoreApplication::translate("QAbstractSpinBox", "&Step up"), QStringLiteral("Krok &hore"));
    QCOMPARE(QCoreApplication::translate("QLineEdit", "Select All"), QStringLiteral("Vybrať všetko"));
}

// Creates the QApplication before any slot runs; initTestCase() already needs qApp.
QTEST_MAIN(TestAppLanguage)
#include "test_app_language.moc"
