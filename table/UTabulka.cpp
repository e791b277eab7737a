/*
 * Shows the league table of the active competition in three views: home, away and overall.
 * FormShow loads the teams and the points into m_table and opens the overall view; computeView
 * rebuilds the grid from the match results for the view asked for and puts the notes from tieNotes
 * below it. When watched records change, m_live calls Obnov, which recomputes the view kept in
 * m_view. The export takes its texts from the grid, so it depends on a view having been computed.
 */
#include "table/UTabulka.h"

#include "charts/UStatistiky.h"

#include "core/publish/FragmentRenderer.h"
#include "core/publish/Outputs.h"
#include "core/records/ChangeWatcher.h"
#include "core/table/HtmlFragment.h"
#include "table/StringGrid.h"
#include "table/UExport.h"
#include "widgets/Fonts.h"
#include "widgets/LiveRefresh.h"
#include "widgets/Shared.h"
#include "widgets/SlotGuard.h"
#include "widgets/Udm.h"
#include "widgets/WindowMakeup.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>

TfTabulka* fTabulka = nullptr;

namespace {

const QColor kTeal(0x00, 0x80, 0x80);
const QColor kLightYellow(0xFF, 0xFF, 0xE1);
const QColor kHeaderFill(0xFF, 0xFF, 0x00);
const QColor kHeaderText(0x00, 0x00, 0x80);
const QColor kOddRow(0xFF, 0xFF, 0xFF);
const QColor kEvenRow(0xD7, 0xD7, 0xD7);

QPushButton* viewButton(QWidget* parent, const QString& name, const QString& caption, int left)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setGeometry(left, 0, 85, 41);
    b->setFont(uiFont(QStringLiteral("MS Sans Serif"), 16));
    // The window has no default button: Enter in the grid must not recompute a view.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

} // namespace

// tableColumns reads m_table.scoring in the initialiser list. Members are initialised in the order
// the class declares them, so m_table has to be declared before m_columns.
TfTabulka::TfTabulka(QWidget* parent)
    : QDialog(parent), m_columns(tableColumns(m_table.scoring)),
      m_live(new LiveRefresh(this, [this] { Obnov(); }))
{
    setObjectName(QStringLiteral("fTabulka"));
    setWindowTitle(QStringLiteral("  Tabuľka"));
    setModal(true);
    setFixedSize(792, 566);
    setFont(uiFontPoints(QStringLiteral("MS Sans Serif"), 8));
    setBackground(this, kTeal);

    Panel1 = new QLabel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, -5, 793, 49);
    Panel1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Panel1->setTextFormat(Qt::PlainText); // the competition's name as typed, never as markup
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(1);
    Panel1->setMargin(2);
    Panel1->setFont(uiFont(QStringLiteral("MS Sans Serif"), 16));
    QPalette panelPal = Panel1->palette();
    panelPal.setColor(QPalette::Window, kLightYellow);
    panelPal.setColor(QPalette::WindowText, kTeal);
    Panel1->setPalette(panelPal);
    Panel1->setAutoFillBackground(true);

    Button1 = viewButton(this, QStringLiteral("Button1"), QStringLiteral("Doma"), 0);
    Button2 = viewButton(this, QStringLiteral("Button2"), QStringLiteral("Vonku"), 84);
    Button3 = viewButton(this, QStringLiteral("Button3"), QStringLiteral("Celkom"), 168);
    Button4 = viewButton(this, QStringLiteral("Button4"), QStringLiteral("Export"), 252);
    // The season's story is looked for beside the table it ends in.
    Button5 = viewButton(this, QStringLiteral("Button5"), QStringLiteral("Štatistiky"), 336);

    SG = new TStringGrid(this);
    SG->setObjectName(QStringLiteral("SG"));
    SG->setGeometry(1, 41, 791, 529);
    SG->setDefaultRowHeight(20);
    SG->setOnDrawCell([this](QPainter& canvas, int col, int row, const QRect& rect) {
        SGDrawCell(canvas, col, row, rect);
    });
    SG->setColCount(5);
    SG->setRowCount(1);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText); // team names as typed
    Label1->setWordWrap(true);
    Label1->setMargin(4);
    Label1->setFont(uiFontPoints(QStringLiteral("MS Sans Serif"), 8));
    QPalette notePal = Label1->palette();
    notePal.setColor(QPalette::Window, kLightYellow);
    notePal.setColor(QPalette::WindowText, Qt::black);
    Label1->setPalette(notePal);
    Label1->setAutoFillBackground(true);
    Label1->hide();

    setTabOrder(Button1, Button2);
    setTabOrder(Button2, Button3);
    setTabOrder(Button3, Button4);
    setTabOrder(Button4, Button5);
    setTabOrder(Button5, SG);

    connectGuarded(Button1, &QPushButton::clicked, this, &TfTabulka::Button1Click);
    connectGuarded(Button2, &QPushButton::clicked, this, &TfTabulka::Button2Click);
    connectGuarded(Button3, &QPushButton::clicked, this, &TfTabulka::Button3Click);
    connectGuarded(Button5, &QPushButton::clicked, this, &TfTabulka::Button5Click);
    connectGuarded(Button4, &QPushButton::clicked, this, &TfTabulka::Button4Click);
}

void TfTabulka::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as when a minimised window is
    // restored; they must not load the data again or throw away the chosen view.
    if (!event->spontaneous()) {
        centreOnDesktop(this);
        guarded([this] { FormShow(); });
    }
}

void TfTabulka::keyPressEvent(QKeyEvent* event)
{
    // Without Qt's automatic default, Enter on a focused button presses it here.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()); button && button->isEnabled())
            button->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The points have to be in m_table before the first computeView, since the columns depend on them.
// Following changes starts last, when there is a table to refresh, and is limited to the standings
// tables of this competition.
void TfTabulka::FormShow()
{
    LeagueStore store(dm->Work2, ProgramFolder);
    loadMembers(m_table, store, {ActiveCompetitionId});
    m_table.scoring = store.scoring({ActiveCompetitionId});
    Button3Click();
    m_live->follow([](const QList<RecordChange>& changes) {
        return concerns(changes, standingsTables(), ActiveCompetitionId);
    });
}

// Keeps the view, the scroll position and the focus as they were. The position is read first and
// set back after computeView, because the scroll bar can take it only when the rows are there
// again.
void TfTabulka::Obnov()
{
    const int top = SG->verticalScrollBar()->value();
    QWidget* focus = focusWidget(); // the grid gives it up while it is hidden
    LeagueStore store(dm->Work2);
    loadMembers(m_table, store, {ActiveCompetitionId});
    computeView(m_view);
    SG->verticalScrollBar()->setValue(top);
    if (focus)
        focus->setFocus();
}

void TfTabulka::Button1Click()
{
    computeView(kHome);
}

void TfTabulka::Button2Click()
{
    computeView(kAway);
}

void TfTabulka::Button3Click()
{
    computeView(kOverall);
}

// The order of the calls matters: vycisti comes before applyMatches, so that a view does not build
// on the one before it, and order comes before gridTexts, whose first row becomes the first team
// shown.
void TfTabulka::computeView(TableView view)
{
    // Indexed by the number of the view, so the order of the texts has to follow the values of
    // TableView; a new view needs its entry here.
    static const char* const suffix[] = {"", " - Doma  ", " - Vonku  ", " - Celkom  "};
    Panel1->setText(ActiveCompetitionName + QString::fromUtf8(suffix[int(view)]));
    m_table.vycisti();
    // The user sees the finished table only; after a failure the grid stays hidden.
    SG->hide();
    NastavSG(view);
    m_table.applyMatches(LeagueStore(dm->Work1).results({ActiveCompetitionId}), view);
    m_table.order(view);
    const QList<QStringList> rows = m_table.gridTexts(view);
    // Row 0 of the grid is the header, so the first team, i = 0, goes to row 1.
    for (int i = 0; i < rows.size(); ++i)
        for (int c = 0; c < rows.at(i).size(); ++c)
            SG->setCell(c, i + 1, rows.at(i).at(c));
    // Set only when the grid is filled, so that after a failure above Obnov goes back to the last
    // view that was completed.
    m_view = view;
    showNotes(tieNotes(m_table, view));
    SG->show();
}

void TfTabulka::showNotes(const QStringList& notes)
{
    // The grid gives up the room the note needs at the bottom of the window.
    Label1->setText(notes.join(QLatin1Char('\n')));
    // The height depends on how the text wraps, so the text is set first. A note 20 pixels high
    // leaves the grid 566 - 41 - 20 = 505 and puts the label at 546; without notes the grid gets
    // its full 529 back.
    const int noteHeight = notes.isEmpty() ? 0 : Label1->heightForWidth(791);
    SG->setGeometry(1, 41, 791, notes.isEmpty() ? 529 : height() - 41 - noteHeight);
    Label1->setGeometry(1, 566 - noteHeight, 791, noteHeight);
    Label1->setVisible(!notes.isEmpty());
}

void TfTabulka::NastavSG(TableView view)
{
    if (view >= kHome && view <= kOverall) {
        m_columns = tableColumns(m_table.scoring);
        const int columns = int(m_columns.size());
        SG->setColCount(columns);
        for (int c = 0; c < columns; ++c)
            SG->setColWidth(c, m_columns.at(c).gridWidth);
        for (int c = 1; c < columns; ++c)
            SG->setCell(c, 0, m_columns.at(c).heading);
    }
    // One row per team that was loaded, however many the competition declares.
    SG->setRowCount(int(m_table.muzstva.size()) + 1);
}

// Fills the whole of Rect first, then narrows the copy r so that the text keeps two pixels from
// the edge. Row 1, the first team, is odd and white; row 2 is grey.
void TfTabulka::SGDrawCell(QPainter& canvas, int ACol, int ARow, const QRect& Rect)
{
    QRect r = Rect;
    const QString text = SG->cell(ACol, ARow);
    int align = Qt::AlignTop | Qt::TextSingleLine;
    if (ARow == 0) {
        canvas.fillRect(r, kHeaderFill);
        canvas.setFont(uiFontPoints(QStringLiteral("MS Sans Serif"), 9, true));
        canvas.setPen(kHeaderText);
        r.setTop(r.top() + 2);
        align |= Qt::AlignHCenter;
    } else {
        canvas.fillRect(r, ARow % 2 == 1 ? kOddRow : kEvenRow);
        canvas.setFont(uiFontPoints(QStringLiteral("MS Sans Serif"), 8));
        canvas.setPen(Qt::black);
        r.setTop(r.top() + 2);
        // A column beyond the entries of m_columns is centred, which keeps at() from being called
        // with an index past the end.
        const ColumnAlign column =
            ACol < m_columns.size() ? m_columns.at(ACol).gridAlign : ColumnAlign::Centre;
        if (column == ColumnAlign::Right) {
            r.setRight(r.right() - 2);
            align |= Qt::AlignRight;
        } else if (column == ColumnAlign::Left) {
            r.setLeft(r.left() + 2);
            align |= Qt::AlignLeft;
        } else {
            align |= Qt::AlignHCenter;
        }
    }
    // The clip keeps a long name inside its cell, within any clip already set, and restore takes
    // it off again for the next cell.
    canvas.save();
    canvas.setClipRect(r, Qt::IntersectClip);
    canvas.drawText(r, align, text);
    canvas.restore();
}

QList<QStringList> TfTabulka::gridRows() const
{
    QList<QStringList> rows;
    for (int row = 1; row < SG->rowCount(); ++row) {
        QStringList cells;
        for (int c = 0; c < SG->colCount(); ++c)
            cells.append(SG->cell(c, row));
        rows.append(cells);
    }
    return rows;
}

void TfTabulka::Button4Click()
{
    // Made at the first export and used again for later ones, hence the clear() before new lines
    // go in.
    if (!fExport)
        fExport = new TfExport(this);
    // The export takes the grid's texts, so it always carries the view last computed.
    fExport->MemoP->clear();
    fExport->setLines(tableFragment(gridRows(), m_table.scoring, tieNotes(m_table, m_view)));
    fExport->exec();
}

void TfTabulka::Button5Click()
{
    TfStatistiky statistiky(this);
    statistiky.exec();
}
