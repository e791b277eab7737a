#pragma once

#include "core/records/BrowseSql.h"
#include "widgets/DataSource.h"

#include <QIdentityProxyModel>
#include <QPointer>

// The records list as the grid shows it: the data source's cells with the list's titles and
// alignments, dates in the short format, and the row indicator on the query's current row.
class BrowseModel : public QIdentityProxyModel
{
    Q_OBJECT
public:
    explicit BrowseModel(QObject* parent = nullptr);

    // Binds to a data source (nullptr unbinds) and sets the columns of the list `mode`; binding
    // the source already bound resets the model to the new columns.
    void bind(DataSource* source, BrowseList mode);
    BrowseList mode() const { return m_mode; }

    // The query field shown in a column.
    QString fieldName(int column) const;
    const BrowseColumn* columnSpec(int column) const;

    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    static inline const QString kIndicator = QStringLiteral("\u25B6");

private:
    void setColumns(BrowseList mode);
    void currentRowMoved(int row);

    QPointer<DataSource> m_source;
    BrowseList m_mode = BrowseList::None;
    QList<BrowseColumn> m_columns;
    bool m_hasDate = false; // only lists with a date column need each cell's field name
    int m_indicatorRow = -1;
    QMetaObject::Connection m_moved;
};
