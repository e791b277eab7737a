// The browse window: the four lists, title clicks, the hand-over with an editor, deleting,
// the grid following the list, the cell colours and closing.
#include "core/util/DateFormats.h"
#include "records/RecordEditors.h"
#include "records/UBrowse.h"
#include "records/UHladaj.h"
#include "tests/common/ModalDialog.h"
#include "tests/common/TestFolder.h"
#include "widgets/MessageBox.h"
#include "widgets/Notice.h"
#include "widgets/Shared.h"
#include "widgets/Udm.h"

#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QtTest>
#include <functional>

namespace {

// Stands in for the editors: records what it was handed.
class FakeEditor : public QDialog
{
public:
    // Counts openings over the whole test. init() makes a new editor for each test, so it starts
    // from zero there.
    int shown = 0;
    bool sawNew = false;
    QString sawKey;
    // -1 is no row, so it cannot be mistaken for a recorded position.
    int sawRow = -1;

protected:
    // The globals are copied at the moment of showing, since the action run in the open editor may
    // overwrite them. The same editor serves all four lists, so the values are those of the latest
    // opening.
    void showEvent(QShowEvent* e) override
    {
        QDialog::showEvent(e);
        ++shown;
        sawNew = IsNewRecord;
        sawKey = CurrentRecordId;
        sawRow = dm->Work1.recNo();
    }
};

// Runs on Work2 so that the list in Work1, whose position the tests check, is not disturbed. The
// query must return its number in the first cell.
qint64 count(const QString& sql)
{
    dm->Work2.close();
    dm->Work2.setSql(sql);
    dm->Work2.open();
    const qint64 n = dm->Work2.cell(0, 0).toLongLong();
    dm->Work2.close();
    return n;
}

// Converts explicitly from UTF-8 because the expected texts contain Slovak letters.
QStringList L(std::initializer_list<const char*> xs)
{
    QStringList out;
    for (const char* x : xs)
        out << QString::fromUtf8(x);
    return out;
}

} // namespace

// Shows the real browse window over a small database and compares three things that must agree:
// the list in Work1, the grid that displays it, and the globals handed to and from an editor. Qt
// Test runs init() and cleanup() around every test function and every data row, so each starts
// with the same teams, competitions and matches. Tests pick a list with showList(), move or click,
// and check both Work1.recNo() and the grid's current row.
class TestRecordsBrowse : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void firstShow_data();
    void firstShow();
    void scoreSaysHowItWasDecided();
    void buttonsFollowTheMode();
    void titleClicksKeepTheRecord();
    void addAndChangeHandOver();
    void endFlagSurvivesAMoveWithinTheRow();
    void editorClosedWithoutSaving();
    void deletes_data();
    void deletes();
    void deleteQuestionIsPlainText_data();
    void deleteQuestionIsPlainText();
    void emptyListErrorBox();
    void gridAndListMoveTogether();
    void cellColours();
    void searchButton();
    void closingUnbinds();

private:
    void showList(int mode);
    QStringList shownColumn(const QString& field) const;
    QString currentKey() const;
    void clickTitle(const QString& field);
    int columnOf(const QString& field) const;
    // Presses a button of the grid that opens the editor, runs `action` in the open editor and
    // closes it.
    template <class Action> bool editWith(QPushButton* button, Action action)
    {
        // The button's click handler opens the editor and waits for it, so the work inside is
        // passed as a callback. A false result means the editor was not driven as planned, and the
        // callers then return.
        return driveModal<FakeEditor>([button] { QTest::mouseClick(button, Qt::LeftButton); },
                                      [&](FakeEditor* editor) {
                                          // Must come before accept(): the browse window looks at
                                          // RecordSaved and CurrentRecordId once the editor has
                                          // closed.
                                          action();
                                          editor->accept();
                                      });
    }

    // Made in init() and released in cleanup() in a fixed order, so the order of these members
    // does not matter in a normal run.
    std::unique_ptr<TestFolder> m_folder;
    std::unique_ptr<QWidget> m_owner;
    std::unique_ptr<TBrowseGrid> m_grid;
    std::unique_ptr<FakeEditor> m_editor;
    qint64 m_cabaj = 0, m_cierna = 0, m_zilina = 0, m_senec = 0;
    qint64 m_liga = 0, m_pohar = 0;
    // The three league matches. The cup match has no id here; it matters only in counts and by its
    // absence from the league's list.
    qint64 m_m1 = 0, m_m2 = 0, m_m3 = 0;
};

// Builds the data that the expected rows and counts of all tests are worked out from: four teams,
// two competitions, six memberships and four matches. A change here shifts many of those numbers.
void TestRecordsBrowse::init()
{
    m_folder = std::make_unique<TestFolder>();
    m_owner = std::make_unique<QWidget>();
    createNotices(m_owner.get());
    // The box count and last text outlive a single test, so they are cleared for the checks that
    // expect an exact count.
    MessageBox::reset();
    // Inserted out of alphabetical order, so that sorting by id and sorting by name give different
    // results. The small s in senec tests that case is ignored: plain byte order would give Cabaj,
    // senec, Čierna, Žilina.
    m_cabaj = TestFolder::insertTeam(QStringLiteral("Cabaj"));
    m_zilina = TestFolder::insertTeam(QStringLiteral("Žilina"));
    m_cierna = TestFolder::insertTeam(QStringLiteral("Čierna"));
    m_senec = TestFolder::insertTeam(QStringLiteral("senec"));
    m_liga = TestFolder::insertCompetition(QStringLiteral("Liga"), {m_cabaj, m_cierna, m_zilina, m_senec});
    m_pohar = TestFolder::insertCompetition(QStringLiteral("Čaša pohár"), {m_cabaj, m_zilina});
    // Sets the correction in both of Žilina's competitions, yet the corrections list must show one
    // 3, from the active competition.
    TestFolder::exec(QStringLiteral("UPDATE SUTAZ_MUZSTVA SET KOREKCIA = 3 WHERE ID_MUZSTVO = ?"),
                     {m_zilina});
    m_m1 = TestFolder::insertMatch(m_liga, QStringLiteral("2026-09-06"), m_zilina, m_cabaj, 2, 1);
    // A forfeited match, on the same date as the next one, so the id has to decide their order.
    m_m2 = TestFolder::insertMatch(m_liga, QStringLiteral("2026-08-30"), m_cierna, m_senec, 3, 0, true);
    // No goals given: a match not played yet, whose score cell stays empty.
    m_m3 = TestFolder::insertMatch(m_liga, QStringLiteral("2026-08-30"), m_cabaj, m_zilina, {}, {});
    // The earliest match of all, but in the other competition. It would head the list if the list
    // were not limited to the active one.
    TestFolder::insertMatch(m_pohar, QStringLiteral("2026-08-01"), m_cabaj, m_zilina, 1, 1);
    ActiveCompetitionId = int(m_liga);
    m_grid = std::make_unique<TBrowseGrid>();
    // The global has to point at this window while it lives; cleanup() clears it before the window
    // is destroyed.
    BrowseGrid = m_grid.get();
    m_editor = std::make_unique<FakeEditor>();
    // One fake editor for all four modes, so a test can read the hand-over from m_editor whichever
    // list it shows.
    for (int mode = 1; mode <= 4; ++mode)
        setRecordEditor(BrowseList(mode), m_editor.get());
}

// Closes the window while the database is still there and releases the folder last, as everything
// else was built on top of it.
void TestRecordsBrowse::cleanup()
{
    m_grid->close();
    // Most tests do not open the search window, and deleting a null pointer does nothing. Nulling
    // it afterwards keeps the next test from finding a dead window.
    delete fHladaj;
    fHladaj = nullptr;
    BrowseGrid = nullptr;
    m_grid.reset();
    m_editor.reset();
    m_owner.reset();
    m_folder.reset();
}

// The mode is set before show(), because the window loads its list as it is shown. A failed check
// in here returns from this helper only: the test is marked as failed, but the caller carries on.
void TestRecordsBrowse::showList(int mode)
{
    BrowseMode = BrowseList(mode);
    m_grid->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_grid.get()));
}

// Uses the field's position in Work1 as the column number of the grid, so the list must be open
// when this is called.
int TestRecordsBrowse::columnOf(const QString& field) const
{
    return dm->Work1.fieldIndex(field);
}

// Reads the text the grid displays, not the stored value: a forfeited match comes out as "3 : 0
// K". An empty list gives an empty result.
QStringList TestRecordsBrowse::shownColumn(const QString& field) const
{
    QStringList out;
    const QAbstractItemModel* m = m_grid->DBGrid1->model();
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->index(r, columnOf(field)).data().toString();
    return out;
}

// Each list has its own key field, so the answer depends on BrowseMode still being the list shown.
QString TestRecordsBrowse::currentKey() const
{
    return dm->Work1.asString(keyField(BrowseMode));
}

// Clicks the middle of the title, away from the edges where a press would start resizing the
// column. A section at 100 that is 50 wide is hit at 125. The column has to be visible.
void TestRecordsBrowse::clickTitle(const QString& field)
{
    QHeaderView* h = m_grid->DBGrid1->horizontalHeader();
    const int c = columnOf(field);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2));
}

void TestRecordsBrowse::firstShow_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("titles");
    // The one column whose texts are compared with the expected rows, from top to bottom.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("addDelete");
    // The list shown and closed before in the same window: 0 for none. The window keeps its
    // model bound, so a list after another must bring its own columns and rows.
    QTest::addColumn<int>("before");
    QTest::newRow("teams") << 1 << " Mužstvá" << L({"NÁZOV MUŽSTVA"}) << "NAZOV"
                           << L({"Cabaj", "Čierna", "senec", "Žilina"}) << true << 0;
    // The counts also show the order: Čaša pohár with 2 teams comes before Liga with 4.
    QTest::newRow("competitions") << 2 << " Súťaže" << L({"NÁZOV SÚŤAŽE", "POČET MUŽSTIEV"}) << "POCET"
                                  << L({"2", "4"}) << true << 0;
    // By date and then by id: the two matches of 30 August, the forfeited one first, then 6
    // September. The cup match must be absent.
    QTest::newRow("matches") << 3 << " Zápasy" << L({"DÁTUM", "DOMÁCI", "HOSTIA", "SKÓRE"}) << "SKORE"
                             << L({"3 : 0 K", "", "2 : 1"}) << true << 0;
    // Ordered by team name, so Žilina with its 3 is last. Corrections belong to existing members,
    // hence no adding or deleting.
    QTest::newRow("corrections") << 4 << " Korekcia" << L({"NÁZOV MUŽSTVA", "KOREKCIA"}) << "KOREKCIA"
                                 << L({"0", "0", "0", "3"}) << false << 0;
    QTest::newRow("matches after teams") << 3 << " Zápasy" << L({"DÁTUM", "DOMÁCI", "HOSTIA", "SKÓRE"})
                                         << "SKORE" << L({"3 : 0 K", "", "2 : 1"}) << true << 1;
    QTest::newRow("corrections after matches") << 4 << " Korekcia" << L({"NÁZOV MUŽSTVA", "KOREKCIA"})
                                               << "KOREKCIA" << L({"0", "0", "0", "3"}) << false << 3;
}

// The score column shows a result after overtime or a shootout, and a volleyball match's set
// scores, as the match list does.
void TestRecordsBrowse::scoreSaysHowItWasDecided()
{
    // Turns 2 : 1 into 3 : 1, with the mark for how it was decided after the score.
    TestFolder::exec(QStringLiteral("UPDATE VYSLEDKY SET HOME_GOAL = 3, ROZHODNUTIE = 'pp' WHERE ID = ?"),
                     {m_m1});
    // The match is still a forfeit here, and the forfeit mark wins over the set scores: the cell
    // stays "3 : 0 K".
    TestFolder::exec(QStringLiteral("UPDATE VYSLEDKY SET SETY = '25:19, 25:20, 25:8' WHERE ID = ?"), {m_m2});
    // Set scores without goals show nothing, as the match has no result to attach them to.
    TestFolder::exec(QStringLiteral("UPDATE VYSLEDKY SET SETY = '25:19' WHERE ID = ?"), {m_m3});
    showList(3);
    QCOMPARE(shownColumn(QStringLiteral("SKORE")), L({"3 : 0 K", "", "3 : 1 pp"}));
    // With the forfeit flag cleared, the sets stored above come into view.
    TestFolder::exec(QStringLiteral("UPDATE VYSLEDKY SET KONTUMACIA = 0 WHERE ID = ?"), {m_m2});
    // The change went straight to the table, so the list has to be closed and loaded again to show
    // it.
    m_grid->close();
    showList(3);
    QCOMPARE(shownColumn(QStringLiteral("SKORE")), L({"3 : 0 (25:19, 25:20, 25:8)", "", "3 : 1 pp"}));
}

void TestRecordsBrowse::firstShow()
{
    QFETCH(int, mode);
    QFETCH(QString, caption);
    QFETCH(QStringList, titles);
    QFETCH(QString, field);
    QFETCH(QStringList, rows);
    QFETCH(bool, addDelete);
    QFETCH(int, before);
    if (before != 0) {
        showList(before);
        m_grid->close();
    }
    showList(mode);
    QCOMPARE(m_grid->windowTitle(), caption);
    QStringList shown;
    const QAbstractItemModel* m = m_grid->DBGrid1->model();
    for (int c = 0; c < m->columnCount(); ++c)
        if (!m_grid->DBGrid1->isColumnHidden(c))
            shown << m->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(shown, titles);
    QCOMPARE(shownColumn(field), rows);
    QCOMPARE(m_grid->Button1->isEnabled(), addDelete);
    QCOMPARE(m_grid->Button3->isEnabled(), addDelete);
    QVERIFY(m_grid->Button2->isEnabled() && m_grid->Button4->isEnabled());
    // The list and the grid must both start on the first row, with the grid ready for the
    // keyboard.
    QCOMPARE(dm->Work1.recNo(), 0);
    QCOMPARE(m_grid->DBGrid1->currentIndex().row(), 0);
    // Asks the window for its focus widget, which works even when the window is not the active
    // one.
    QCOMPARE(m_grid->focusWidget(), m_grid->DBGrid1);
    if (mode == 3) {
        QCOMPARE(shownColumn(QStringLiteral("DATUM")).first(), ShortDateText(QDate(2026, 8, 30)));
        const QList<int> widths{m_grid->DBGrid1->columnWidth(1), m_grid->DBGrid1->columnWidth(2),
                                m_grid->DBGrid1->columnWidth(3)};
        // The extra parentheses keep the macro from splitting the braced list at its commas.
        QCOMPARE(widths, (QList<int>{163, 163, 50}));
        // The date column is at least 65 pixels and shows a whole date.
        const int date = m_grid->DBGrid1->fontMetrics().horizontalAdvance(ShortDateText(QDate(2026, 12, 28)));
        // Checked as a minimum and not as an exact width, because it depends on the font.
        QVERIFY(m_grid->DBGrid1->columnWidth(0) >= std::max(65, date));
        // The mask drops the vertical part of the alignment, leaving the horizontal one to
        // compare.
        QCOMPARE(m->index(0, 3).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask,
                 int(Qt::AlignHCenter));
    }
}

// The window is reused, so the buttons that the corrections list switched off have to come back on
// with the next list.
void TestRecordsBrowse::buttonsFollowTheMode()
{
    showList(4);
    QVERIFY(!m_grid->Button1->isEnabled());
    m_grid->close();
    showList(1);
    QVERIFY(m_grid->Button1->isEnabled() && m_grid->Button3->isEnabled());
    QCOMPARE(m_grid->windowTitle(), QStringLiteral(" Mužstvá"));
}

void TestRecordsBrowse::titleClicksKeepTheRecord()
{
    showList(3);
    dm->Work1.setRecNo(2); // the match of 6 September, Žilina - Cabaj
    const QString key = currentKey();
    QCOMPARE(key, QString::number(m_m1));

    clickTitle(QStringLiteral("DOMACI")); // by home id: Cabaj, Žilina, Čierna
    // A click on the home team sorts by its id, not by its name. The ids follow the order of
    // insertion, so Žilina comes before Čierna.
    QCOMPARE(m_grid->sortState().SortField, QStringLiteral("HOME"));
    QCOMPARE(shownColumn(QStringLiteral("DOMACI")), L({"Cabaj", "Žilina", "Čierna"}));
    // The match moved from row 2 to row 1 and must still be the current one: the position is
    // restored by key, not by row number.
    QCOMPARE(currentKey(), key);
    QCOMPARE(m_grid->DBGrid1->currentIndex().row(), dm->Work1.recNo());

    // A second click on the same title turns the order round. With three different home teams the
    // chosen match stays in the middle.
    clickTitle(QStringLiteral("DOMACI"));
    QCOMPARE(m_grid->sortState().SortDirection, QStringLiteral("DESC"));
    QCOMPARE(shownColumn(QStringLiteral("DOMACI")), L({"Čierna", "Žilina", "Cabaj"}));
    QCOMPARE(currentKey(), key);

    // The score reloads the list in the same order, on the same record.
    QSignalSpy reloads(&dm->Work1, &Query::opened);
    // Shows that a title without an order of its own reloads the list once and keeps the
    // descending order by home team.
    clickTitle(QStringLiteral("SKORE"));
    QCOMPARE(reloads.count(), 1);
    QCOMPARE(shownColumn(QStringLiteral("DOMACI")), L({"Čierna", "Žilina", "Cabaj"}));
    QCOMPARE(currentKey(), key);

    clickTitle(QStringLiteral("DATUM"));
    // Another title starts ascending again, although the order before was descending. The id as
    // second field puts the two matches of 30 August in a fixed order, which brings the 6
    // September match back to row 2.
    QCOMPARE(m_grid->sortState().SecondSortField, QStringLiteral("ID"));
    QCOMPARE(m_grid->sortState().SortDirection, QStringLiteral("ASC"));
    QCOMPARE(dm->Work1.recNo(), 2);
    QCOMPARE(currentKey(), key);
    QCOMPARE(m_grid->DBGrid1->currentIndex().row(), 2);
}

// Three rounds on the team list: an add that is found, a change that moves the record, and a save
// whose key cannot be found. The fake editor does what a real one would: it changes the table and
// sets the globals.
void TestRecordsBrowse::addAndChangeHandOver()
{
    showList(1);
    // "Pridaj" with a stored team: the new team is current.
    CurrentRecordId = QStringLiteral("untouched");
    if (!editWith(m_grid->Button1, [] {
            RecordSaved = true;
            CurrentRecordId = QString::number(TestFolder::insertTeam(QStringLiteral("Dolany")));
        }))
        return;
    QCOMPARE(m_editor->shown, 1);
    QVERIFY(m_editor->sawNew);
    // An add hands over no key of its own, so the old value must come through unchanged.
    QCOMPARE(m_editor->sawKey, QStringLiteral("untouched"));
    QCOMPARE(shownColumn(QStringLiteral("NAZOV")), L({"Cabaj", "Čierna", "Dolany", "senec", "Žilina"}));
    // Dolany sorts between Čierna and senec, so the reloaded list has to stand on row 2.
    QCOMPARE(dm->Work1.recNo(), 2);
    QCOMPARE(m_grid->DBGrid1->currentIndex().row(), 2);
    QCOMPARE(m_grid->focusWidget(), m_grid->DBGrid1);

    // "Uprav" hands over the current key; the renamed team stays current in its new place.
    dm->Work1.setRecNo(3); // senec
    if (!editWith(m_grid->Button2, [this] {
            TestFolder::exec(QStringLiteral("UPDATE MUZSTVA SET NAZOV = 'Bánovce' WHERE ID_MUZSTVO = ?"),
                             {m_senec});
            // CurrentRecordId is left as it was handed over, and the window finds the renamed
            // record by it.
            RecordSaved = true;
        }))
        return;
    QVERIFY(!m_editor->sawNew);
    QCOMPARE(m_editor->sawKey, QString::number(m_senec));
    QCOMPARE(m_editor->sawRow, 3);
    // Bánovce now sorts before Cabaj, so the record went from row 3 to row 0.
    QCOMPARE(dm->Work1.recNo(), 0);
    QCOMPARE(dm->Work1.asString(QStringLiteral("NAZOV")), QStringLiteral("Bánovce"));

    // A save whose key is not in the list leaves the last row current, end flag set.
    if (!editWith(m_grid->Button1, [] {
            RecordSaved = true;
            CurrentRecordId = QStringLiteral("987654");
        }))
        return;
    // There are five teams by now, so a search that runs off the end comes to rest on row 4.
    QCOMPARE(dm->Work1.recNo(), 4);
    QVERIFY(dm->Work1.eof());
    QCOMPARE(m_grid->DBGrid1->currentIndex().row(), 4);
    QVERIFY(dm->Work1.eof()); // the grid following the list must not clear it
}

// The end flag is left by a save whose key is not found. Moving across columns has to keep it;
// moving to another row has to clear it.
void TestRecordsBrowse::endFlagSurvivesAMoveWithinTheRow()
{
    showList(3);
    if (!editWith(m_grid->Button2, [] {
            RecordSaved = true;
            CurrentRecordId = QStringLiteral("987654");
        }))
        return;
    QVERIFY(dm->Work1.eof());
    // Tab moves to the next column of the same row: the list does not move, so a search
    // from here still reports "not found" at once.
    QTest::keyClick(m_grid->DBGrid1, Qt::Key_Tab);
    QCOMPARE(m_grid->DBGrid1->currentIndex().column(), 1);
    // Three matches, so the last row is 2.
    QCOMPARE(dm->Work1.recNo(), 2);
    QVERIFY(dm->Work1.eof());
    QTest::keyClick(m_grid->DBGrid1, Qt::Key_Up);
    QCOMPARE(dm->Work1.recNo(), 1);
    QVERIFY(!dm->Work1.eof());
}

// The helper closes the editor with accept() even here. That the list is not reloaded shows that
// the window goes by RecordSaved and not by the dialog's result.
void TestRecordsBrowse::editorClosedWithoutSaving()
{
    showList(4);
    dm->Work1.setRecNo(1);
    // Created after the list was opened, so that first loading is not counted.
    QSignalSpy reloads(&dm->Work1, &Query::opened);
    if (!editWith(m_grid->Button2, [] { RecordSaved = false; }))
        return;
    QCOMPARE(m_editor->shown, 1);
    QCOMPARE(reloads.count(), 0);
    QCOMPARE(dm->Work1.recNo(), 1);
    // The corrections list adds nothing: "Pridaj" is off and opens nothing if called.
    m_grid->Button1Click();
    QCOMPARE(m_editor->shown, 1);
    // Called directly, because a disabled button would ignore a click. The handler itself must
    // refuse too, without a question.
    m_grid->Button3Click();
    QCOMPARE(MessageBox::count(), 0);
}

// The rows refer to the lists as sorted on screen: team row 2 is senec, competition row 1 is Liga,
// match row 0 is Čierna - senec.
void TestRecordsBrowse::deletes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("row");
    // NoAnswer marks the rows where a refusal is expected in place of a question.
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("remaining"); // a count that tells what is left
    QTest::addColumn<qint64>("expected");
    QTest::addColumn<bool>("setSenecFree"); // out of the league, its one match gone
    // The text names the competition and counts the matches: senec is in Liga and has one match
    // there.
    const QString refused =
        QStringLiteral("Mužstvo senec hrá v súťaži Liga (1 zápas). Najprv ho odstráňte zo súťaže.");
    QTest::newRow("team that plays is refused before any question")
        << 1 << 2 << int(MessageBox::NoAnswer) << refused << "SELECT count(*) FROM MUZSTVA" << qint64(4)
        << false;
    QTest::newRow("team that plays keeps its matches")
        << 1 << 2 << int(MessageBox::NoAnswer) << refused << "SELECT count(*) FROM VYSLEDKY" << qint64(4)
        << false;
    // Once senec is out of the league and its match is gone, it can be deleted: four teams become
    // three.
    QTest::newRow("team in no competition")
        << 1 << 2 << int(MessageBox::Yes) << "Naozaj vymazať mužstvo senec ?"
        << "SELECT count(*) FROM MUZSTVA" << qint64(3) << true;
    QTest::newRow("team, answered No") << 1 << 2 << int(MessageBox::No) << "Naozaj vymazať mužstvo senec ?"
                                       << "SELECT count(*) FROM MUZSTVA" << qint64(4) << true;
    QTest::newRow("competition")
        << 2 << 1 << int(MessageBox::Yes)
        << "Naozaj vymazať súťaž Liga ?\r\nPozor, budú vymazané aj všetky zápasy pre "
           "túto súťaž !!!"
        << "SELECT count(*) FROM SUTAZ" << qint64(1) << false;
    // Packs two counts into one number. The cup keeps its 1 match and 2 members, so 1 * 100 + 2 =
    // 102.
    QTest::newRow("competition takes its matches and members")
        << 2 << 1 << int(MessageBox::Yes)
        << "Naozaj vymazať súťaž Liga ?\r\nPozor, budú vymazané aj všetky zápasy pre túto súťaž !!!"
        << "SELECT (SELECT count(*) FROM VYSLEDKY) * 100 + (SELECT count(*) FROM SUTAZ_MUZSTVA)"
        << qint64(102) << false;
    QTest::newRow("match") << 3 << 0 << int(MessageBox::Yes) << "Naozaj vymazať zápas Čierna - senec ?"
                           << "SELECT count(*) FROM VYSLEDKY" << qint64(3) << false;
}

void TestRecordsBrowse::deletes()
{
    QFETCH(int, mode);
    QFETCH(int, row);
    QFETCH(int, answer);
    QFETCH(QString, question);
    QFETCH(QString, remaining);
    QFETCH(qint64, expected);
    QFETCH(bool, setSenecFree);
    // Done before the list is shown, so the window meets senec as a team that plays nowhere.
    if (setSenecFree) {
        TestFolder::exec(QStringLiteral("DELETE FROM SUTAZ_MUZSTVA WHERE ID_MUZSTVO = ?"), {m_senec});
        // Checks both sides of the match, since a team may be stored as home or as away.
        TestFolder::exec(QStringLiteral("DELETE FROM VYSLEDKY WHERE HOME = ? OR AWAY = ?"),
                         {m_senec, m_senec});
    }
    showList(mode);
    dm->Work1.setRecNo(row);
    // A refusal is one error box, answered OK.
    MessageBox::setNextAnswer(answer == MessageBox::NoAnswer ? MessageBox::Ok : MessageBox::Answer(answer));
    QTest::mouseClick(m_grid->Button3, Qt::LeftButton);
    QCOMPARE(MessageBox::lastText(), question);
    // Exactly one box: a refusal must not be followed by the question, nor a question by a second
    // box.
    QCOMPARE(MessageBox::count(), 1);
    QCOMPARE(count(remaining), expected);
    // A deletion reloads the list and starts at the top; a No or a refusal leaves the row where it
    // was.
    QCOMPARE(dm->Work1.recNo(), answer == MessageBox::Yes ? 0 : row);
    QCOMPARE(m_grid->DBGrid1->currentIndex().row(), dm->Work1.recNo());
    // The click gave the focus to the button, and the window has to hand it back to the grid.
    QCOMPARE(m_grid->focusWidget(), m_grid->DBGrid1);
}

void TestRecordsBrowse::deleteQuestionIsPlainText_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("shown");
    QTest::newRow("team") << 1 << "Naozaj vymazať mužstvo Slovan <B> ?";
    // Written with a bare line feed, as the label holds it. The text kept by MessageBox has a
    // carriage return too, so the test converts before comparing the two.
    QTest::newRow("competition")
        << 2
        << "Naozaj vymazať súťaž Dorast <U> ?\nPozor, budú vymazané aj všetky zápasy "
           "pre túto súťaž !!!";
    QTest::newRow("match") << 3 << "Naozaj vymazať zápas Slovan <B> - Dorast <U> ?";
}

// Names that look like markup are shown as typed, in a real box, whose "Nie" keeps the record.
void TestRecordsBrowse::deleteQuestionIsPlainText()
{
    QFETCH(int, mode);
    QFETCH(QString, shown);
    // The two renamed teams meet in one match, so its question carries markup in both names.
    TestFolder::exec(QStringLiteral("UPDATE MUZSTVA SET NAZOV = 'Slovan <B>' WHERE ID_MUZSTVO = ?"),
                     {m_cierna});
    TestFolder::exec(QStringLiteral("UPDATE MUZSTVA SET NAZOV = 'Dorast <U>' WHERE ID_MUZSTVO = ?"),
                     {m_senec});
    TestFolder::exec(QStringLiteral("UPDATE SUTAZ SET NAZOV = 'Dorast <U>' WHERE ID_SUTAZ = ?"), {m_liga});
    if (mode == 1) {
        // Only a team that plays nowhere is asked about; one that plays is refused.
        TestFolder::exec(QStringLiteral("DELETE FROM SUTAZ_MUZSTVA WHERE ID_MUZSTVO = ?"), {m_cierna});
        TestFolder::exec(QStringLiteral("DELETE FROM VYSLEDKY WHERE HOME = ? OR AWAY = ?"),
                         {m_cierna, m_cierna});
    }
    showList(mode);
    // The match list has no NAZOV column and is searched by its home team.
    const QString field = mode == 3 ? QStringLiteral("DOMACI") : QStringLiteral("NAZOV");
    const QString name = mode == 2 ? QStringLiteral("Dorast <U>") : QStringLiteral("Slovan <B>");
    // Looks the record up by name because the renaming changed the sort order. If it is missing,
    // the loop stops at the end and the next check fails.
    for (dm->Work1.first(); !dm->Work1.eof() && dm->Work1.asString(field) != name;)
        dm->Work1.next();
    QVERIFY(!dm->Work1.eof());
    const int row = dm->Work1.recNo();

    bool seen = false;
    // Both formats start as AutoText, which would interpret markup, so a box or label that was
    // never inspected cannot pass.
    Qt::TextFormat boxFormat = Qt::AutoText;
    Qt::TextFormat labelFormat = Qt::AutoText;
    QString labelText;
    // One number for three counts: 4 teams, 2 competitions and 4 matches give 424. For the team
    // case it is 423, as the match was removed above. This works while the last two counts stay
    // below ten.
    const qint64 before = count(QStringLiteral("SELECT count(*) FROM MUZSTVA")) * 100 +
                          count(QStringLiteral("SELECT count(*) FROM SUTAZ")) * 10 +
                          count(QStringLiteral("SELECT count(*) FROM VYSLEDKY"));
    // No answer is queued here, so a real box opens and has to be closed from the callback.
    QVERIFY(driveModal<QMessageBox>([&] { m_grid->Button3Click(); },
                                    [&](QMessageBox* box) {
                                        seen = true;
                                        boxFormat = box->textFormat();
                                        // Finds the label by the object name Qt gives it. The
                                        // label is checked as well as the box, since it is what
                                        // draws the text.
                                        if (auto* label =
                                                box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
                                            labelFormat = label->textFormat();
                                            labelText = label->text();
                                        }
                                        box->button(QMessageBox::No)->click();
                                    }));
    QVERIFY(seen);
    QCOMPARE(boxFormat, Qt::PlainText);
    QCOMPARE(labelFormat, Qt::PlainText);
    QCOMPARE(labelText, shown);
    QCOMPARE(MessageBox::lastText(), QString(shown).replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM MUZSTVA")) * 100 +
                 count(QStringLiteral("SELECT count(*) FROM SUTAZ")) * 10 +
                 count(QStringLiteral("SELECT count(*) FROM VYSLEDKY")),
             before);
    QCOMPARE(dm->Work1.recNo(), row);
}

void TestRecordsBrowse::emptyListErrorBox()
{
    // No competition has this id, so the two lists that depend on the active competition come up
    // empty.
    ActiveCompetitionId = 0;
    for (int mode : {3, 4}) {
        showList(mode);
        QVERIFY(dm->Work1.isEmpty());
        for (QPushButton* b : {m_grid->Button2, m_grid->Button3}) {
            // Deleting is off in the corrections list, so the box is checked three times in all:
            // twice for matches and once for corrections.
            if (!b->isEnabled())
                continue;
            // Cleared for each button, so that the count of 1 below belongs to this click alone.
            MessageBox::reset();
            MessageBox::setNextAnswer(MessageBox::Ok);
            b->setFocus();
            QTest::mouseClick(b, Qt::LeftButton);
            QCOMPARE(m_grid->focusWidget(), b); // the focus is not moved
            QCOMPARE(MessageBox::count(), 1);
            QCOMPARE(MessageBox::lastText(), QStringLiteral("Nie je evidovaný žiaden záznam !"));
        }
        // With no record to change, the editor must not open at all.
        QCOMPARE(m_editor->shown, 0);
        m_grid->close();
    }
}

void TestRecordsBrowse::gridAndListMoveTogether()
{
    showList(1);
    // First direction: moving the list moves the grid. The click and the arrow key below test the
    // other one.
    dm->Work1.setRecNo(2);
    QCOMPARE(m_grid->DBGrid1->currentIndex().row(), 2);
    // The row header carries a mark on the current row, while row 0 has none.
    QCOMPARE(m_grid->DBGrid1->model()->headerData(2, Qt::Vertical).toString().isEmpty(), false);
    QVERIFY(m_grid->DBGrid1->model()->headerData(0, Qt::Vertical).toString().isEmpty());

    const QRect cell = m_grid->DBGrid1->visualRect(m_grid->DBGrid1->model()->index(3, 0));
    QTest::mouseClick(m_grid->DBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(dm->Work1.recNo(), 3);
    QTest::keyClick(m_grid->DBGrid1, Qt::Key_Up);
    QCOMPARE(dm->Work1.recNo(), 2);

    // Neither Enter nor Ctrl+Delete in the grid does anything to the records.
    QTest::keyClick(m_grid->DBGrid1, Qt::Key_Return);
    // The key that deletes a record in some grids must not even raise the question here.
    QTest::keyClick(m_grid->DBGrid1, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(m_editor->shown, 0);
    QCOMPARE(MessageBox::count(), 0);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM MUZSTVA")), 4);
    QCOMPARE(dm->Work1.recordCount(), 4);
    QVERIFY(m_grid->DBGrid1->editTriggers() == QAbstractItemView::NoEditTriggers);

    // Enter on a focused button presses it.
    m_grid->Button2->setFocus();
    // The same Enter that did nothing in the grid opens the editor from the button.
    if (!driveModal<FakeEditor>([this] { QTest::keyClick(m_grid->Button2, Qt::Key_Return); },
                                [](FakeEditor* editor) { editor->accept(); }))
        return;
    QCOMPARE(m_editor->shown, 1);
}

void TestRecordsBrowse::cellColours()
{
    showList(2);
    QTableView* g = m_grid->DBGrid1;
    dm->Work1.setRecNo(1);
    // Makes one cell current, so that the picture holds all three cases: the current cell, the
    // rest of its row and the other rows.
    g->setCurrentIndex(g->model()->index(1, 1)); // the team count of the second competition
    const QImage image = g->viewport()->grab().toImage();
    const auto colourAt = [&](int row, int column) {
        const QRect r = g->visualRect(g->model()->index(row, column));
        // Samples two pixels in from the corner, to read the background and miss both the cell's
        // border and its text.
        return image.pixelColor(r.left() + 2, r.top() + 2);
    };
    // The current cell is darkest, the rest of its row light grey, and the other rows stay white.
    QCOMPARE(colourAt(1, 1), QColor(100, 100, 100));
    QCOMPARE(colourAt(1, 0), QColor(220, 220, 220));
    QCOMPARE(colourAt(0, 0), QColor(Qt::white));
    QCOMPARE(colourAt(0, 1), QColor(Qt::white));
}

void TestRecordsBrowse::searchButton()
{
    showList(3);
    // The score column is never searched.
    m_grid->DBGrid1->setCurrentIndex(m_grid->DBGrid1->model()->index(0, columnOf(QStringLiteral("SKORE"))));
    QTest::mouseClick(m_grid->Button4, Qt::LeftButton);
    // The search window may not have been created yet, so a null pointer passes as well as a
    // hidden window.
    QVERIFY(!fHladaj || !fHladaj->isVisible());

    // Any other column opens the search with that column.
    m_grid->DBGrid1->setCurrentIndex(m_grid->DBGrid1->model()->index(0, columnOf(QStringLiteral("HOSTIA"))));
    QString label;
    // The search runs modally, so its label is read from inside and the window is then rejected to
    // let the click return.
    if (!driveModal<TfHladaj>([this] { QTest::mouseClick(m_grid->Button4, Qt::LeftButton); },
                              [&](TfHladaj* search) {
                                  label = search->Label1->text();
                                  search->reject();
                              }))
        return;
    QCOMPARE(label, QStringLiteral("HOSTIA"));
    // The label shows the column's title and the global holds its field name. For this column the
    // two are the same word.
    QCOMPARE(SearchField, QStringLiteral("HOSTIA"));
}

// The main window uses the same query object, so closing has to release it completely: the query
// closed, the data set detached and the grid emptied.
void TestRecordsBrowse::closingUnbinds()
{
    showList(1);
    QVERIFY(dm->Work1.active());
    m_grid->close();
    QVERIFY(!dm->Work1.active());
    QVERIFY(dm->DS.dataSet() == nullptr);
    QCOMPARE(m_grid->DBGrid1->model()->rowCount(), 0);
    // The query is free again for the main window.
    dm->Work1.setSql(QStringLiteral("SELECT NAZOV FROM SUTAZ ORDER BY NAZOV COLLATE SLOVAK"));
    dm->Work1.open();
    QCOMPARE(dm->Work1.recordCount(), 2);
    // The query has two records again, but the closed grid must not pick them up.
    QCOMPARE(m_grid->DBGrid1->model()->rowCount(), 0);
}

QTEST_MAIN(TestRecordsBrowse)
#include "test_records_browse.moc"
