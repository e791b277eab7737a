/*
 * Holds a table of texts and shows row 0 in the horizontal header and the other rows in the view,
 * so the first row stays put while the rest scrolls. A text goes from setCell into the model,
 * whose change signal makes the header or the view repaint; both painters then call drawCell,
 * which passes the canvas to the owner's callback. Callers count rows with the header as 0, while
 * Qt's indexes start one row lower. The column widths are also kept in m_widths, because
 * setColCount and setRowCount reset the model and then put the widths back on the header.
 */
#include "table/StringGrid.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

// The cells: row 0 feeds the header, rows 1.. the view's rows 0...
class TStringGrid::Model : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // A valid parent is a cell, and cells of a flat table have no children. The header row is
        // not counted: 5 stored rows give 4, and 0 stored rows still give 0.
        return parent.isValid() ? 0 : qMax(0, m_rows - 1);
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_cols; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        return text(index.column(), index.row() + 1);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
            return {};
        return text(section, 0);
    }
    // Leaving out the selectable and editable flags is what keeps a cell from being selected or
    // edited, whatever the view's own settings.
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
    }

    QString text(int col, int row) const
    {
        // m_cells grows only as cells are written, so a row inside the size may have no list yet,
        // and a list may be shorter than m_cols. Both read as an empty text.
        if (col < 0 || col >= m_cols || row < 0 || row >= m_rows || row >= m_cells.size())
            return {};
        return m_cells.at(row).value(col);
    }
    // A write outside the current size is dropped without a word, so the counts have to be set
    // before the texts.
    void setText(int col, int row, const QString& t)
    {
        if (col < 0 || col >= m_cols || row < 0 || row >= m_rows)
            return;
        // Storage is filled only as far as the written cell: a first write to column 3 of row 2
        // leaves rows 0 and 1 as empty lists and row 2 with four texts.
        if (m_cells.size() <= row)
            m_cells.resize(row + 1);
        QStringList& r = m_cells[row];
        while (r.size() <= col)
            r.append(QString());
        r[col] = t;
        // Row 0 is header data to Qt and has no index; signalling it as a cell would leave the
        // header unpainted.
        if (row == 0)
            Q_EMIT headerDataChanged(Qt::Horizontal, col, col);
        else
            Q_EMIT dataChanged(index(row - 1, col), index(row - 1, col));
    }
    void resize(int cols, int rows)
    {
        // Cells outside the new size are forgotten, as a string grid does.
        beginResetModel();
        m_cols = qMax(0, cols);
        m_rows = qMax(0, rows);
        // Lists are only cut here, never lengthened; text and setText cope with the short ones.
        if (m_cells.size() > m_rows)
            m_cells.resize(m_rows);
        for (QStringList& r : m_cells)
            while (r.size() > m_cols)
                r.removeLast();
        endResetModel();
    }
    int cols() const { return m_cols; }
    int rows() const { return m_rows; }

private:
    int m_cols = 0;
    int m_rows = 1;
    // Outer index is the row, inner index the column.
    QVector<QStringList> m_cells;
};

// The fixed row, drawn by the owner like any other row, with the grid's lines.
class TStringGrid::Header : public QHeaderView
{
public:
    Header(TStringGrid* grid) : QHeaderView(Qt::Horizontal, grid), m_grid(grid) {}

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        if (!rect.isValid())
            return;
        painter->save();
        // The last pixel column and row are kept free for the lines drawn below, and the clip
        // stops the owner from painting over them.
        const QRect cell = rect.adjusted(0, 0, -1, -1);
        painter->setClipRect(cell);
        m_grid->drawCell(*painter, logicalIndex, 0, cell);
        painter->restore();
        painter->save();
        QStyleOptionViewItem opt;
        // The colour is asked with the grid as the widget, so the gridline-color of its style
        // sheet applies and the header's lines match those between the cells.
        opt.initFrom(m_grid);
        painter->setPen(
            QColor::fromRgba(QRgb(m_grid->style()->styleHint(QStyle::SH_Table_GridLineColor, &opt, m_grid))));
        painter->drawLine(rect.topRight(), rect.bottomRight());
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        painter->restore();
    }

private:
    TStringGrid* m_grid;
};

class TStringGrid::Delegate : public QStyledItemDelegate
{
public:
    Delegate(TStringGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    // The base class is not called, so no text, selection or focus appears unless the owner draws
    // it.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        painter->setClipRect(option.rect);
        m_grid->drawCell(*painter, index.column(), index.row() + 1, option.rect);
        painter->restore();
    }

private:
    TStringGrid* m_grid;
};

TStringGrid::TStringGrid(QWidget* parent) : QTableView(parent), m_model(new Model(this))
{
    setModel(m_model);
    // The header is replaced before it is configured; settings made on the default header would be
    // lost with it.
    setHorizontalHeader(new Header(this));
    setItemDelegate(new Delegate(this));
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(m_rowHeight);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    // resizeSection raises a width to the minimum section size, and the style's own minimum could
    // be wider than a column the owner asks for.
    horizontalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setFixedHeight(m_rowHeight);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setCornerButtonEnabled(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setShowGrid(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // White behind the cells, whatever the window's own colour; the grid lines follow it.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Button, Qt::white);
    setPalette(pal);
    setStyleSheet(
        QStringLiteral("QTableView { gridline-color: #A0A0A0; } QHeaderView { background-color: white; }"));
}

int TStringGrid::colCount() const
{
    return m_model->cols();
}

void TStringGrid::setColCount(int count)
{
    // The model goes first, as the header ignores widths for sections it does not have yet. Going
    // from 5 to 9 columns keeps the five widths and starts the new ones at 64.
    m_model->resize(count, m_model->rows());
    m_widths.resize(qMax(0, count), 64);
    for (int c = 0; c < m_widths.size(); ++c)
        horizontalHeader()->resizeSection(c, m_widths.at(c));
}

int TStringGrid::rowCount() const
{
    return m_model->rows();
}

void TStringGrid::setRowCount(int count)
{
    // The header row cannot be taken away: a count of 0 or less leaves one row.
    m_model->resize(m_model->cols(), qMax(1, count));
    for (int c = 0; c < m_widths.size(); ++c)
        horizontalHeader()->resizeSection(c, m_widths.at(c));
}

int TStringGrid::colWidth(int col) const
{
    return m_widths.value(col, 0);
}

void TStringGrid::setColWidth(int col, int width)
{
    if (col < 0 || col >= m_widths.size())
        return;
    m_widths[col] = width;
    horizontalHeader()->resizeSection(col, width);
}

void TStringGrid::setDefaultRowHeight(int height)
{
    m_rowHeight = height;
    verticalHeader()->setDefaultSectionSize(height);
    horizontalHeader()->setFixedHeight(height);
}

QString TStringGrid::cell(int col, int row) const
{
    return m_model->text(col, row);
}

void TStringGrid::setCell(int col, int row, const QString& text)
{
    m_model->setText(col, row, text);
}

QRect TStringGrid::cellRect(int col, int row) const
{
    // Header sections and cells are measured in two different child widgets, so each rectangle is
    // shifted by the place of its own widget inside the grid.
    if (row == 0) {
        const QHeaderView* h = horizontalHeader();
        return QRect(h->sectionViewportPosition(col), 0, h->sectionSize(col), h->height())
            .translated(h->geometry().topLeft());
    }
    return visualRect(m_model->index(row - 1, col)).translated(viewport()->geometry().topLeft());
}

void TStringGrid::drawCell(QPainter& canvas, int col, int row, const QRect& rect) const
{
    if (m_draw)
        m_draw(canvas, col, row, rect);
}
