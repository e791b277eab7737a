#pragma once

#include "core/store/Database.h"

#include <QAbstractTableModel>
#include <QPointer>

// Binds a query to a grid: one column per field, one row per record, the display text
// of each cell. It follows the query as it is opened, closed and moved.
class DataSource : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit DataSource(QObject* parent = nullptr);

    void setDataSet(Query* query);
    Query* dataSet() const { return m_query; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

Q_SIGNALS:
    // The query's current row moved (by the cursor, not by the view).
    void currentRowChanged(int row);

private:
    QPointer<Query> m_query;
    QMetaObject::Connection m_opened, m_closed, m_moved;
};
