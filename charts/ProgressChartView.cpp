/*
 * Draws one line per entry of the given data over the matchdays, by place or by points, with a
 * clickable legend and the names written beside the plot. setChart copies the data and builds a
 * new chart; highlight changes only the chosen index and leaves the colours to restyle, which ends
 * by placing the names. The lines of the data, the series and the name items share one index, so
 * their order must stay the same. A change of the plot area places the names at once and picks the
 * matchday labels later, from the event loop.
 */
#include "charts/ProgressChartView.h"

#include <QCategoryAxis>
#include <QChart>
#include <QGraphicsSimpleTextItem>
#include <QLegendMarker>
#include <QLineSeries>
#include <QToolTip>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

const QColor kGrey(0xC8, 0xC8, 0xC8);

// A whole step of 1, 2 or 5 times a power of ten that cuts the span into at most ten parts.
double wholeStep(double span)
{
    // Steps are tried in the order 1, 2, 5, 10, 20 and so on, and the first that fits wins: a span
    // of 37 gives 5, as 37 / 2 is 18.5 but 37 / 5 is 7.4. A span of 0 gives 1.
    for (double power = 1;; power *= 10)
        for (double s : {1.0, 2.0, 5.0})
            if (span / (s * power) <= 10)
                return s * power;
}

} // namespace

ProgressChartView::ProgressChartView(QWidget* parent) : QChartView(parent)
{
    setRenderHint(QPainter::Antialiasing);
    setRubberBand(QChartView::NoRubberBand);
}

void ProgressChartView::setChart(const ChartData& data)
{
    // The hover and legend handlers look lines up here by index long after this call, so the view
    // needs its own copy.
    m_data = data;
    // Only the pointers are dropped here; the series and name items belong to the old chart and go
    // when it is deleted below.
    m_series.clear();
    m_names.clear();
    m_front = nullptr;
    auto* chart = new QChart;
    chart->setTitle(data.title);
    QFont titleFont = chart->titleFont();
    titleFont.setPointSize(11);
    titleFont.setBold(true);
    chart->setTitleFont(titleFont);
    // On the left, in a column: at the bottom twenty names would be cut to a few letters.
    chart->legend()->setAlignment(Qt::AlignLeft);
    chart->setMargins(QMargins(6, 6, 6, 6));

    auto* xAxis = new QCategoryAxis;
    xAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    const int days = int(data.labels.size());
    // With a single matchday the range is still 0 to 1, since an axis needs some width.
    xAxis->setRange(0, std::max(1, days - 1));
    m_days = xAxis;
    // The step found by nameMatchdays is at least 1, so 0 makes it fill the new, empty axis.
    m_every = 0;
    auto* yAxis = new QValueAxis;
    double low = data.positions ? 1 : 0;
    double high = 1;
    for (const ChartLine& l : data.lines)
        for (double v : l.values) {
            low = std::min(low, v);
            high = std::max(high, v);
        }
    // Whole steps from 0: points 0, 10, 20…, never 0, 2.4, 4.8 printed as 0, 2, 4, 7.
    double step = 1;
    if (data.positions) {
        // The axis reaches down to the last place even if no line has been there.
        high = std::max(high, double(data.lines.size()));
        yAxis->setReverse(true);
        // Up to 25 places are all marked. With 30 the span of 29 gives a step of 5, and the marks,
        // counted from 0, fall on 5, 10 and so on to 30.
        if (high - low + 1 > 25)
            step = wholeStep(high - low);
        yAxis->setTitleText(QStringLiteral("Poradie"));
    } else {
        // Both ends are widened to whole steps: values from -3 to 47 span 50, so the step is 5 and
        // the axis runs from -5 to 50.
        step = wholeStep(high - low);
        low = std::floor(low / step) * step;
        high = std::ceil(high / step) * step;
        yAxis->setTitleText(QStringLiteral("Body"));
    }
    yAxis->setTickType(QValueAxis::TicksDynamic);
    yAxis->setTickAnchor(0);
    yAxis->setTickInterval(step);
    yAxis->setRange(low, high);
    yAxis->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(xAxis, Qt::AlignBottom);
    chart->addAxis(yAxis, Qt::AlignLeft);

    for (int i = 0; i < data.lines.size(); ++i) {
        const ChartLine& l = data.lines.at(i);
        auto* s = new QLineSeries;
        s->setName(l.name);
        for (int d = 0; d < l.values.size(); ++d)
            s->append(d, l.values.at(d));
        chart->addSeries(s);
        s->attachAxis(xAxis);
        s->attachAxis(yAxis);
        connect(s, &QLineSeries::hovered, this, [this, i](const QPointF&, bool state) {
            if (state)
                QToolTip::showText(QCursor::pos(), m_data.lines.at(i).name, this);
            else
                QToolTip::hideText();
        });
        m_series.append(s);
    }
    // Added last so that it lies over the other lines; it stays empty until restyle copies the
    // highlighted line into it.
    m_front = new QLineSeries;
    chart->addSeries(m_front);
    m_front->attachAxis(xAxis);
    m_front->attachAxis(yAxis);
    for (QLegendMarker* marker : chart->legend()->markers(m_front))
        marker->setVisible(false);
    for (int i = 0; i < m_series.size(); ++i)
        for (QLegendMarker* marker : chart->legend()->markers(m_series.at(i)))
            connect(marker, &QLegendMarker::clicked, this,
                    [this, i] { highlight(m_data.highlighted == i ? -1 : i); });
    chart->legend()->setVisible(true);
    QFont legendFont = chart->legend()->font();
    legendFont.setPointSizeF(data.lines.size() > 12 ? 7.5 : 9);
    chart->legend()->setFont(legendFont);

    for (int i = 0; i < data.lines.size(); ++i) {
        auto* name = new QGraphicsSimpleTextItem(data.lines.at(i).name, chart);
        QFont f = name->font();
        f.setPointSizeF(data.lines.size() > 12 ? 7.5 : 9);
        name->setFont(f);
        name->setZValue(20);
        m_names.append(name);
    }
    // Setting a chart hands the previous one back to the caller, so it is deleted here, after the
    // view has let go of it.
    QChart* old = QChartView::chart();
    QChartView::setChart(chart);
    delete old;
    connect(chart, &QChart::plotAreaChanged, this, [this] { placeNames(); });
    // After the layout that changed the plot, not inside it: the axis takes new labels only then.
    connect(chart, &QChart::plotAreaChanged, this, &ProgressChartView::nameMatchdays, Qt::QueuedConnection);
    nameMatchdays();
    restyle();
}

void ProgressChartView::nameMatchdays()
{
    QChart* c = chart();
    const int days = int(m_data.labels.size());
    if (!c || !m_days || days == 0)
        return;
    const QFontMetricsF fm(m_days->labelsFont());
    double widest = 0;
    for (const QString& l : std::as_const(m_data.labels))
        widest = std::max(widest, fm.horizontalAdvance(l));
    // Before the first layout the plot is not known yet: the view's width stands in for it.
    const double width =
        c->plotArea().width() > 0 ? c->plotArea().width() : std::max(100, this->width()) * 0.6;
    const double perDay = width / std::max(1, days - 1);
    int every = 1;
    for (int s : {1, 2, 5, 10, 20, 50, 100, 200, 500}) {
        every = s;
        // The font's height serves as the space between labels. With 20 pixels a matchday, a
        // widest label of 40 and a height of 15, 55 are needed: steps 1 and 2 give 20 and 40, step
        // 5 gives 100 and is taken.
        if (perDay * s >= widest + fm.height())
            break;
    }
    if (every == m_every)
        return;
    m_every = every;
    for (const QString& label : m_days->categoriesLabels())
        m_days->remove(label);
    // The first matchday and then every `every`th from the start: 1., 11., 21. kolo.
    for (int d = 0; d < days; d += every)
        m_days->append(m_data.labels.at(d), d);
}

void ProgressChartView::highlight(int line)
{
    // An index outside the series, such as the -1 from a second click on the same legend entry,
    // clears the highlight.
    m_data.highlighted = line >= 0 && line < m_series.size() ? line : -1;
    restyle();
}

void ProgressChartView::restyle()
{
    const int h = m_data.highlighted;
    for (int i = 0; i < m_series.size(); ++i) {
        QPen pen(h >= 0 && i != h ? kGrey : m_data.lines.at(i).colour);
        pen.setWidthF(2);
        m_series.at(i)->setPen(pen);
    }
    if (m_front) {
        m_front->clear();
        if (h >= 0) {
            m_front->append(m_series.at(h)->points());
            QPen pen(m_data.lines.at(h).colour);
            pen.setWidthF(4);
            m_front->setPen(pen);
        }
    }
    for (int i = 0; i < m_names.size(); ++i)
        m_names.at(i)->setBrush(h >= 0 && i != h ? QColor(0x99, 0x99, 0x99)
                                                 : m_data.lines.at(i).colour.darker(115));
    placeNames();
}

void ProgressChartView::placeNames()
{
    QChart* c = chart();
    if (!c || m_names.isEmpty() || m_data.labels.isEmpty())
        return;
    // Each name at its line's end, in the room to the right of the plot; names of lines that
    // end close together are moved apart.
    const int last = int(m_data.labels.size()) - 1;
    QList<QPair<double, int>> wanted;
    // Positions are in the chart's coordinates, which the names share as its children; the index
    // travels along so that sorting by height keeps track of the name.
    for (int i = 0; i < m_names.size(); ++i)
        wanted.append(
            {c->mapToPosition(QPointF(last, m_data.lines.at(i).values.value(last)), m_series.at(i)).y(), i});
    std::sort(wanted.begin(), wanted.end());
    const double gap = m_names.first()->boundingRect().height() * 0.9;
    // Names are only pushed down, from the top one on: with a gap of 18, heights 100, 104 and 130
    // become 100, 118 and 136.
    for (int k = 1; k < wanted.size(); ++k)
        wanted[k].first = std::max(wanted[k].first, wanted[k - 1].first + gap);
    const double x = c->plotArea().right() + 6;
    for (const auto& w : wanted) {
        QGraphicsSimpleTextItem* name = m_names.at(w.second);
        name->setPos(x, w.first - name->boundingRect().height() / 2);
    }
    // The names need room on the right: the chart's margin makes it.
    double widest = 0;
    for (const QGraphicsSimpleTextItem* n : m_names)
        widest = std::max(widest, n->boundingRect().width());
    const int right = int(widest) + 12;
    // New margins change the plot area, which calls this method again. The width depends on the
    // names alone, so the second pass finds the margin already right and stops there.
    if (c->margins().right() != right)
        c->setMargins(QMargins(6, 6, right, 6));
}
