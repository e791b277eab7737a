#pragma once

#include "core/records/SearchMatch.h"

#include <QDialog>
#include <QPointer>

class QDateEdit;
class QLabel;
class QPushButton;
class TAdpEdit;
class TBrowseGrid;
class TNumEdit;

// The field of the browse list searched by the open dialog.
extern QString SearchField;

// "Vyhľadávanie": finds the next row of the browse list whose selected column matches the
// typed text, number or date, and makes it the list's current row.
class TfHladaj : public QDialog
{
    Q_OBJECT
public:
    explicit TfHladaj(QWidget* parent = nullptr);

    QLabel* Label1;
    TAdpEdit* adpEdit1;
    TNumEdit* PBNumEdit1;
    QDateEdit* DTPicker1;
    QPushButton* btnUloz;
    QPushButton* btnKoniec;

    // The browse window whose selected column is searched; the global BrowseGrid when unset.
    void setBrowseGrid(TBrowseGrid* grid) { m_grid = grid; }
    SearchInput input() const { return m_input; }

    void FormCreate();
    void FormShow();
    void btnUlozClick();
    void btnKoniecClick();
    bool adpEdit1KeyDown(QKeyEvent* key);
    bool PBNumEdit1KeyDown(QKeyEvent* key);
    bool DTPicker1KeyDown(QKeyEvent* key);
    bool btnUlozKeyDown(QKeyEvent* key);
    void PBNumEdit1Enter();
    void PBNumEdit1Exit();
    void DTPicker1Enter();
    void DTPicker1Exit();

    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPointer<TBrowseGrid> m_grid;
    SearchInput m_input = SearchInput::None;
};

extern TfHladaj* fHladaj;
