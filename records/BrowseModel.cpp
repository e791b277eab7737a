/*
 * Sits between a DataSource and the grid and changes only how things look: titles, alignment, date
 * text and the row mark. Columns are matched to the list's specifications by field name, which the
 * source supplies as its horizontal header, so their order in the query does not matter. The bound
 * source reports moves of the current row, and the model answers by having the affected row
 * headers redrawn.
 */
#include "records/BrowseModel.h"

#include "core/store/Database.h"
#include "widgets/DataSource.h"

BrowseModel::BrowseModel(QObject* parent) : QIdentityProxyModel(parent) {}

void BrowseModel::bind(DataSource* source, BrowseList mode)
{
    // Qt's proxy connects and later disconnects a dozen of the source's signals by name, which
    // costs more than a short list: the source already bound stays, and the new list resets.
    if (source && source == m_source) {
        beginResetModel();
        setColumns(mode);
        endResetModel();
        return;
    }
    disconnect(m_moved);
    m_source = source;
    // Set before the source model is attached, because that resets the model and views then ask
    // for titles and cells by the new columns.
    setColumns(mode);
    setSourceModel(source);
    if (source)
        m_moved = connect(source, &DataSource::currentRowChanged, this, &BrowseModel::currentRowMoved);
}

void BrowseModel::setColumns(BrowseList mode)
{
    m_mode = mode;
    m_columns = browseColumns(mode);
    m_hasDate = findColumn(m_columns, QStringLiteral("DATUM")) != nullptr;
    // After the reset that goes with new columns no old mark is left to redraw.
    m_indicatorRow = -1;
}

QString BrowseModel::fieldName(int column) const
{
    if (!m_source)
        return {};
    return m_source->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

const BrowseColumn* BrowseModel::columnSpec(int column) const
{
    return findColumn(m_columns, fieldName(column));
}

QVariant BrowseModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::TextAlignmentRole) {
        const BrowseColumn* spec = columnSpec(index.column());
        return QVariant::fromValue((spec ? spec->alignment : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    // The date is formatted from the query's own cell, not from the source's display text.
    if (role == Qt::DisplayRole && m_hasDate && m_source && m_source->dataSet()) {
        const Query* q = m_source->dataSet();
        if (fieldName(index.column()).compare(QLatin1String("DATUM"), Qt::CaseInsensitive) == 0)
            return dateDisplayText(q->cell(index.row(), index.column()));
    }
    return QIdentityProxyModel::data(index, role);
}

QVariant BrowseModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        if (role != Qt::DisplayRole)
            return {};
        const Query* q = m_source ? m_source->dataSet() : nullptr;
        // The mark follows the query's record number, counted from 0 like the sections;
        // m_indicatorRow only remembers which header to redraw.
        return q && q->recNo() == section ? kIndicator : QString();
    }
    const BrowseColumn* spec = columnSpec(section);
    if (role == Qt::DisplayRole)
        return spec ? spec->title : fieldName(section);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue((spec ? spec->alignment : Qt::AlignLeft) | Qt::AlignVCenter);
    return {};
}

void BrowseModel::currentRowMoved(int row)
{
    const int before = m_indicatorRow;
    m_indicatorRow = row;
    // A move from row 2 to row 5 redraws headers 2 and 5. The old row is checked against the count
    // since the list may have shrunk meanwhile.
    if (before >= 0 && before < rowCount())
        Q_EMIT headerDataChanged(Qt::Vertical, before, before);
    if (row >= 0 && row < rowCount())
        Q_EMIT headerDataChanged(Qt::Vertical, row, row);
}
