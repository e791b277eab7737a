/*
 * Shows a query as a flat, read-only table model. Views ask for counts, headers and cell texts,
 * which are read from the query at that moment, with no copy held here. The query's signals drive
 * the other direction: opening or closing resets the model, and a cursor move is passed on.
 * Without an active query the table is empty.
 */
#include "widgets/DataSource.h"

#include "core/store/Database.h"

DataSource::DataSource(QObject* parent) : QAbstractTableModel(parent) {}

void DataSource::setDataSet(Query* query)
{
    if (query == m_query)
        return;
    beginResetModel();
    disconnect(m_opened);
    disconnect(m_closed);
    disconnect(m_moved);
    m_query = query;
    if (m_query) {
        // The query has already changed when it signals, so the empty reset just makes views ask
        // for rows and columns anew.
        m_opened = connect(m_query, &Query::opened, this, [this] {
            beginResetModel();
            endResetModel();
        });
        m_closed = connect(m_query, &Query::closed, this, [this] {
            beginResetModel();
            endResetModel();
        });
        m_moved = connect(m_query, &Query::currentRowChanged, this, &DataSource::currentRowChanged);
    }
    endResetModel();
}

int DataSource::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_query || !m_query->active() ? 0 : m_query->recordCount();
}

int DataSource::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_query || !m_query->active() ? 0 : m_query->fieldCount();
}

QVariant DataSource::data(const QModelIndex& index, int role) const
{
    if (!m_query || !index.isValid() || role != Qt::DisplayRole)
        return {};
    return m_query->displayText(index.row(), index.column());
}

QVariant DataSource::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || !m_query)
        return {};
    return m_query->fieldNames().value(section);
}
