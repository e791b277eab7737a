#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QTableView>
#include <QVector>
#include <functional>

class QPainter;

// A grid of texts with one fixed (header) row, row 0, that stays in place while the data
// rows scroll. The owner draws every cell, the header cells included, through onDrawCell;
// the grid paints no selection and no focus of its own. Cells are read-only.
class TStringGrid : public QTableView
{
    Q_OBJECT
public:
    using DrawCell = std::function<void(QPainter& canvas, int col, int row, const QRect& rect)>;

    explicit TStringGrid(QWidget* parent = nullptr);

    int colCount() const;
    void setColCount(int count);
    // Rows including the fixed row 0.
    int rowCount() const;
    void setRowCount(int count);
    int colWidth(int col) const;
    void setColWidth(int col, int width);
    int defaultRowHeight() const { return m_rowHeight; }
    void setDefaultRowHeight(int height);

    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString& text);
    // The rectangle of a cell in the grid's own coordinates (row 0 is the header).
    QRect cellRect(int col, int row) const;

    void setOnDrawCell(DrawCell draw) { m_draw = std::move(draw); }
    void drawCell(QPainter& canvas, int col, int row, const QRect& rect) const;

private:
    class Model;
    class Header;
    class Delegate;
    Model* m_model;
    DrawCell m_draw;
    QVector<int> m_widths;
    int m_rowHeight = 20;
};
