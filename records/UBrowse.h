#pragma once

#include "core/records/BrowseSql.h"

#include <QDialog>

class BrowseModel;
class LiveRefresh;
class QPainter;
class QPushButton;
class QStyleOptionViewItem;
class QTableView;

// The records list: teams, competitions, the active competition's matches or its point
// deductions (BrowseMode), with "Pridaj", "Uprav", "Vymaž" and "Hľadaj". It keeps
// dm->Work1 open on the list while shown; the editors and the search work on that row.
class TBrowseGrid : public QDialog
{
    Q_OBJECT
public:
    explicit TBrowseGrid(QWidget* parent = nullptr);

    QPushButton* Button1; // Pridaj
    QPushButton* Button2; // Uprav
    QPushButton* Button3; // Vymaž
    QPushButton* Button4; // Hľadaj
    QTableView* DBGrid1;

    void FormShow();
    void ZobrazGrid(const QString& key);
    // Enables what the login may do in this list, and says in the bubbles why not the rest.
    void NastavTlacidla();
    void DBGrid1TitleClick(int column);
    void DBGrid1DrawColumnCell(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index);
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void FormClose();
    // Another program copy saved what the list shows: it reads the list again, on the same
    // record, scrolled as it was (after the editor, the search or a question over it closes).
    void ObnovZoznam();

    // The grid's selected column: its query field and its title (for the search dialog).
    QString selectedField() const;
    QString selectedTitle() const;
    const SortState& sortState() const { return m_sort; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setUpColumns();
    void followQuery(int row);
    void followGrid(const QModelIndex& current, const QModelIndex& previous);
    void openEditor();
    int selectedColumn() const;
    int columnWidth(const BrowseColumn& column) const;

    BrowseModel* m_model;
    SortState m_sort;
    int m_selectedColumn = 0;
    bool m_bound = false;
    QMetaObject::Connection m_queryMoved;
    LiveRefresh* m_live;
};

extern TBrowseGrid* BrowseGrid;
