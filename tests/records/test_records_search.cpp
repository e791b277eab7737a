// The search dialog over the browse list: which input each column gets, the search steps
// as a user presses "Hľadaj", the notice, the keys and the focus colours.
#include "core/util/Clock.h"
#include "records/UBrowse.h"
#include "records/UHladaj.h"
#include "tests/common/TestFolder.h"
#include "widgets/Edits.h"
#include "widgets/Notice.h"
#include "widgets/Shared.h"
#include "widgets/Udm.h"

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

// Drives the search dialog over the browse list as a user would and checks where each press of the
// search button lands. For every data row, init builds new records, a fixed clock, a grid and a
// dialog. openSearch then chooses the list and column, a test fills the input, and press turns the
// clicks into a trace of row numbers that is compared with the expected one. The tests share
// program-wide state: BrowseMode, ActiveCompetitionId, the BrowseGrid and fHladaj pointers, the
// dataset dm->Work1 and the notice DlgError. The list must be shown with its column selected
// before the dialog is shown, and the start row set only after that.
class TestRecordsSearch : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void inputPerColumn_data();
    void inputPerColumn();
    void searchSteps_data();
    void searchSteps();
    void escapeAndEnter_data();
    void escapeAndEnter();
    void enterTwiceSearches();
    void typedNumberIsSearchedAsTyped_data();
    void typedNumberIsSearchedAsTyped();
    void focusColours();
    void emptyList();

private:
    void openSearch(int mode, const QString& field);
    QStringList press(int times);

    // Declared in the order init creates them, so destruction in reverse takes the dialog first
    // and the records last. The plain pointers fHladaj and BrowseGrid refer to objects owned here.
    std::unique_ptr<TestFolder> m_folder;
    std::unique_ptr<QWidget> m_owner;
    std::unique_ptr<TBrowseGrid> m_grid;
    std::unique_ptr<TfHladaj> m_search;
};

// Qt Test runs this before each test function and again before each row of a data-driven one, so
// no test sees records or windows left by another.
void TestRecordsSearch::init()
{
    m_folder = std::make_unique<TestFolder>();
    m_owner = std::make_unique<QWidget>();
    createNotices(m_owner.get());
    // inputPerColumn expects the date picker to open on this very day, so the clock must be fixed
    // before the dialog is made and shown.
    Clock::setFixed(QDateTime(QDate(2026, 8, 30), QTime(10, 0)));
    // Teams in Slovak order: Čaba, Čierna, Lúčky, senec, Senica, Šaľa, Tatran.
    const QStringList names{QStringLiteral("Tatran"), QStringLiteral("senec"), QStringLiteral("Šaľa"),
                            QStringLiteral("Senica"), QStringLiteral("Lúčky"), QStringLiteral("Čierna"),
                            QStringLiteral("Čaba")};
    // Keys in order of insertion, not of the list: teams[0] is Tatran, [1] senec, [2] Šaľa and [3]
    // Senica. The first four play in Liga and Turnaj, the first two in Pohár, which gives the team
    // counts 4, 4 and 2 that the searches in POCET rely on.
    QList<qint64> teams;
    for (const QString& n : names)
        teams << TestFolder::insertTeam(n);
    const qint64 liga = TestFolder::insertCompetition(QStringLiteral("Liga"), teams.mid(0, 4));
    TestFolder::insertCompetition(QStringLiteral("Pohár"), teams.mid(0, 2));
    TestFolder::insertCompetition(QStringLiteral("Turnaj"), teams.mid(0, 4));
    // No competition is named, so the correction of senec and Šaľa changes in each competition
    // they belong to. Senica and Tatran keep theirs, which the search for zero must find.
    TestFolder::exec(QStringLiteral("UPDATE SUTAZ_MUZSTVA SET KOREKCIA = 2 WHERE ID_MUZSTVO IN (?, ?)"),
                     {teams[1], teams[2]});
    // Matches by date: 2026-08-23, 2026-08-30 18:30, 2026-08-30, 2026-09-06.
    TestFolder::insertMatch(liga, QStringLiteral("2026-08-23"), teams[0], teams[1], 1, 0);
    // A day with a time, as an older file may hold it, sorts after the bare day; the server keeps
    // only the day, and the later key puts the match in the same place there.
    if (TestFolder::onServer())
        TestFolder::insertMatch(liga, QStringLiteral("2026-08-30"), teams[1], teams[0], 0, 1);
    TestFolder::insertMatch(liga, QStringLiteral("2026-08-30 18:30:00"), teams[2], teams[3], 2, 2);
    if (!TestFolder::onServer())
        TestFolder::insertMatch(liga, QStringLiteral("2026-08-30"), teams[1], teams[0], 0, 1);
    TestFolder::insertMatch(liga, QStringLiteral("2026-09-06"), teams[3], teams[2], 1, 3);
    // The corrections list holds only the teams of the active competition, so with Liga it has
    // four rows. emptyList sets this to 0 to get none.
    ActiveCompetitionId = int(liga);
    m_grid = std::make_unique<TBrowseGrid>();
    BrowseGrid = m_grid.get();
    m_search = std::make_unique<TfHladaj>();
    fHladaj = m_search.get();
}

// Undoes init in reverse. The windows are closed while the global pointers are still set, the
// pointers are cleared before their objects are destroyed, and the records go last because the
// grid shows them.
void TestRecordsSearch::cleanup()
{
    m_search->close();
    m_grid->close();
    fHladaj = nullptr;
    BrowseGrid = nullptr;
    Clock::setFixed(QDateTime());
    m_search.reset();
    m_grid.reset();
    m_owner.reset();
    m_folder.reset();
}

// Shows the list with `field` selected and the dialog over it (not modal: the test drives it).
void TestRecordsSearch::openSearch(int mode, const QString& field)
{
    // Mode 1 lists teams, 2 competitions, 3 matches and 4 corrections. It is set before the grid
    // is shown, because the field looked up in dm->Work1 below must belong to the new list.
    BrowseMode = BrowseList(mode);
    m_grid->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_grid.get()));
    // The dialog searches the grid's current column, so this comes before its show. It also makes
    // row 0 current, the start the tests count from unless they set another.
    m_grid->DBGrid1->setCurrentIndex(m_grid->DBGrid1->model()->index(0, dm->Work1.fieldIndex(field)));
    m_search->show();
    // Waits for an active window, not just an exposed one: the tests read
    // QApplication::focusWidget() and send keys, and both depend on the dialog having the focus.
    QVERIFY(QTest::qWaitForWindowActive(m_search.get()));
}

// Presses "Hľadaj" and notes after each press the current row, or "!" for the notice.
QStringList TestRecordsSearch::press(int times)
{
    QStringList out;
    for (int i = 0; i < times; ++i) {
        // Cleared before each click so that a "!" belongs to this press and not to an earlier one.
        // A press that finds row 3 gives "3"; one that runs out of rows and returns to the first
        // gives "0!".
        DlgError->setMessage(QString());
        QTest::mouseClick(m_search->btnUloz, Qt::LeftButton);
        QString step = QString::number(dm->Work1.recNo());
        if (DlgError->message() == QStringLiteral("Nenašiel som !"))
            step += QLatin1Char('!');
        // The grid shows the row the search made current.
        if (m_grid->DBGrid1->currentIndex().row() != dm->Work1.recNo())
            step += QStringLiteral("?grid");
        out << step;
    }
    return out;
}

// The field alone does not settle the label: NAZOV appears under three modes, with one label for
// competitions and another for teams and corrections. The input follows the kind of column: names
// get the text edit, counts and corrections the numeric edit, dates the picker.
void TestRecordsSearch::inputPerColumn_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("input");
    QTest::newRow("teams") << 1 << "NAZOV"
                           << "NÁZOV MUŽSTVA"
                           << "adpEdit1";
    QTest::newRow("competition name") << 2 << "NAZOV"
                                      << "NÁZOV SÚŤAŽE"
                                      << "adpEdit1";
    QTest::newRow("team count") << 2 << "POCET"
                                << "POČET MUŽSTIEV"
                                << "PBNumEdit1";
    QTest::newRow("match date") << 3 << "DATUM"
                                << "DÁTUM"
                                << "DTPicker1";
    QTest::newRow("home team") << 3 << "DOMACI"
                               << "DOMÁCI"
                               << "adpEdit1";
    QTest::newRow("correction team") << 4 << "NAZOV"
                                     << "NÁZOV MUŽSTVA"
                                     << "adpEdit1";
    QTest::newRow("correction") << 4 << "KOREKCIA"
                                << "KOREKCIA"
                                << "PBNumEdit1";
}

void TestRecordsSearch::inputPerColumn()
{
    QFETCH(int, mode);
    QFETCH(QString, field);
    QFETCH(QString, label);
    QFETCH(QString, input);
    // Something typed in an earlier show must not survive.
    m_search->adpEdit1->setText(QStringLiteral("staré"));
    // Set while the dialog is hidden. The show must replace the value of the input it offers: with
    // empty text, 0, or the day of the fixed clock.
    m_search->PBNumEdit1->setValue(77);
    m_search->DTPicker1->setDate(QDate(2000, 1, 1));
    openSearch(mode, field);
    QCOMPARE(SearchField, field);
    QCOMPARE(m_search->Label1->text(), label);
    QStringList visible;
    for (QWidget* w : {static_cast<QWidget*>(m_search->adpEdit1), static_cast<QWidget*>(m_search->PBNumEdit1),
                       static_cast<QWidget*>(m_search->DTPicker1)})
        if (w->isVisible())
            visible << w->objectName();
    // Compares the whole list, so a second visible input fails the test just as a missing one
    // does.
    QCOMPARE(visible, QStringList{input});
    QCOMPARE(QApplication::focusWidget()->objectName(), input);
    if (input == QLatin1String("adpEdit1"))
        QCOMPARE(m_search->adpEdit1->text(), QString());
    if (input == QLatin1String("PBNumEdit1"))
        QCOMPARE(m_search->PBNumEdit1->value(), 0);
    if (input == QLatin1String("DTPicker1"))
        QCOMPARE(m_search->DTPicker1->date(), QDate(2026, 8, 30));
}

// Each step is the row after one press, with "!" if the notice came. A press starts behind the
// current row, and a failed one ends on row 0, from where the next press goes on. "Sen" from row 0
// gives 3 (senec), 4 (Senica), then "0!", then 3 again.
void TestRecordsSearch::searchSteps_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed"); // text, number, or an ISO date
    QTest::addColumn<int>("start");
    QTest::addColumn<QStringList>("steps");
    // Latin-1 is enough because the steps hold only digits and "!". The typed texts do not pass
    // through here; Qt Test reads those literals as UTF-8, which keeps "Š" intact.
    const auto L = [](std::initializer_list<const char*> xs) {
        QStringList out;
        for (const char* x : xs)
            out << QLatin1String(x);
        return out;
    };
    // Teams: 0 Čaba, 1 Čierna, 2 Lúčky, 3 senec, 4 Senica, 5 Šaľa, 6 Tatran.
    QTest::newRow("prefix, each press the next") << 1 << "NAZOV"
                                                 << "Sen" << 0 << L({"3", "4", "0!", "3"});
    QTest::newRow("a to z in any case") << 1 << "NAZOV"
                                        << "SENI" << 0 << L({"4", "0!"});
    QTest::newRow("diacritic letter only as typed") << 1 << "NAZOV"
                                                    << "Š" << 0 << L({"5", "0!"});
    QTest::newRow("diacritic in another case") << 1 << "NAZOV"
                                               << "š" << 0 << L({"0!"});
    // Row 0 is current at the start, so the press looks at rows 1 to 6, finds nothing and comes
    // back to row 0 with the notice. The second press repeats this.
    QTest::newRow("first row is found only after the end") << 1 << "NAZOV"
                                                           << "Čab" << 0 << L({"0!", "0!"});
    // The typed text must be a beginning of the value; the value Tatran being a beginning of the
    // typed text is no match.
    QTest::newRow("longer than the value") << 1 << "NAZOV"
                                           << "Tatranský" << 0 << L({"0!"});
    // Empty text matches any row, so this shows the bare movement: 5, 6, then 6 once more, because
    // the last row is looked at again before the search gives up with "0!".
    QTest::newRow("empty text: the next row") << 1 << "NAZOV"
                                              << "" << 4 << L({"5", "6", "6", "0!", "1"});
    QTest::newRow("last row looked at when current") << 1 << "NAZOV"
                                                     << "T" << 6 << L({"6", "0!"});
    // Competitions by name: 0 Liga (4), 1 Pohár (2), 2 Turnaj (4).
    QTest::newRow("team count") << 2 << "POCET"
                                << "4" << 0 << L({"2", "2", "0!", "2"});
    QTest::newRow("no such count") << 2 << "POCET"
                                   << "3" << 0 << L({"0!"});
    // Corrections by name: 0 senec (2), 1 Senica (0), 2 Šaľa (2), 3 Tatran (0).
    QTest::newRow("zero finds zero") << 4 << "KOREKCIA"
                                     << "0" << 0 << L({"1", "3", "3", "0!"});
    QTest::newRow("correction") << 4 << "KOREKCIA"
                                << "2" << 0 << L({"2", "0!", "2"});
    // Matches by date then id: 0 08-23, 1 08-30 (id 3), 2 08-30 18:30 (id 2), 3 09-06.
    // Home: Tatran, senec, Šaľa, Senica. Away: senec, Tatran, Senica, Šaľa.
    QTest::newRow("date, any time of day") << 3 << "DATUM"
                                           << "2026-08-30" << 0 << L({"1", "2", "0!"});
    QTest::newRow("date not played") << 3 << "DATUM"
                                     << "2026-08-31" << 0 << L({"0!"});
    QTest::newRow("away team") << 3 << "HOSTIA"
                               << "se" << 0 << L({"2", "0!", "2"});
    QTest::newRow("home team") << 3 << "DOMACI"
                               << "SE" << 0 << L({"1", "3", "3", "0!"});
}

void TestRecordsSearch::searchSteps()
{
    QFETCH(int, mode);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(int, start);
    QFETCH(QStringList, steps);
    openSearch(mode, field);
    // Must follow openSearch, which makes row 0 current. The first press counts from the row set
    // here.
    dm->Work1.setRecNo(start);
    switch (m_search->input()) {
    case SearchInput::Text:
        m_search->adpEdit1->insert(typed); // keyClicks types only ASCII
        QCOMPARE(m_search->adpEdit1->text(), typed);
        break;
    case SearchInput::Number:
        // Emptied first so that the typed digits make up the whole number, whatever the dialog put
        // there when it opened.
        m_search->PBNumEdit1->clear();
        QTest::keyClicks(m_search->PBNumEdit1, typed);
        break;
    default:
        m_search->DTPicker1->setDate(QDate::fromString(typed, Qt::ISODate));
        break;
    }
    // Compared as one trace, because each press starts from where the one before it stopped.
    QCOMPARE(press(steps.size()), steps);
}

void TestRecordsSearch::escapeAndEnter_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("escCloses");
    QTest::addColumn<QString>("enterGoesTo"); // empty: Enter is not tried
    QTest::newRow("text edit") << "adpEdit1"
                               << "NAZOV" << true << "btnUloz";
    QTest::newRow("numeric edit") << "PBNumEdit1"
                                  << "POCET" << true << "btnUloz";
    QTest::newRow("date picker") << "DTPicker1"
                                 << "DATUM" << true << "btnUloz";
    QTest::newRow("Hľadaj") << "btnUloz"
                            << "NAZOV" << true << "";
    // The exception: Escape on this button leaves the dialog open, and the test then closes it
    // with Enter.
    QTest::newRow("Koniec") << "btnKoniec"
                            << "NAZOV" << false << "";
}

void TestRecordsSearch::escapeAndEnter()
{
    QFETCH(QString, control);
    QFETCH(QString, field);
    QFETCH(bool, escCloses);
    QFETCH(QString, enterGoesTo);
    // The control under test must be visible to take keys, so the field decides the list: DATUM
    // opens matches, POCET competitions, NAZOV teams.
    openSearch(field == QLatin1String("DATUM") ? 3 : field == QLatin1String("POCET") ? 2 : 1, field);
    auto* w = m_search->findChild<QWidget*>(control);
    QVERIFY(w);
    if (!enterGoesTo.isEmpty()) {
        QTest::keyClick(w, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), enterGoesTo);
        QVERIFY(m_search->isVisible()); // Enter moved on; nothing else happened
        // Proves that Enter did not search: with the text edit empty, a search from row 0 would
        // have moved to row 1.
        QCOMPARE(dm->Work1.recNo(), 0);
    }
    // Enter has moved the focus to the search button, so it is put back for Escape to be tried on
    // the control itself.
    w->setFocus();
    QTest::keyClick(w, Qt::Key_Escape);
    QCOMPARE(!m_search->isVisible(), escCloses);
    if (!escCloses) {
        QTest::keyClick(w, Qt::Key_Return); // "Koniec" still works as a button
        QVERIFY(!m_search->isVisible());
    }
}

// The first Enter only moves from the edit to the search button; each later one presses it, and
// the focus stays there. With "s" the presses reach row 3 (senec) and row 4 (Senica).
void TestRecordsSearch::enterTwiceSearches()
{
    openSearch(1, QStringLiteral("NAZOV"));
    QTest::keyClicks(m_search->adpEdit1, QStringLiteral("s"));
    QTest::keyClick(m_search->adpEdit1, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), m_search->btnUloz);
    QTest::keyClick(m_search->btnUloz, Qt::Key_Return);
    QCOMPARE(dm->Work1.recNo(), 3);
    QTest::keyClick(m_search->btnUloz, Qt::Key_Return);
    QCOMPARE(dm->Work1.recNo(), 4);
    QVERIFY(m_search->isVisible());
    // Shift+Enter in the text edit goes back (there is nothing before it but the last button).
    m_search->adpEdit1->setFocus();
    QTest::keyClick(m_search->adpEdit1, Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), m_search->btnKoniec);
}

// Only the 13-digit number equals the count stored by the test. The others check what the edit
// keeps: of 1234567890123456 the first 15 digits stay, and a minus sign takes up one of the 15
// places.
void TestRecordsSearch::typedNumberIsSearchedAsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("found");
    // The limit is 15 characters without the grouping blanks.
    QTest::newRow("13 digits") << "1234567890123"
                               << "1 234 567 890 123" << true;
    QTest::newRow("15 digits") << "999999999999999"
                               << "999 999 999 999 999" << false;
    QTest::newRow("a 16th digit is refused") << "1234567890123456"
                                             << "123 456 789 012 345" << false;
    QTest::newRow("sign and 14 digits") << "-12345678901234"
                                        << "-12 345 678 901 234" << false;
}

void TestRecordsSearch::typedNumberIsSearchedAsTyped()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(bool, found);
    // A count past the server column's 32 bits; the file's integers are 64 bits wide.
    if (TestFolder::onServer())
        TestFolder::exec(QStringLiteral("ALTER TABLE SUTAZ ALTER COLUMN POCET TYPE BIGINT"));
    // Stored before the list opens so that the list includes it. By name it comes after Turnaj, as
    // row 3, so a search from row 0 reaches it on the first press.
    TestFolder::exec(QStringLiteral("INSERT INTO SUTAZ (NAZOV, POCET) VALUES ('Veľká liga', 1234567890123)"));
    openSearch(2, QStringLiteral("POCET"));
    m_search->PBNumEdit1->clear();
    QTest::keyClicks(m_search->PBNumEdit1, typed);
    QTest::keyClick(m_search->PBNumEdit1, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), m_search->btnUloz);
    QCOMPARE(m_search->PBNumEdit1->text(), shown);
    // remove() changes shown itself, so the comparison with the grouped text has to come first.
    // The 15 digits at most fit easily into 64 bits.
    QCOMPARE(m_search->PBNumEdit1->value(), shown.remove(QLatin1Char(' ')).toLongLong());
    // Emptied so that the check after the search can take an empty message as "found".
    DlgError->setMessage(QString());
    QTest::keyClick(m_search->btnUloz, Qt::Key_Return);
    QCOMPARE(DlgError->message().isEmpty(), found);
    if (found)
        QCOMPARE(dm->Work1.asString(QStringLiteral("NAZOV")), QStringLiteral("Veľká liga"));
}

void TestRecordsSearch::focusColours()
{
    // Read while the dialog is hidden and the edit has no focus. It serves as the plain colour for
    // all three inputs.
    const QColor window = m_search->PBNumEdit1->palette().color(QPalette::Base);
    openSearch(2, QStringLiteral("POCET"));
    QCOMPARE(m_search->PBNumEdit1->palette().color(QPalette::Base), kFocusColour);
    m_search->btnUloz->setFocus();
    QCOMPARE(m_search->PBNumEdit1->palette().color(QPalette::Base), window);
    // Both windows are closed between rounds because show() does nothing on a window already
    // visible, and the next list and input are set up when they are shown.
    m_search->close();
    m_grid->close();

    openSearch(3, QStringLiteral("DATUM"));
    QCOMPARE(m_search->DTPicker1->palette().color(QPalette::Base), kFocusColour);
    m_search->btnUloz->setFocus();
    QCOMPARE(m_search->DTPicker1->palette().color(QPalette::Base), window);
    m_search->close();
    m_grid->close();

    openSearch(1, QStringLiteral("NAZOV"));
    QCOMPARE(m_search->adpEdit1->palette().color(QPalette::Base), kFocusColour);
    m_search->btnUloz->setFocus();
    QCOMPARE(m_search->adpEdit1->palette().color(QPalette::Base), window);
}

// With no rows, recNo() is -1 and the grid's current index is invalid, whose row is also -1. The
// two agree, so each press gives "-1!" without the grid mark, and a second press changes nothing.
void TestRecordsSearch::emptyList()
{
    ActiveCompetitionId = 0; // no competition: the corrections list is empty
    openSearch(4, QStringLiteral("NAZOV"));
    QVERIFY(m_search->adpEdit1->isVisible());
    QCOMPARE(press(2), (QStringList{"-1!", "-1!"}));
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because a Q_OBJECT class defined in a source file has its meta-object code compiled with that
// file.
QTEST_MAIN(TestRecordsSearch)
#include "test_records_search.moc"
