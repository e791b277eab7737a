/*
 * Draws a season's progress as a chart and writes it as a file. progressChart picks the values,
 * titles and colours out of SeasonProgress into ChartData; paintChart draws that on any painter,
 * so that the formats share one drawing; chartFile sets up the device for png, svg or pdf and
 * returns the bytes, throwing AppError for a bad size or format. In each format painting has to
 * end before the bytes are complete. progressCsv takes the same SeasonProgress directly, without a
 * chart.
 */
#include "core/publish/ChartPainter.h"

#include "core/publish/SeasonStats.h"
#include "core/util/Csv.h"
#include "core/util/Error.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>

namespace {

// Limits for either side of the picture, both inclusive.
constexpr int kMinSide = 200;
constexpr int kMaxSide = 10000;
const QColor kGrey(0xC8, 0xC8, 0xC8);

QFont chartFont(double points)
{
    QFont f(QStringLiteral("Arial"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    return f;
}

// Pushes the label positions apart so that no two are nearer than gap, keeping their order.
QList<double> spreadLabels(QList<QPair<double, int>> wanted, double gap, double top, double bottom, int count)
{
    // Pairs sort by height, then by line number, so lines ending at the same height keep their
    // order. With a gap of 10, heights 10, 12 and 40 become 10, 20 and 40.
    std::sort(wanted.begin(), wanted.end());
    for (int i = 1; i < wanted.size(); ++i)
        wanted[i].first = std::max(wanted[i].first, wanted[i - 1].first + gap);
    // When the last one ran off the bottom, the whole column moves back up.
    if (!wanted.isEmpty() && wanted.last().first > bottom) {
        // Walks up from the bottom and moves a label only as far as the one below it demands: 10,
        // 20 and 30 with the bottom at 25 become 5, 15 and 25.
        wanted.last().first = bottom;
        for (int i = int(wanted.size()) - 2; i >= 0; --i)
            wanted[i].first = std::min(wanted[i].first, wanted[i + 1].first - gap);
    }
    Q_UNUSED(top);
    // The result is indexed by line number, not by height, so each second value must lie between 0
    // and count - 1.
    QList<double> at(count, 0);
    for (const auto& w : wanted)
        at[w.second] = w.first;
    return at;
}

// The checks look at the text after csvSafeText, as that is what gets written. Quotes inside are
// doubled before the outer ones are added: a"b becomes "a""b".
QString csvField(const QString& name)
{
    QString text = csvSafeText(name);
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

QColor teamColour(int index)
{
    static const QRgb kPalette[] = {0x1f77b4, 0xd62728, 0x2ca02c, 0xff7f0e, 0x9467bd, 0x8c564b, 0xe377c2,
                                    0x17becf, 0xbcbd22, 0x393b79, 0x7f7f7f, 0xad494a, 0x006d2c, 0xfdae6b,
                                    0x6baed6, 0x843c39, 0x31a354, 0xde9ed6, 0x000000, 0xe6550d};
    constexpr int n = int(sizeof(kPalette) / sizeof(kPalette[0]));
    if (index < n)
        return QColor(kPalette[index]);
    // Past the 20 fixed colours the hue moves on by 137 degrees per index, so neighbours differ
    // clearly: index 20 gets 2740 % 360 = 220, index 21 gets 357.
    return QColor::fromHsv((index * 137) % 360, 200, 170);
}

ChartData progressChart(const SeasonProgress& progress, ChartKind kind, bool rounds, int team)
{
    ChartData c;
    c.positions = kind == ChartKind::Positions;
    c.title = c.positions ? QStringLiteral("Poradie po kolách") : QStringLiteral("Body po kolách");
    if (!rounds)
        c.title = c.positions ? QStringLiteral("Poradie po hracích dňoch")
                              : QStringLiteral("Body po hracích dňoch");
    c.labels = matchdayLabels(progress.days, rounds);
    // order is the place in the final table, i the team's index in progress. The colour follows
    // order, and teams are skipped without renumbering, so a team drawn alone keeps the colour it
    // has among all.
    for (int order = 0; order < progress.finalOrder.size(); ++order) {
        const int i = progress.finalOrder.at(order);
        if (team >= 0 && i != team)
            continue;
        ChartLine line{progress.teams.at(i).nazov, {}, teamColour(order)};
        // positions and points are indexed by day first, then by team; a line gets one value per
        // day, in step with the labels.
        for (int d = 0; d < progress.days.size(); ++d)
            line.values.append(c.positions ? double(progress.positions.at(d).at(i))
                                           : double(progress.points.at(d).at(i)));
        c.lines.append(line);
    }
    // One team's title replaces whichever title was chosen above.
    if (team >= 0 && !c.positions)
        c.title = progress.teams.value(team).nazov + QStringLiteral(" – body");
    else if (team >= 0)
        c.title = progress.teams.value(team).nazov + QStringLiteral(" – poradie");
    return c;
}

void paintChart(QPainter& painter, const QRectF& area, const ChartData& chart)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(area, Qt::white);
    // Fonts, margins and line widths grow with the picture: 720 x 450 gives 1, 1440 x 900 gives 2.
    // The lower limit keeps small pictures readable; 200 x 200 would give 0.28 and gets 0.7.
    const double scale = std::clamp(std::min(area.width() / 720.0, area.height() / 450.0), 0.7, 3.0);
    const QFont titleFont = chartFont(11 * scale);
    const QFont labelFont = chartFont(7.5 * scale);
    // Measured for the painter's own device, as the same point size takes a different number of
    // units at another resolution.
    const QFontMetricsF lm(labelFont, painter.device());
    const QFontMetricsF tm(titleFont, painter.device());

    double nameWidth = 0;
    for (const ChartLine& l : chart.lines)
        nameWidth = std::max(nameWidth, lm.horizontalAdvance(l.name));
    // Long names may take at most 30 % of the width from the plot; what does not fit is elided
    // when the names are drawn.
    nameWidth = std::min(nameWidth, area.width() * 0.3);
    const QRectF plot(area.left() + lm.horizontalAdvance(QStringLiteral("000")) + 12 * scale,
                      area.top() + tm.height() * 1.8, 0, 0);
    QRectF p = plot;
    p.setRight(area.right() - nameWidth - 14 * scale);
    p.setBottom(area.bottom() - lm.height() * 2.5);

    painter.setFont(titleFont);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(area.left(), area.top(), area.width(), tm.height() * 1.6), Qt::AlignCenter,
                     chart.title);

    // The value range: positions from 1 (top) to the number of teams, points from 0 (or the
    // lowest, after a deduction) to the highest.
    double low = chart.positions ? 1 : 0;
    // Starting at 1 keeps a points chart from having an empty range when nobody has scored yet.
    double high = 1;
    for (const ChartLine& l : chart.lines)
        for (double v : l.values) {
            low = std::min(low, v);
            high = std::max(high, v);
        }
    // Makes room for every line's place. A team drawn alone adds only 1 here, so its axis ends at
    // the worst place it held.
    if (chart.positions)
        high = std::max(high, double(chart.lines.size()));
    // Only positions get here, when a lone team was first all along: 1 to 1 becomes 1 to 2, and
    // yAt does not divide by zero.
    if (high <= low)
        high = low + 1;
    const int days = int(chart.labels.size());
    const auto xAt = [&](int d) {
        // A single day stands in the middle, which also avoids dividing by zero. Five days put day
        // 0 on the left edge and day 4 on the right.
        return days <= 1 ? p.center().x() : p.left() + p.width() * d / (days - 1);
    };
    const auto yAt = [&](double v) {
        // Device y grows downwards, so place 1 falls at the top by itself, while points have to be
        // measured up from the bottom.
        const double f = (v - low) / (high - low);
        return chart.positions ? p.top() + f * p.height() : p.bottom() - f * p.height();
    };

    // Grid and the value axis: every value when they fit, else every 2nd, 5th, 10th...
    painter.setFont(labelFont);
    // Height of one unit of value. At 300 high for a range of 60 it is 5; labels 12 high need
    // 13.2, so steps 1 and 2 (5 and 10) are too tight and 5 (25) is taken.
    const double room = p.height() / std::max(1.0, (high - low));
    double step = 1;
    for (double s : {1.0, 2.0, 5.0, 10.0, 20.0, 50.0, 100.0, 200.0, 500.0})
        if (s * room >= lm.height() * 1.1) {
            step = s;
            break;
        } else {
            // Counts only when even 500 does not fit: the step is then 1000.
            step = s * 2;
        }
    painter.setPen(QPen(QColor(0xE4, 0xE4, 0xE4), 1));
    // The first multiple of step not below low, so grid values stay round: from -3 by 2 the grid
    // starts at -2.
    const double first = std::ceil(low / step) * step;
    // The small margin keeps the top line when adding up steps rounds a little over high.
    for (double v = first; v <= high + 1e-9; v += step) {
        painter.setPen(QPen(QColor(0xE4, 0xE4, 0xE4), 1));
        painter.drawLine(QPointF(p.left(), yAt(v)), QPointF(p.right(), yAt(v)));
        painter.setPen(Qt::black);
        painter.drawText(
            QRectF(area.left(), yAt(v) - lm.height() / 2, p.left() - area.left() - 6 * scale, lm.height()),
            Qt::AlignRight | Qt::AlignVCenter, QString::number(v));
    }
    // The matchday axis: as many labels as fit side by side.
    if (days > 0) {
        double widest = 0;
        for (const QString& l : chart.labels)
            widest = std::max(widest, lm.horizontalAdvance(l));
        // Labels 40 wide need 48 at scale 1; with 20 days on a width of 480 each day has 24, so
        // every second label is drawn.
        const int every = std::max(1, int(std::ceil((widest + 8 * scale) / std::max(1.0, p.width() / days))));
        painter.setPen(Qt::black);
        for (int d = 0; d < days; d += every)
            painter.drawText(QRectF(xAt(d) - widest, p.bottom() + 4 * scale, widest * 2, lm.height()),
                             Qt::AlignHCenter | Qt::AlignTop, chart.labels.at(d));
    }
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(p.bottomLeft(), p.bottomRight());
    painter.drawLine(p.bottomLeft(), p.topLeft());

    // The grey lines first, so that the highlighted one lies on top.
    const auto drawLine = [&](const ChartLine& l, const QColor& colour, double width) {
        QPainterPath path;
        for (int d = 0; d < l.values.size(); ++d) {
            const QPointF pt(xAt(d), yAt(l.values.at(d)));
            if (d == 0)
                path.moveTo(pt);
            else
                path.lineTo(pt);
        }
        painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
        // A path of one point has no segment to stroke. The round cap makes this point a dot as
        // wide as the line.
        if (l.values.size() == 1)
            painter.drawPoint(QPointF(xAt(0), yAt(l.values.at(0))));
    };
    // A negative highlighted means none: each line then keeps its own colour.
    for (int i = 0; i < chart.lines.size(); ++i)
        if (i != chart.highlighted)
            drawLine(chart.lines.at(i), chart.highlighted >= 0 ? kGrey : chart.lines.at(i).colour,
                     1.8 * scale);
    if (chart.highlighted >= 0 && chart.highlighted < chart.lines.size())
        drawLine(chart.lines.at(chart.highlighted), chart.lines.at(chart.highlighted).colour, 3.2 * scale);

    // Each team named at its line's end, moved apart where lines end close together.
    if (days > 0) {
        QList<QPair<double, int>> wanted;
        // The end is read at the last label's day, so a line needs a value for every label.
        for (int i = 0; i < chart.lines.size(); ++i)
            wanted.append({yAt(chart.lines.at(i).values.value(days - 1)), i});
        // The limit lies half a label above the area's edge because the boxes are centred on these
        // heights: the lowest name just fits in.
        const QList<double> at = spreadLabels(wanted, lm.height() * 0.95, p.top(),
                                              area.bottom() - lm.height() / 2, int(chart.lines.size()));
        for (int i = 0; i < chart.lines.size(); ++i) {
            const ChartLine& l = chart.lines.at(i);
            const bool grey = chart.highlighted >= 0 && i != chart.highlighted;
            painter.setPen(grey ? QColor(0x99, 0x99, 0x99) : l.colour.darker(115));
            const QRectF box(p.right() + 6 * scale, at.at(i) - lm.height() / 2,
                             area.right() - p.right() - 6 * scale, lm.height());
            painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter,
                             lm.elidedText(l.name, Qt::ElideRight, box.width()));
        }
    }
    painter.restore();
}

QByteArray chartFile(const ChartData& given, const QString& format, const QSize& size)
{
    // Qt's SVG writer puts a name's control characters (a tab, a stray byte from an import) into
    // the file as they are, which no XML reader takes; no picture shows them anyway.
    ChartData chart = given;
    const auto clean = [](QString& text) {
        for (QChar& ch : text)
            if (ch.category() == QChar::Other_Control)
                ch = QLatin1Char(' ');
    };
    clean(chart.title);
    for (QString& label : chart.labels)
        clean(label);
    for (ChartLine& l : chart.lines)
        clean(l.name);
    // Checked before any device is made, so an oversized picture never gets its memory.
    if (size.width() < kMinSide || size.height() < kMinSide || size.width() > kMaxSide ||
        size.height() > kMaxSide)
        throw AppError(
            QStringLiteral("Rozmer obrázka musí byť od %1 do %2 bodov.").arg(kMinSide).arg(kMaxSide));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const QRectF area(QPointF(0, 0), QSizeF(size));
    if (format == QLatin1String("png")) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        paintChart(painter, area, chart);
        // The painter must let go of the image before it is saved.
        painter.end();
        image.save(&buffer, "PNG");
    } else if (format == QLatin1String("svg")) {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size);
        svg.setViewBox(area);
        // Qt writes the document's title unescaped: a name with "&" or "<" would break the file.
        // It writes a marker, which the escaped title then takes the place of.
        const QString marker = QStringLiteral("LIGOVKA-NAZOV-GRAFU");
        svg.setTitle(marker);
        svg.setDescription(QStringLiteral("Ligovka"));
        {
            // The block ends the painter, and with that the generator writes out the document.
            // Only then may the buffer be closed and the marker replaced.
            QPainter painter(&svg);
            paintChart(painter, area, chart);
        }
        buffer.close();
        bytes.replace(QByteArray("<title>" + marker.toLatin1() + "</title>"),
                      "<title>" + chart.title.toHtmlEscaped().toUtf8() + "</title>");
        return bytes;
    } else if (format == QLatin1String("pdf")) {
        QPdfWriter writer(&buffer);
        // At 96 dots per inch a dot equals one pixel of the given size: 960 pixels make 720
        // points, which is again 960 dots.
        writer.setResolution(96);
        writer.setPageLayout(QPageLayout(QPageSize(QSizeF(size) * 72.0 / 96.0, QPageSize::Point),
                                         QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        writer.setTitle(chart.title);
        writer.setCreator(QStringLiteral("Ligovka"));
        // Destroyed with the writer at the end of this branch, painter first, so the PDF is
        // finished before the buffer closes below.
        QPainter painter(&writer);
        paintChart(painter, QRectF(QPointF(0, 0), QSizeF(writer.width(), writer.height())), chart);
    } else {
        throw AppError(QStringLiteral("Neznámy formát obrázka %1: použite png, svg alebo pdf.").arg(format));
    }
    buffer.close();
    return bytes;
}

// One row per team and day, the days in order and the teams of a day by their position.
QByteArray progressCsv(const SeasonProgress& progress)
{
    QString text = QStringLiteral("date,team,position,points\r\n");
    for (int d = 0; d < progress.days.size(); ++d) {
        // Turns team -> position into position -> team: positions 2, 1, 3 give teams 1, 0, 2. This
        // needs a day's positions to be 1 to the number of teams, each held once.
        QList<int> byPosition(progress.teams.size(), 0);
        for (int i = 0; i < progress.teams.size(); ++i)
            byPosition[progress.positions.at(d).at(i) - 1] = i;
        const QString date = progress.days.at(d).toString(Qt::ISODate);
        for (int i : byPosition)
            text += date + QLatin1Char(',') + csvField(progress.teams.at(i).nazov) + QLatin1Char(',') +
                    QString::number(progress.positions.at(d).at(i)) + QLatin1Char(',') +
                    QString::number(progress.points.at(d).at(i)) + QStringLiteral("\r\n");
    }
    return text.toUtf8();
}
