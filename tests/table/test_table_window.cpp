// The league-table window and the export window: views, grid set-up, drawing, export, copy.
#include "core/publish/Outputs.h"
#include "core/store/Database.h"
#include "core/store/Sport.h"
#include "core/table/HtmlFragment.h"
#include "core/table/Standings.h"
#include "core/util/Error.h"
#include "table/StringGrid.h"
#include "table/UExport.h"
#include "table/UTabulka.h"
#include "tests/common/ModalDialog.h"
#include "tests/common/SeasonCsv.h"
#include "tests/common/TableFixture.h"
#include "tests/common/TestFolder.h"
#include "widgets/Shared.h"
#include "widgets/Udm.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace TableFixture;

namespace {

// Row 0 holds the headers, so reading starts at row 1 and entry i of the result belongs to grid
// row i + 1. A grid with a header alone gives an empty list.
QStringList columnTexts(const TStringGrid* g, int col)
{
    QStringList out;
    for (int r = 1; r < g->rowCount(); ++r)
        out.append(g->cell(col, r));
    return out;
}

// The limit of 140 separates text from the backgrounds the grid paints. qGray gives navy (0, 0,
// 128) a value of 20, while the header's yellow and the grey 0xD7 rows both come to 215 and white
// to 255.
bool isDark(QRgb p)
{
    return qGray(p) < 140;
}

// Leftmost and rightmost column of dark (text) pixels inside r, or {-1, -1}.
QPair<int, int> inkSpan(const QImage& img, const QRect& r)
{
    // Both ends stay -1 when no dark pixel is found, which is how drawing() recognises an empty
    // cell.
    int lo = -1;
    int hi = -1;
    for (int x = r.left(); x <= r.right(); ++x)
        for (int y = r.top(); y <= r.bottom(); ++y)
            if (isDark(img.pixel(x, y))) {
                // Columns are scanned from left to right, so the first hit fixes lo and the last
                // one leaves its x in hi.
                if (lo < 0)
                    lo = x;
                hi = x;
                // One dark pixel settles a column. The break leaves the inner loop alone, and the
                // scan goes on with the next x.
                break;
            }
    return {lo, hi};
}

} // namespace

// Drives the table window and its export window through the globals fTabulka and fExport, as a
// user would. Qt Test calls init() before and cleanup() after each test function and data row, so
// a test starts with a new database, four teams without matches and windows not yet shown. A test
// inserts its matches or changes settings first and then calls show() or presses a view button,
// because that is when the window computes the table.
class TestTableWindow : public QObject
{
    Q_OBJECT
private slots:
    // The folder comes first, because the inserts that follow need its database. The Active...
    // globals tell the window which competition to show; tests that want another one overwrite
    // them before show().
    void init()
    {
        m_folder.reset(new TestFolder);
        // The name's number is one more than the index: m_teams[0] is "Mužstvo 1" and m_teams[3]
        // is "Mužstvo 4". The expected orders below rely on this.
        for (int i = 1; i <= 4; ++i)
            m_teams.append(TestFolder::insertTeam(QStringLiteral("Mužstvo %1").arg(i)));
        m_competition = TestFolder::insertCompetition(QStringLiteral("Okresná liga"), m_teams);
        ActiveCompetitionId = int(m_competition);
        ActiveCompetitionName = QStringLiteral("Okresná liga");
        ActiveTeamCount = 4;
        fTabulka = new TfTabulka;
        fExport = new TfExport(fTabulka);
    }

    // Runs after a failed test too, so one failure does not leak windows or rows into the next
    // test.
    void cleanup()
    {
        // fExport was constructed with fTabulka as its parent and goes with it. It must not be
        // deleted again, hence just the reset of its pointer.
        delete fTabulka;
        fTabulka = nullptr;
        fExport = nullptr;
        // The same test object serves the whole run and init() appends, so without this the next
        // test would have eight ids, the first four from a database that is gone.
        m_teams.clear();
        m_folder.reset();
    }

    // Mužstvo 4 loses 1 : 2 at home to Mužstvo 1, so the winner's score reads "2 : 1" from its own
    // side. Mužstvo 2 and 3 have not played but are listed, between the winner and the loser.
    void opensOnOverallView()
    {
        TestFolder::insertMatch(m_competition, QStringLiteral("2026-08-01"), m_teams[3], m_teams[0], 1, 2);
        fTabulka->show();
        // The grid and the panel are looked up by object name here, so this test also fails when
        // those names change. Other tests use the members directly.
        const TStringGrid* sg = fTabulka->findChild<TStringGrid*>(QStringLiteral("SG"));
        QVERIFY(sg && sg->isVisible());
        QCOMPARE(fTabulka->findChild<QLabel*>(QStringLiteral("Panel1"))->text(),
                 QStringLiteral("Okresná liga - Celkom  "));
        QCOMPARE(fTabulka->windowTitle(), QStringLiteral("  Tabuľka"));
        QCOMPARE(sg->colCount(), 9);
        // One header row and four teams.
        QCOMPARE(sg->rowCount(), 5);
        QList<int> widths;
        QStringList headers;
        for (int c = 0; c < sg->colCount(); ++c) {
            widths.append(sg->colWidth(c));
            headers.append(sg->cell(c, 0));
        }
        QCOMPARE(widths, (QList<int>{35, 200, 55, 55, 55, 55, 100, 60, 60}));
        QCOMPARE(headers,
                 (QStringList{"", "MUŽSTVO", "ZÁPASY", "VÝHRY", "REMÍZY", "PREHRY", "SKÓRE", "BODY", "+/-"}));
        // Positions run on without sharing: Mužstvo 2 and 3 have identical empty records and still
        // get 2 and 3.
        QCOMPARE(columnTexts(sg, 0), (QStringList{"1", "2", "3", "4"}));
        QCOMPARE(columnTexts(sg, 1), (QStringList{"Mužstvo 1", "Mužstvo 2", "Mužstvo 3", "Mužstvo 4"}));
        QCOMPARE(columnTexts(sg, 6), (QStringList{"2 : 1", "0 : 0", "0 : 0", "1 : 2"}));
        // This column is not the goal difference: one away win by a single goal gives 3, and the
        // same match gives the home side -3.
        QCOMPARE(columnTexts(sg, 8), (QStringList{"3", "0", "0", "-3"}));
    }

    // A hockey competition's grid: wins and losses after overtime or a shootout beside those in
    // regulation time, no draws, no "+/-", the points of its sport whatever the settings say.
    void hockeyColumns()
    {
        // Settings with "+/-" switched on, which the hockey grid must ignore: the headers expected
        // below end with "BODY".
        writeScoring(Scoring{2, 1, 0, true});
        dm->ADOConnection1.execute(QStringLiteral("UPDATE SUTAZ SET SPORT = 'hokejbal' WHERE ID_SUTAZ = ?"),
                                   {m_competition});
        // The match is inserted with its goals, and the way it was decided is written afterwards
        // into ROZHODNUTIE; 'pp' moves the win from "VÝHRY" to "VÝHRY PP/SN".
        const qint64 overtime = TestFolder::insertMatch(m_competition, QStringLiteral("2026-08-01"),
                                                        m_teams[0], m_teams[1], 3, 2);
        dm->ADOConnection1.execute(QStringLiteral("UPDATE VYSLEDKY SET ROZHODNUTIE = 'pp' WHERE ID = ?"),
                                   {overtime});
        TestFolder::insertMatch(m_competition, QStringLiteral("2026-08-01"), m_teams[2], m_teams[3], 5, 1);
        fTabulka->show();
        const TStringGrid* sg = fTabulka->SG;
        QStringList headers;
        for (int c = 0; c < sg->colCount(); ++c)
            headers.append(sg->cell(c, 0));
        QCOMPARE(headers, (QStringList{"", "MUŽSTVO", "ZÁPASY", "VÝHRY", "VÝHRY PP/SN", "PREHRY PP/SN",
                                       "PREHRY", "SKÓRE", "BODY"}));
        QStringList second;
        for (int c = 0; c < sg->colCount(); ++c)
            second.append(sg->cell(c, 2));
        // Mužstvo 3 won 5 : 1 in regulation time and is first. Mužstvo 1 won 3 : 2 in overtime:
        // one match, no regulation win, one win under PP/SN, no losses of either kind, 2 points.
        QCOMPARE(second, (QStringList{"2", "Mužstvo 1", "1", "0", "1", "0", "0", "3 : 2", "2"}));
    }

    // A volleyball competition's grid: matches, wins, losses, sets, rally points where set scores
    // are known, and the points of the count of sets.
    void volleyballColumns()
    {
        dm->ADOConnection1.execute(QStringLiteral("UPDATE SUTAZ SET SPORT = 'volejbal' WHERE ID_SUTAZ = ?"),
                                   {m_competition});
        const qint64 fiveSets = TestFolder::insertMatch(m_competition, QStringLiteral("2026-08-01"),
                                                        m_teams[0], m_teams[1], 3, 2);
        // The five sets add up to 25 + 20 + 25 + 20 + 15 = 105 rally points for the home side and
        // 20 + 25 + 20 + 25 + 10 = 100 for the visitors, the numbers expected under "LOPTY".
        dm->ADOConnection1.execute(QStringLiteral("UPDATE VYSLEDKY SET SETY = ? WHERE ID = ?"),
                                   {QStringLiteral("25:20, 20:25, 25:20, 20:25, 15:10"), fiveSets});
        // This match gets no set scores, so the rally points of its winner, Mužstvo 4, must stay
        // blank instead of showing zeros.
        TestFolder::insertMatch(m_competition, QStringLiteral("2026-08-01"), m_teams[2], m_teams[3], 0, 3);
        fTabulka->show();
        const TStringGrid* sg = fTabulka->SG;
        QStringList headers;
        for (int c = 0; c < sg->colCount(); ++c)
            headers.append(sg->cell(c, 0));
        QCOMPARE(headers, (QStringList{"", "MUŽSTVO", "ZÁPASY", "VÝHRY", "PREHRY", "SETY", "LOPTY", "BODY"}));
        QList<QStringList> rows;
        for (int r = 1; r <= 4; ++r) {
            QStringList row;
            for (int c = 0; c < sg->colCount(); ++c)
                row.append(sg->cell(c, r));
            rows.append(row);
        }
        // The count of sets gives the points: 3 for winning 3 : 0, 2 for winning 3 : 2 and 1 for
        // losing 2 : 3. That puts Mužstvo 4 above Mužstvo 1 although both won their one match.
        QCOMPARE(rows.at(0), (QStringList{"1", "Mužstvo 4", "1", "1", "0", "3 : 0", "", "3"}));
        QCOMPARE(rows.at(1), (QStringList{"2", "Mužstvo 1", "1", "1", "0", "3 : 2", "105 : 100", "2"}));
        QCOMPARE(rows.at(2), (QStringList{"3", "Mužstvo 2", "1", "0", "1", "2 : 3", "100 : 105", "1"}));
        // An ordinary run writes no picture. When the variable names a folder and the test is not
        // on a server, a picture that cannot be saved fails the test.
        if (const QString docs = qEnvironmentVariable("LIGOVKA_SCREENSHOTS");
            !docs.isEmpty() && !TestFolder::onServer())
            QVERIFY(fTabulka->grab().save(docs + QStringLiteral("/tabulka-volejbal.png")));
    }

    // The settings are read at every showing: without "+/-" the grid has 8 columns.
    void plusMinusOffOnNextShow()
    {
        // The first showing uses the default settings. They are changed while the window is
        // hidden, so the second showing has to rebuild the columns as well as the rows.
        fTabulka->show();
        fTabulka->hide();
        writeScoring(Scoring{2, 1, 0, false});
        TestFolder::insertMatch(m_competition, QStringLiteral("2026-08-01"), m_teams[1], m_teams[2], 1, 0);
        fTabulka->show();
        QCOMPARE(fTabulka->SG->colCount(), 8);
        // With 8 columns the last index is 7. Reading the removed column gives empty text, so no
        // old "+/-" header remains.
        QCOMPARE(fTabulka->SG->cell(8, 0), QString());
        QCOMPARE(fTabulka->SG->cell(1, 1), QStringLiteral("Mužstvo 2"));
        // A win brings 2 points under the new settings instead of the default 3, so the scoring
        // was read again along with the columns.
        QCOMPARE(fTabulka->SG->cell(7, 1), QStringLiteral("2"));
    }

    // A view starts from the order the previous one left; reopening starts from the loaded order.
    void viewButtonsKeepTiedOrder()
    {
        // The deductions are the sole difference between the teams at first: Mužstvo 1 and 3 stand
        // at -1, Mužstvo 2 and 4 at 0.
        setDeduction(m_competition, m_teams[0], 1);
        setDeduction(m_competition, m_teams[2], 1);
        fTabulka->show();
        // This is not a stable sort of 1, 2, 3, 4, which would put Mužstvo 1 before Mužstvo 3. It
        // is what exchanging places gives: 2 changes with 1, then 4 changes with 1, which ends
        // last.
        const QStringList overall{"Mužstvo 2", "Mužstvo 4", "Mužstvo 3", "Mužstvo 1"};
        QCOMPARE(columnTexts(fTabulka->SG, 1), overall);
        QCOMPARE(columnTexts(fTabulka->SG, 7), (QStringList{"0", "0", "-1", "-1"}));
        QTest::mouseClick(fTabulka->Button1, Qt::LeftButton);
        QCOMPARE(fTabulka->Panel1->text(), QStringLiteral("Okresná liga - Doma  "));
        QCOMPARE(columnTexts(fTabulka->SG, 1), overall);
        // Deductions do not count in the home view. With four equal teams nothing moves, and the
        // order of the overall view stays.
        QCOMPARE(columnTexts(fTabulka->SG, 7), (QStringList{"0", "0", "0", "0"}));
        // The match is added while the window is open, so the next view has to read the results
        // again to find it.
        TestFolder::insertMatch(m_competition, QStringLiteral("2026-08-01"), m_teams[3], m_teams[0], 0, 1);
        QTest::mouseClick(fTabulka->Button2, Qt::LeftButton);
        QCOMPARE(fTabulka->Panel1->text(), QStringLiteral("Okresná liga - Vonku  "));
        // Mužstvo 1, now with an away win, changes places with Mužstvo 2 from the head of the
        // previous order 2, 4, 3, 1. A stable sort would give 1, 2, 4, 3 here, so a different
        // sorting method shows up as a failure.
        QCOMPARE(columnTexts(fTabulka->SG, 1),
                 (QStringList{"Mužstvo 1", "Mužstvo 4", "Mužstvo 3", "Mužstvo 2"}));
        QTest::mouseClick(fTabulka->Button3, Qt::LeftButton);
        QCOMPARE(fTabulka->Panel1->text(), QStringLiteral("Okresná liga - Celkom  "));
        // Mužstvo 2 and 4 both have 0 points, but 4 lost its match 0 : 1 and drops behind. Mužstvo
        // 1 has 3 points less its deduction of 1, which makes the 2 expected below.
        QCOMPARE(columnTexts(fTabulka->SG, 1),
                 (QStringList{"Mužstvo 1", "Mužstvo 2", "Mužstvo 4", "Mužstvo 3"}));
        QCOMPARE(columnTexts(fTabulka->SG, 7), (QStringList{"2", "0", "0", "-1"}));
    }

    // Competition id 0 stands for no competition chosen. The grid keeps its header row alone, the
    // caption starts with the separator because the name is empty, and changing the view must work
    // on the empty table.
    void noTeams()
    {
        ActiveCompetitionId = 0;
        ActiveCompetitionName = QString();
        fTabulka->show();
        QCOMPARE(fTabulka->SG->rowCount(), 1);
        QCOMPARE(fTabulka->Panel1->text(), QStringLiteral(" - Celkom  "));
        QTest::mouseClick(fTabulka->Button2, Qt::LeftButton);
        QCOMPARE(fTabulka->SG->rowCount(), 1);
        QCOMPARE(fTabulka->Panel1->text(), QStringLiteral(" - Vonku  "));
    }

    // A database failure ends the view's handler; the grid stays hidden until a later view
    // completes, so no half-computed table is shown.
    void failureKeepsGridHidden()
    {
        fTabulka->show();
        // Renaming the table makes the view's query of VYSLEDKY fail while the connection stays
        // open, so the failure can be undone further down.
        TestFolder::exec(QStringLiteral("ALTER TABLE VYSLEDKY RENAME TO VYSLEDKY_STARE"));
        // The handler is called directly because the exception must reach the macro; Qt does not
        // support exceptions thrown through its event delivery, as a simulated click would do.
        QVERIFY_THROWS_EXCEPTION(AppError, fTabulka->Button1Click());
        QVERIFY(!fTabulka->SG->isVisible());
        TestFolder::exec(QStringLiteral("ALTER TABLE VYSLEDKY_STARE RENAME TO VYSLEDKY"));
        // The same handler succeeds once the table is back, so a failure does not block later
        // views.
        fTabulka->Button1Click();
        QVERIFY(fTabulka->SG->isVisible());
    }

    // Header yellow with navy text, rows white and light grey from row 1; position
    // right-aligned, name left-aligned, the rest centred; the top-left cell stays empty.
    void drawing()
    {
        // Mužstvo 1 wins and takes row 1, where the alignment of its position, name and score is
        // measured below.
        TestFolder::insertMatch(m_competition, QStringLiteral("2026-08-01"), m_teams[0], m_teams[1], 12, 0);
        fTabulka->show();
        TStringGrid* sg = fTabulka->SG;
        const QImage img = sg->grab().toImage();
        // Samples the background close to the lower left corner, one pixel in from the edges,
        // where neither centred nor right-aligned text reaches.
        auto colourAt = [&](int col, int row) {
            const QRect r = sg->cellRect(col, row);
            return QColor(img.pixel(r.left() + 1, r.bottom() - 1));
        };
        QCOMPARE(colourAt(0, 0), QColor(0xFF, 0xFF, 0x00));
        QCOMPARE(colourAt(4, 0), QColor(0xFF, 0xFF, 0x00));
        QCOMPARE(colourAt(2, 1), QColor(0xFF, 0xFF, 0xFF));
        QCOMPARE(colourAt(2, 2), QColor(0xD7, 0xD7, 0xD7));
        QCOMPARE(colourAt(5, 3), QColor(0xFF, 0xFF, 0xFF));
        QCOMPARE(colourAt(5, 4), QColor(0xD7, 0xD7, 0xD7));

        // The rectangles to be scanned lose their last pixel column and row, so that what is drawn
        // along the edge is not taken for text.
        const QRect corner = sg->cellRect(0, 0).adjusted(0, 0, -1, -1);
        QCOMPARE(inkSpan(img, corner).first, -1);
        bool navy = false;
        const QRect header = sg->cellRect(1, 0).adjusted(0, 0, -1, -1);
        // One pixel of exact navy is enough, since the edges of smoothed letters blend with the
        // yellow. Both loops must stop at the hit, because navy is assigned anew for each pixel
        // and the next one would reset it.
        for (int x = header.left(); x <= header.right() && !navy; ++x)
            for (int y = header.top(); y <= header.bottom() && !navy; ++y)
                navy = QColor(img.pixel(x, y)) == QColor(0x00, 0x00, 0x80);
        QVERIFY(navy);

        const QRect pos = sg->cellRect(0, 1).adjusted(0, 0, -1, -1);
        const auto posInk = inkSpan(img, pos);
        // In a column 35 pixels wide, ink starting more than 10 pixels from the left and ending
        // within 6 of the right edge can only be right-aligned.
        QVERIFY(posInk.first > pos.left() + 10);
        QVERIFY(posInk.second >= pos.right() - 6);
        const QRect name = sg->cellRect(1, 1).adjusted(0, 0, -1, -1);
        const auto nameInk = inkSpan(img, name);
        // Left-aligned text starts 2 to 5 pixels in, which leaves room for the blank strip some
        // letters have before their first stroke. It also has to end before the middle of the wide
        // column.
        QVERIFY(nameInk.first >= name.left() + 2 && nameInk.first <= name.left() + 5);
        QVERIFY(nameInk.second < name.center().x());
        const QRect score = sg->cellRect(6, 1).adjusted(0, 0, -1, -1);
        const auto scoreInk = inkSpan(img, score);
        QVERIFY(scoreInk.first > score.left() + 10);
        // The middle of the ink may differ from the middle of the cell by 2 pixels, for rounding
        // and the uneven blank space around digits.
        QVERIFY(qAbs((scoreInk.first + scoreInk.second) / 2 - score.center().x()) <= 2);
    }

    // "Export" fills the memo from the grid, selected and focused; "Kopírovať" and the copy
    // key put it on the clipboard with CR LF line ends; Enter and Esc do not close the window.
    void exportAndCopy()
    {
        TestFolder::insertMatch(m_competition, QStringLiteral("2026-08-01"), m_teams[0], m_teams[1], 3, 3);
        TestFolder::insertMatch(m_competition, QStringLiteral("2026-08-02"), m_teams[2], m_teams[3], 0, 2);
        fTabulka->show();
        QTest::mouseClick(fTabulka->Button1, Qt::LeftButton);
        // The home view is on screen, so the expected text is built from the home table. Were the
        // export to take the overall table instead, the comparison with the memo would fail, as
        // both matches also count for the visitors there.
        const QStringList expected = htmlFragment(fTabulka->standings().gridTexts(kHome), true);
        QVERIFY(expected.join(QLatin1Char('\n')).contains(QStringLiteral(">Mužstvo 3</font>")));

        // The dialog's state is gathered here and compared after it closes. A failed QCOMPARE
        // returns from the function it stands in, and inside the lambda that would skip the click
        // that closes the dialog.
        QString memo, selected, copied, copiedByKey;
        bool focused = false, openAfterKeys = false;
        QGuiApplication::clipboard()->clear();
        if (!driveModal<TfExport>([] { QTest::mouseClick(fTabulka->Button4, Qt::LeftButton); },
                                  [&] {
                                      memo = fExport->MemoP->toPlainText();
                                      focused = fExport->focusWidget() == fExport->MemoP;
                                      // selectedText() separates lines with U+2029 instead of a
                                      // line feed, so further down its length is compared with the
                                      // memo's and not its characters.
                                      selected = fExport->MemoP->textCursor().selectedText();
                                      // Escape goes to the memo and to the window itself, Return
                                      // and Enter to the copy button while it has the focus;
                                      // openAfterKeys then records that none of them closed the
                                      // window.
                                      QTest::keyClick(fExport->MemoP, Qt::Key_Escape);
                                      fExport->BitBtn1->setFocus();
                                      QTest::keyClick(fExport->BitBtn1, Qt::Key_Return);
                                      QTest::keyClick(fExport->BitBtn1, Qt::Key_Enter);
                                      QTest::keyClick(fExport, Qt::Key_Escape);
                                      openAfterKeys = fExport->isVisible();
                                      QTest::mouseClick(fExport->BitBtn1, Qt::LeftButton);
                                      copied = QGuiApplication::clipboard()->text();
                                      // Emptied between the two ways of copying, or the text left
                                      // by the button would pass for the work of Ctrl+C.
                                      QGuiApplication::clipboard()->clear();
                                      QTest::keyClick(fExport->MemoP, Qt::Key_C, Qt::ControlModifier);
                                      copiedByKey = QGuiApplication::clipboard()->text();
                                      QTest::mouseClick(fExport->BitBtn2, Qt::LeftButton);
                                  }))
            return;
        QVERIFY(!fExport->isVisible());
        QCOMPARE(memo, expected.join(QLatin1Char('\n')));
        QVERIFY(focused);
        QCOMPARE(selected.size(), memo.size());
        QVERIFY(openAfterKeys);
        QCOMPARE(copied, crlfText(expected));
        QCOMPARE(copiedByKey, crlfText(expected));

        // Exporting again without another view gives the same text.
        if (!driveModal<TfExport>([] { fTabulka->Button4Click(); },
                                  [&] {
                                      memo = fExport->MemoP->toPlainText();
                                      fExport->close();
                                  }))
            return;
        QCOMPARE(memo, expected.join(QLatin1Char('\n')));
    }

    // The window has no default button: Enter in the grid computes nothing, Enter on a
    // focused view button presses it.
    void enterPressesOnlyAFocusedButton()
    {
        fTabulka->show();
        // Keyboard focus takes effect in the active window, so the setFocus() calls below need
        // this wait.
        QVERIFY(QTest::qWaitForWindowActive(fTabulka));
        // Both properties matter: an autoDefault button in a dialog becomes the default one when
        // it gets the focus and would then answer Enter.
        for (QPushButton* b : fTabulka->findChildren<QPushButton*>())
            QVERIFY2(!b->isDefault() && !b->autoDefault(), qPrintable(b->objectName()));
        // Starts from a view that is not the opening one, so a stray press of the home or the
        // overall button would be seen.
        QTest::mouseClick(fTabulka->Button2, Qt::LeftButton);
        QCOMPARE(fTabulka->view(), kAway);
        fTabulka->SG->setFocus();
        // Qt reports the main key as Key_Return and the one on the keypad as Key_Enter, so both
        // are sent.
        QTest::keyClick(fTabulka->SG, Qt::Key_Return);
        QTest::keyClick(fTabulka->SG, Qt::Key_Enter);
        QCOMPARE(fTabulka->view(), kAway);
        QVERIFY(fTabulka->isVisible());
        fTabulka->Button1->setFocus();
        QTest::keyClick(fTabulka->Button1, Qt::Key_Return);
        QCOMPARE(fTabulka->view(), kHome);
        fTabulka->Button3->setFocus();
        QTest::keyClick(fTabulka->Button3, Qt::Key_Enter);
        QCOMPARE(fTabulka->view(), kOverall);
    }

    // A name that looks like markup is shown as typed.
    void competitionNameAsTyped()
    {
        // "<U>" is a tag Qt's rich text knows; a label left to detect the format itself could
        // underline instead of showing it.
        ActiveCompetitionName = QStringLiteral("Dorast <U>");
        fTabulka->show();
        // text() returns the string as it was set whatever the format, so the format needs a check
        // of its own.
        QCOMPARE(fTabulka->Panel1->textFormat(), Qt::PlainText);
        QCOMPARE(fTabulka->Panel1->text(), QStringLiteral("Dorast <U> - Celkom  "));
    }

    // The copy takes what the memo holds, the user's changes included.
    void copyAfterEditing()
    {
        fTabulka->show();
        if (!driveModal<TfExport>([] { fTabulka->Button4Click(); },
                                  [] {
                                      // The text has two lines and no line end after the second.
                                      // The copy puts CR LF after both, the last one included.
                                      fExport->MemoP->setPlainText(QStringLiteral("<p>Tabuľka</p>\n<table>"));
                                      fExport->BitBtn1Click();
                                      fExport->BitBtn2Click();
                                  }))
            return;
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("<p>Tabuľka</p>\r\n<table>\r\n"));
    }

    // Real seasons of other sports in the window: the official table, with the columns of the sport.
    // Each row of the final file is compared with the grid's row rebuilt in the file's order.
    void realSeasonsOfOtherSports_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("sport");
        QTest::addColumn<QString>("rule");
        // The grid's column giving each column of the final file; "a:0" and "a:1" are the two
        // sides of a "won : lost" cell. Both the grid and the hockey file count the wins (and the
        // losses) after overtime and after a shootout together.
        QTest::addColumn<QStringList>("fromGrid");
        // The points come fourth in the final file but in column 8 of the hockey grid, hence the
        // "8" after "2". "7:0" and "7:1" take the goals for and against from the score in column
        // 7.
        QTest::newRow("Liiga 2024/25, wins in regulation time first")
            << "liiga-2024-25"
            << "hokej"
            << "vyhry-rc/vyhry-rc" << QStringList{"0", "1", "2", "8", "3", "4", "5", "6", "7:0", "7:1"};
        // The volleyball grid has its points in column 7 and the sets in column 5; the rally
        // points in column 6 are not compared.
        QTest::newRow("FIVB 2022 pool B, wins before points")
            << "fivb-wch-women-2022-poolB"
            << "volejbal"
            << "fivb" << QStringList{"0", "1", "2", "7", "3", "4", "5:0", "5:1"};
    }

    void realSeasonsOfOtherSports()
    {
        QFETCH(QString, file);
        QFETCH(QString, sport);
        QFETCH(QString, rule);
        QFETCH(QStringList, fromGrid);
        // LIGOVKA_SEASONS has to be a string literal, since the compiler joins it with "/" into
        // one.
        const QString base = QStringLiteral(LIGOVKA_SEASONS "/") + file;
        const SeasonCsv::Season season = SeasonCsv::load(base + QStringLiteral(".csv"), {}, file);
        QVERIFY(!season.lines.isEmpty());
        Connection& c = dm->ADOConnection1;
        {
            Transaction t(c);
            // The sport and the order rule are stored before the window is shown, because both the
            // columns and the order depend on them.
            c.execute(QStringLiteral("UPDATE SUTAZ SET SPORT = ?, PORADIE = ? WHERE ID_SUTAZ = ?"),
                      {sport, rule, season.competition});
            // The sixth column says how a hockey game was decided, or a volleyball match's set scores.
            for (const QString& line : season.lines) {
                const QStringList v = line.trimmed().split(QLatin1Char(','));
                QVERIFY(v.size() == 6);
                // Both texts start empty and one of them is filled according to the sport. A
                // hockey game marked neither OT nor SO keeps an empty decision, which means
                // regulation time.
                QString decided;
                QString sets;
                if (sport == QLatin1String("volejbal"))
                    sets = setScoresText(*parseSetScores(v[5]));
                else
                    decided = v[5] == QLatin1String("OT")   ? QStringLiteral("pp")
                              : v[5] == QLatin1String("SO") ? QStringLiteral("sn")
                                                            : QString();
                // The line's date, home team and away team identify the match; teamIds turns the
                // names used in the file into ids of this database.
                c.execute(
                    QStringLiteral("UPDATE VYSLEDKY SET ROZHODNUTIE = ?, SETY = ? WHERE ID_SUTAZ = ? AND "
                                   "DATUM = ? AND HOME = ? AND AWAY = ?"),
                    {decided, sets, season.competition, v[0], season.teamIds[v[1]], season.teamIds[v[2]]});
            }
            t.commit();
        }
        // Replaces the competition set up by init(); the window follows these globals when shown.
        ActiveCompetitionId = int(season.competition);
        ActiveCompetitionName = file;
        ActiveTeamCount = int(season.teamIds.size());
        fTabulka->show();
        const TStringGrid* sg = fTabulka->SG;
        QList<QStringList> shown;
        for (int r = 1; r < sg->rowCount(); ++r) {
            QStringList row;
            for (const QString& from : fromGrid) {
                const QStringList sides = from.split(QLatin1Char(':'));
                const QString cell = sg->cell(sides[0].toInt(), r);
                // From a cell "3 : 1" the entry "5:0" takes "3" and "5:1" takes "1". value() gives
                // empty text when a side is absent, so a malformed cell fails the comparison
                // instead of stopping the program.
                row.append(sides.size() == 2 ? cell.split(QStringLiteral(" : ")).value(sides[1].toInt())
                                             : cell);
            }
            shown.append(row);
        }
        QList<QStringList> official = SeasonCsv::readFinalTable(base + QStringLiteral(".final.csv"));
        QVERIFY(!official.isEmpty());
        QCOMPARE(shown, official);
    }

    // A real season with the Italian rule: the official table, the note under it naming why, and
    // the note in the export; the home view has no note.
    void tieRuleAndNote()
    {
        const QString base = QStringLiteral(LIGOVKA_SEASONS "/serie-a-2017-18");
        const SeasonCsv::Season season =
            SeasonCsv::load(base + QStringLiteral(".csv"), {}, QStringLiteral("Serie A 2017/18"));
        QVERIFY(!season.lines.isEmpty());
        // The rule is saved for this competition before the window opens, so the first showing
        // already uses it.
        saveTieRule(dm->Work2, int(season.competition), *tiePreset(QStringLiteral("serie-a")));
        ActiveCompetitionId = int(season.competition);
        ActiveCompetitionName = QStringLiteral("Serie A 2017/18");
        ActiveTeamCount = 20;
        fTabulka->show();
        const TStringGrid* sg = fTabulka->SG;
        QList<QStringList> shown;
        // Columns 0, 1 and 7 are the position, the name and the points, the three that the final
        // file is compared by.
        for (int r = 1; r < sg->rowCount(); ++r)
            shown.append({sg->cell(0, r), sg->cell(1, r), sg->cell(7, r)});
        QCOMPARE(shown, SeasonCsv::readFinalTable(base + QStringLiteral(".final.csv")));
        QVERIFY(fTabulka->Label1->isVisible());
        const QString note = fTabulka->Label1->text();
        QVERIFY2(
            note.startsWith(QStringLiteral("Pri rovnosti bodov: Taliansko, poradie po skončení súťaže.\n")),
            qPrintable(note));
        QVERIFY2(note.contains(QStringLiteral("Inter pred Lazio Roma (72 b.): body zo vzájomných zápasov")),
                 qPrintable(note));
        // The grid ends where the note begins.
        QVERIFY(sg->geometry().bottom() <= fTabulka->Label1->geometry().top());
        QVERIFY(fTabulka->Label1->geometry().bottom() < fTabulka->height());
        if (const QString dir = qEnvironmentVariable("LIGOVKA_SHOTS"); !dir.isEmpty())
            fTabulka->grab().save(dir + QStringLiteral("/tabulka-poradie.png"));

        QString memo;
        if (!driveModal<TfExport>([] { fTabulka->Button4Click(); },
                                  [&] {
                                      memo = fExport->MemoP->toPlainText();
                                      fExport->close();
                                  }))
            return;
        // The note has to follow the closing table tag directly, in a paragraph of its own.
        QVERIFY(memo.contains(
            QStringLiteral("</table>\n<p><font face=\"Verdana\" size=\"1\">Pri rovnosti bodov")));

        // Without a note the grid takes back the room it had given up, which the fixed height
        // checks.
        QTest::mouseClick(fTabulka->Button1, Qt::LeftButton);
        QVERIFY(!fTabulka->Label1->isVisible());
        QCOMPARE(sg->height(), 529);
    }

private:
    std::unique_ptr<TestFolder> m_folder;
    // Ids in the order of creation; init() fills the list and cleanup() has to empty it.
    QList<qint64> m_teams;
    qint64 m_competition = 0;
};

QTEST_MAIN(TestTableWindow)
#include "test_table_window.moc"
