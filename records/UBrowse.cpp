/*
 * Runs the browse window for the list that BrowseMode names, with adding, editing, deleting,
 * searching and sorting by title. Showing it binds the shared query Work1 to the grid and loads
 * the list; from then on the query's row and the grid's current cell follow each other. Editors
 * get their orders and answer through the globals IsNewRecord, CurrentRecordId and RecordSaved,
 * after which the list is read again on the right key. Changes made elsewhere reload it with the
 * view kept. Closing releases the query, and m_bound keeps late signals from touching it.
 */
#include "records/UBrowse.h"

#include "records/KnockoutFields.h"

#include "core/records/BrowseRights.h"
#include "core/records/ChangeWatcher.h"
#include "core/util/DateFormats.h"
#include "records/BrowseModel.h"
#include "records/RecordEditors.h"
#include "records/UHladaj.h"
#include "widgets/LiveRefresh.h"
#include "widgets/MessageBox.h"
#include "widgets/Shared.h"
#include "widgets/SlotGuard.h"
#include "widgets/Udm.h"
#include "widgets/WindowMakeup.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

TBrowseGrid* BrowseGrid = nullptr;

namespace {

const QString kNoRecord = QStringLiteral("Nie je evidovaný žiaden záznam !");

// Paints every data cell through the window's DBGrid1DrawColumnCell.
class CellPainter : public QStyledItemDelegate
{
public:
    explicit CellPainter(TBrowseGrid* owner) : QStyledItemDelegate(owner), m_owner(owner) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        m_owner->DBGrid1DrawColumnCell(painter, option, index);
    }

private:
    TBrowseGrid* m_owner;
};

// Widths of the columns for which the list gives none.
int defaultWidth(BrowseList mode, const QString& field)
{
    if (field == QLatin1String("NAZOV"))
        return mode == BrowseList::Teams ? 440 : 300;
    if (field == QLatin1String("POCET"))
        return 130;
    return 110;
}

QPushButton* makeBrowseButton(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    QFont f = b->font();
    f.setPixelSize(16);
    b->setFont(f);
    b->setFixedHeight(49);
    b->setMinimumWidth(100);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Enter in the grid must not press a button; the window presses the focused one itself.
    b->setAutoDefault(false);
    return b;
}

} // namespace

// The live refresh is handed ObnovZoznam, so reloads it sets off keep the user's view, while those
// the window starts itself go through ZobrazGrid.
TBrowseGrid::TBrowseGrid(QWidget* parent)
    : QDialog(parent), m_model(new BrowseModel(this)),
      m_live(new LiveRefresh(this, [this] { ObnovZoznam(); }))
{
    setObjectName(QStringLiteral("BrowseGrid"));
    // A little wider than the list needs with an 8-point font: dates here are "28. 12. 2026".
    resize(500, 381);
    setBackground(this, QColor(0, 128, 128));

    Button1 = makeBrowseButton(this, "Button1", QStringLiteral("Pridaj"));
    Button2 = makeBrowseButton(this, "Button2", QStringLiteral("Uprav"));
    Button3 = makeBrowseButton(this, "Button3", QStringLiteral("Vymaž"));
    Button4 = makeBrowseButton(this, "Button4", QStringLiteral("Hľadaj"));

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(m_model);
    DBGrid1->setItemDelegate(new CellPainter(this));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Single cells are selected, not rows, because the current column matters too: it decides the
    // field for the search and the colour of the cell.
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    DBGrid1->setTabKeyNavigation(true);
    DBGrid1->setShowGrid(true);
    DBGrid1->setWordWrap(false);
    DBGrid1->setPalette(QPalette(Qt::white));
    QFont cells = DBGrid1->font();
    cells.setPixelSize(12);
    DBGrid1->setFont(cells);
    QHeaderView* titles = DBGrid1->horizontalHeader();
    titles->setSectionsMovable(true);
    titles->setSectionsClickable(true);
    titles->setHighlightSections(false);
    titles->setSortIndicatorShown(false);
    titles->setStretchLastSection(false);
    titles->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: yellow; color: black;"
                                         " font-weight: bold; border: 0px; border-right: 1px solid gray;"
                                         " border-bottom: 1px solid gray; padding: 2px; }"));
    QHeaderView* indicator = DBGrid1->verticalHeader();
    indicator->setSectionsClickable(false);
    indicator->setSectionResizeMode(QHeaderView::Fixed);
    indicator->setDefaultSectionSize(20);
    indicator->setFixedWidth(14);
    indicator->setDefaultAlignment(Qt::AlignCenter);
    indicator->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: yellow; color: black;"
                                            " border: 0px; border-right: 1px solid gray;"
                                            " border-bottom: 1px solid gray; font-size: 8px; }"));
    connectGuarded(titles, &QHeaderView::sectionClicked, this, &TBrowseGrid::DBGrid1TitleClick);
    // setModel gives the view a new selection model, so this connection has to come after it; a
    // later setModel would leave it on the old one.
    connectGuarded(DBGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
                   &TBrowseGrid::followGrid);

    connectGuarded(Button1, &QPushButton::clicked, this, &TBrowseGrid::Button1Click);
    connectGuarded(Button2, &QPushButton::clicked, this, &TBrowseGrid::Button2Click);
    connectGuarded(Button3, &QPushButton::clicked, this, &TBrowseGrid::Button3Click);
    connectGuarded(Button4, &QPushButton::clicked, this, &TBrowseGrid::Button4Click);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    for (QPushButton* b : {Button1, Button2, Button3, Button4})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 4, 1, 1);
    layout->setSpacing(6);
    layout->addLayout(buttons);
    layout->addWidget(DBGrid1, 1);
}

void TBrowseGrid::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored; the list and its position are then left alone.
    if (!event->spontaneous()) {
        centreOnDesktop(this);
        guarded([this] { FormShow(); });
    }
}

void TBrowseGrid::FormShow()
{
    dm->DS.setDataSet(&dm->Work1);
    m_model->bind(&dm->DS, BrowseMode);
    // Dropped before connecting again, so that repeated showing never makes followQuery run twice
    // for one move.
    disconnect(m_queryMoved);
    m_queryMoved = connectGuarded(&dm->DS, &DataSource::currentRowChanged, this, &TBrowseGrid::followQuery);
    // The filter captures nothing and reads BrowseMode and ActiveCompetitionId anew for each batch
    // of changes.
    m_live->follow([](const QList<RecordChange>& changes) {
        return concerns(changes, browseTables(BrowseMode), ActiveCompetitionId);
    });
    // Set before the list is loaded: followQuery returns at once while this is false, and the
    // first load would leave no cell current.
    m_bound = true;

    setWindowTitle(browseCaption(BrowseMode));
    m_sort = initialSort(BrowseMode);
    NastavTlacidla();
    // The window may be shown many times; the unique connection keeps the buttons from being set
    // more than once per change of rights.
    connect(dm, &Tdm::pravaZmenene, this, &TBrowseGrid::NastavTlacidla, Qt::UniqueConnection);
    m_selectedColumn = 0;
    // "0" stands for no particular record, here and wherever there is no key to return to.
    ZobrazGrid(QStringLiteral("0"));
}

void TBrowseGrid::NastavTlacidla()
{
    // Corrections can be neither added nor deleted, whatever the rights, so those two buttons then
    // get no bubble. Elsewhere an empty text from browseButtons means allowed, and any other text
    // is the reason shown.
    const bool addAndDelete = BrowseMode != BrowseList::Corrections;
    // What the login may not change stays visible but disabled, and its bubble says why.
    const BrowseButtons allowed = browseButtons(dm->Prava, BrowseMode, ActiveCompetitionId);
    Button1->setEnabled(addAndDelete && allowed.add.isEmpty());
    Button1->setToolTip(addAndDelete ? allowed.add : QString());
    Button2->setEnabled(allowed.edit.isEmpty());
    Button2->setToolTip(allowed.edit);
    Button3->setEnabled(addAndDelete && allowed.remove.isEmpty());
    Button3->setToolTip(addAndDelete ? allowed.remove : QString());
}

void TBrowseGrid::ZobrazGrid(const QString& key)
{
    // Rebuilt out of sight, painted once.
    DBGrid1->setUpdatesEnabled(false);
    // The guard turns painting on again on every way out, an exception included; otherwise the
    // grid would stay frozen.
    const auto repaint = qScopeGuard([this] { DBGrid1->setUpdatesEnabled(true); });

    m_live->settled(); // e.g. after an editor's save: what another copy saved meanwhile is read too
    dm->Work1.close();
    dm->Work1.setSql(browseStatement(BrowseMode, m_sort, ActiveCompetitionId));
    dm->Work1.open();
    // Matches need this step after each opening of the query; ObnovZoznam repeats it for the same
    // reason.
    if (BrowseMode == BrowseList::Matches)
        dm->Work1Uprav();
    // Has to precede the positioning, as it may reset m_selectedColumn, from which followQuery
    // builds the target cell.
    setUpColumns();
    positionOnKey(dm->Work1, keyField(BrowseMode), key);
    // Called directly, so the grid takes up the row even if the positioning announced no move.
    followQuery(dm->Work1.recNo());
    DBGrid1->setFocus();
}

void TBrowseGrid::setUpColumns()
{
    QHeaderView* titles = DBGrid1->horizontalHeader();
    // Going from left to right, each move leaves the columns already placed where they are. With
    // fields A, B, C shown as B, C, A, the first step moves A from position 2 to 0 and the other
    // two already fit.
    for (int c = 0; c < m_model->columnCount(); ++c) {
        // Columns come back in the field order of the list, whatever the user moved.
        titles->moveSection(titles->visualIndex(c), c);
        const BrowseColumn* spec = m_model->columnSpec(c);
        // A column without a specification stays visible and keeps the width it has.
        DBGrid1->setColumnHidden(c, spec && spec->hidden);
        if (spec && !spec->hidden)
            DBGrid1->setColumnWidth(c, columnWidth(*spec));
    }
    // The remembered column may be missing or hidden in another list; the first one then takes its
    // place.
    if (m_selectedColumn >= m_model->columnCount() || DBGrid1->isColumnHidden(m_selectedColumn))
        m_selectedColumn = 0;
}

void TBrowseGrid::followQuery(int row)
{
    if (!m_bound)
        return;
    // A negative row means the query has no current record, so the grid must not keep an old cell
    // current.
    if (row < 0) {
        DBGrid1->setCurrentIndex(QModelIndex());
        return;
    }
    const QModelIndex target = m_model->index(row, m_selectedColumn);
    // This sets off followGrid, which finds the query already on that row and leaves it there. For
    // row 4 it compares 4 with recNo 4, and the exchange ends.
    if (DBGrid1->currentIndex() != target)
        DBGrid1->setCurrentIndex(target);
    DBGrid1->scrollTo(target);
    // The colours of a whole row depend on the current cell, so more than the cell that changed
    // has to be painted again.
    DBGrid1->viewport()->update();
}

void TBrowseGrid::followGrid(const QModelIndex& current, const QModelIndex&)
{
    if (!m_bound || !current.isValid())
        return;
    // Remembered so that a later move of the query stays in the column the user chose.
    m_selectedColumn = current.column();
    // The same row must not be set again: that would clear an end flag the search relies on.
    if (current.row() != dm->Work1.recNo())
        dm->Work1.setRecNo(current.row());
    DBGrid1->viewport()->update();
}

int TBrowseGrid::columnWidth(const BrowseColumn& column) const
{
    if (column.width <= 0)
        return defaultWidth(BrowseMode, column.field);
    if (column.field != QLatin1String("DATUM"))
        return column.width;
    // The short date of this locale ("28. 12. 2026") must be readable whole.
    const int date = DBGrid1->fontMetrics().horizontalAdvance(ShortDateText(QDate(2026, 12, 28))) + 8;
    // The date only widens the column: if the sample text measures 70 pixels, date is 78, so a
    // width of 64 becomes 78 while 90 stays 90.
    return std::max(column.width, date);
}

int TBrowseGrid::selectedColumn() const
{
    const QModelIndex current = DBGrid1->currentIndex();
    // With no current cell, as in an empty list, the remembered column still gives the search and
    // the title a field.
    return current.isValid() ? current.column() : m_selectedColumn;
}

QString TBrowseGrid::selectedField() const
{
    return m_model->fieldName(selectedColumn());
}

QString TBrowseGrid::selectedTitle() const
{
    return m_model->headerData(selectedColumn(), Qt::Horizontal, Qt::DisplayRole).toString();
}

void TBrowseGrid::DBGrid1TitleClick(int column)
{
    applyTitleClick(BrowseMode, m_sort, m_model->fieldName(column));
    // Read before ZobrazGrid closes the query, so the same record can be found again in the new
    // order.
    const QString key = dm->Work1.isEmpty() ? QStringLiteral("0") : dm->Work1.asString(keyField(BrowseMode));
    ZobrazGrid(key);
}

void TBrowseGrid::DBGrid1DrawColumnCell(QPainter* painter, const QStyleOptionViewItem& option,
                                        const QModelIndex& index)
{
    const QModelIndex current = DBGrid1->currentIndex();
    const bool currentRow = current.isValid() && index.row() == current.row();
    // Three cases arise. With cell (2, 1) current, (2, 1) passes true and true, (2, 0) true and
    // false, and (3, 1) false and false.
    const CellColours colours =
        browseCellColours(currentRow, currentRow && index.column() == current.column());
    painter->save();
    painter->fillRect(option.rect, colours.fill);
    painter->setPen(colours.text);
    painter->setFont(option.font);
    // The same narrowed rectangle serves for drawing and for shortening, so the ellipsis ends
    // inside the margin of 3 pixels.
    const QRect text = option.rect.adjusted(3, 0, -3, 0);
    const auto alignment = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
    painter->drawText(text, int(alignment),
                      option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, text.width()));
    painter->restore();
}

void TBrowseGrid::openEditor()
{
    if (QDialog* editor = recordEditor(BrowseMode))
        editor->exec();
    // exec returns only when the editor is closed, so its answer is ready here. Callers must clear
    // RecordSaved beforehand, or an old true would reload the list after a cancelled edit.
    if (RecordSaved)
        ZobrazGrid(CurrentRecordId);
    DBGrid1->setFocus();
}

void TBrowseGrid::Button1Click()
{
    if (BrowseMode == BrowseList::Corrections)
        return;
    IsNewRecord = true;
    RecordSaved = false;
    openEditor();
}

void TBrowseGrid::Button2Click()
{
    if (dm->Work1.isEmpty()) {
        MessageBox::error(this, kNoRecord);
        return;
    }
    IsNewRecord = false;
    RecordSaved = false;
    // Serves twice: the editor reads which record to open, and after a save the list returns to
    // it.
    CurrentRecordId = dm->Work1.asString(keyField(BrowseMode));
    openEditor();
}

void TBrowseGrid::Button3Click()
{
    if (BrowseMode == BrowseList::Corrections)
        return;
    if (dm->Work1.isEmpty()) {
        MessageBox::error(this, kNoRecord);
        return;
    }
    const QString question = deleteQuestion(BrowseMode, dm->Work1);
    CurrentRecordId = dm->Work1.asString(keyField(BrowseMode));
    if (BrowseMode == BrowseList::Teams) {
        // Asked before the confirmation, so the user does not confirm a deletion that is then
        // refused. It runs on Work2, which leaves the list's own query on its row.
        const QString refusal = teamDeleteRefusal(dm->Work2, parseRecordKey(CurrentRecordId));
        if (!refusal.isEmpty()) {
            MessageBox::error(this, refusal);
            DBGrid1->setFocus();
            return;
        }
    }
    if (MessageBox::question(this, question) != MessageBox::Yes) {
        DBGrid1->setFocus();
        return;
    }
    deleteRecord(dm->Command1, BrowseMode, CurrentRecordId, dm->Work1.asInteger(QStringLiteral("VERZIA")));
    // A deleted match of a tie may undo its winner.
    if (BrowseMode == BrowseList::Matches)
        if (const QStringList moved = advanceAfterDeletion(ActiveCompetitionId); !moved.isEmpty())
            MessageBox::options(this, moved.join(QLatin1Char('\n')), {MessageBox::kOkText}, 0,
                                QStringLiteral("Postup"));
    // The deleted key can no longer be found, so none is given. The winners have been dealt with
    // by now, and the list is read with their changes in it.
    ZobrazGrid(QStringLiteral("0"));
    DBGrid1->setFocus();
}

void TBrowseGrid::Button4Click()
{
    // The score column has no search; the button then does nothing.
    if (selectedField().compare(QLatin1String("SKORE"), Qt::CaseInsensitive) == 0)
        return;
    // Created at the first search and kept for later ones, hence the grid is set before each
    // opening.
    if (!fHladaj)
        fHladaj = new TfHladaj(this);
    fHladaj->setBrowseGrid(this);
    fHladaj->exec();
}

void TBrowseGrid::FormClose()
{
    if (!m_bound)
        return;
    // Cleared first, because the grid's own signals stay connected and may fire while the data
    // source and the query are being released.
    m_bound = false;
    disconnect(m_queryMoved);
    m_live->stop();
    // The grid stays bound to the data source, which lets go of the query: the next opening
    // only resets the list.
    dm->DS.setDataSet(nullptr);
    dm->Work1.close();
}

void TBrowseGrid::done(int result)
{
    // Accepting, rejecting, Esc and the window's close button all end in done, so the query is
    // released on each of these ways.
    guarded([&] {
        FormClose();
        QDialog::done(result);
    });
}

void TBrowseGrid::ObnovZoznam()
{
    if (!m_bound)
        return;
    Query& list = dm->Work1;
    // Needed only if the key is gone after the reload. If the last of ten records, row 9, was
    // deleted, nine remain and clamp(9, 0, 8) makes row 8 current.
    const int row = list.recNo();
    const QString key = list.isEmpty() ? QStringLiteral("0") : list.asString(keyField(BrowseMode));
    QHeaderView* titles = DBGrid1->horizontalHeader();
    const QByteArray columns = titles->saveState(); // widths and order as the user left them
    const int top = DBGrid1->verticalScrollBar()->value();
    const int left = DBGrid1->horizontalScrollBar()->value();
    QWidget* focus = focusWidget();

    DBGrid1->setUpdatesEnabled(false);
    const auto repaint = qScopeGuard([this] { DBGrid1->setUpdatesEnabled(true); });
    list.close();
    list.open(); // the same statement: the same order, the same competition
    if (BrowseMode == BrowseList::Matches)
        dm->Work1Uprav();
    // Comes after the reload, which may have reset the columns; setUpColumns is left out here
    // because it would undo the user's order and widths.
    titles->restoreState(columns);
    positionOnKey(list, keyField(BrowseMode), key);
    // A record deleted meanwhile leaves its neighbour current, not the end of the list.
    if (!list.isEmpty() && key != QLatin1String("0") && list.asString(keyField(BrowseMode)) != key)
        list.setRecNo(std::clamp(row, 0, list.recordCount() - 1));
    followQuery(list.recNo());
    // Restored after followQuery, whose scrollTo may have moved the view. What the user was
    // looking at stays in place, even with the current row outside it.
    DBGrid1->verticalScrollBar()->setValue(top);
    DBGrid1->horizontalScrollBar()->setValue(left);
    // The user may be on a button when the refresh comes, so the focus goes back there and not to
    // the grid.
    if (focus)
        focus->setFocus();
}

void TBrowseGrid::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()); button && button->isEnabled())
            button->click();
        // Accepted even when no button has the focus, so that Enter never reaches QDialog's own
        // handling.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
