#pragma once

#include "core/publish/ChartPainter.h"

#include <QChartView>
#include <QList>

class QCategoryAxis;
class QGraphicsSimpleTextItem;
class QLineSeries;

// The chart of positions (1 on top) or points after every matchday, one line and colour per
// team, each team named at its line's end and when the pointer rests on its line. A click on a
// team in the legend brings its line forward in colour and greys the others; a second click
// on it, or on another team, moves the highlight.
class ProgressChartView : public QChartView
{
    Q_OBJECT
public:
    explicit ProgressChartView(QWidget* parent = nullptr);

    void setChart(const ChartData& data);
    const ChartData& data() const { return m_data; }

    // The line in front, or -1 when every line has its colour.
    int highlighted() const { return m_data.highlighted; }
    void highlight(int line);

private:
    void placeNames();
    // Every how manyth matchday is named: as many as fit side by side, whole, in the plot's width.
    void nameMatchdays();
    void restyle();

    ChartData m_data;
    QList<QLineSeries*> m_series;
    QLineSeries* m_front = nullptr; // a copy of the highlighted line, drawn over the others
    QList<QGraphicsSimpleTextItem*> m_names;
    QCategoryAxis* m_days = nullptr;
    int m_every = 0; // every how manyth matchday the axis names now
};
