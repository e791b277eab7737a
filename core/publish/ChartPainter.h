#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

class QPainter;
class QRectF;
struct SeasonProgress;

// One team's line: its value after every matchday.
struct ChartLine
{
    QString name;
    QList<double> values;
    QColor colour;

    bool operator==(const ChartLine&) const = default;
};

// A line chart of the season: positions (1 on top) or points after every matchday.
struct ChartData
{
    QString title;
    QStringList labels;     // the matchdays
    QList<ChartLine> lines; // in the order of the final table
    bool positions = true;
    int highlighted = -1; // the one line in colour, the others grey; -1: all in colour

    bool operator==(const ChartData&) const = default;
};

enum class ChartKind { Positions, Points };

// The chart of every team (team < 0) or of one team's line alone, by its index in progress.teams.
ChartData progressChart(const SeasonProgress& progress, ChartKind kind, bool rounds, int team = -1);

// A colour per team, distinct for the first twenty and still apart beyond.
QColor teamColour(int index);

// Draws the chart into the rectangle: axes, the lines, each team named at its line's end.
void paintChart(QPainter& painter, const QRectF& area, const ChartData& chart);

// The chart as a file of the format "png", "svg" or "pdf", size in pixels (a PDF page of
// that size at 96 dots per inch). Throws AppError for another format or a size out of range.
QByteArray chartFile(const ChartData& chart, const QString& format, const QSize& size);

// The data behind the charts for a spreadsheet: "date,team,position,points", one line per
// matchday and team (by day, then position), ISO dates, UTF-8, CR LF.
QByteArray progressCsv(const SeasonProgress& progress);
