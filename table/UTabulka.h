#pragma once

#include "core/table/Standings.h"
#include "core/table/TableColumns.h"

#include <QDialog>

class LiveRefresh;
class QLabel;
class QPainter;
class QPushButton;
class TStringGrid;

// The league table of the active competition: home, away and overall views in a grid,
// and the HTML export of the view shown.
class TfTabulka : public QDialog
{
    Q_OBJECT
public:
    explicit TfTabulka(QWidget* parent = nullptr);

    QPushButton* Button1; // Doma
    QPushButton* Button2; // Vonku
    QPushButton* Button3; // Celkom
    QPushButton* Button4; // Export
    QPushButton* Button5; // Štatistiky
    QLabel* Panel1;
    TStringGrid* SG;
    QLabel* Label1; // under the overall table: the order among teams level on points, and why

    void FormShow();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void NastavSG(TableView view);
    // Another program copy saved a result, a deduction or a name of this competition: the view
    // shown is computed again and stays scrolled as it was.
    void Obnov();
    void SGDrawCell(QPainter& canvas, int ACol, int ARow, const QRect& Rect);

    void vycisti() { m_table.vycisti(); }
    void utried(TableView view) { m_table.utried(view); }
    static Outcome Zisti_vysledok(qint64 a, qint64 b) { return ::Zisti_vysledok(a, b); }

    const Standings& standings() const { return m_table; }
    TableView view() const { return m_view; }
    // The grid's data rows as the export reads them.
    QList<QStringList> gridRows() const;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void computeView(TableView view);
    void showNotes(const QStringList& notes);

    Standings m_table;
    TableView m_view = kOverall;
    TableColumns m_columns; // the grid's, as NastavSG set them
    LiveRefresh* m_live;
};

extern TfTabulka* fTabulka;
