#pragma once

#include "core/publish/ChartPainter.h"
#include "core/table/Standings.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

#include <memory>
#include <optional>

class Connection;

// What a league publishes from one competition: the table in its three views, the results
// of one day and the whole fixture list with the results known so far.
// The season's story: the table with each team's form, the cross-table, a team's card and the
// two charts of positions and points after every matchday.
enum class Output {
    TableOverall,
    TableHome,
    TableAway,
    Results,
    Schedule,
    FormTable,
    CrossTable,
    TeamCard,
    PositionsChart,
    PointsChart
};

// The name the program shows for it, from the outputs table.
QString outputName(Output what);

// One match as the lists show it.
struct MatchLine
{
    qint64 id = 0; // the match's stored key
    QDate date;
    QTime time; // the time of day where the stored date has one other than midnight
    qint64 homeId = 0;
    qint64 awayId = 0;
    QString home;
    QString away;
    QString score; // "3 : 1", "3 : 0 K" for a forfeit, "3 : 2 pp" after overtime, "2 : 3 sn" after a
                   // shootout, empty while not played
    QString stage; // the knockout stage the match belongs to ("Play-off"); empty in a league's rounds
};

// Every match of a scope in the order of the match list: by date, then as entered.
QList<MatchLine> loadMatchLines(LeagueStore store, Scope scope);
// The matches of one day, in the same order.
QList<MatchLine> loadMatchLinesOn(LeagueStore store, Scope scope, const QDate& date);
// The day "Výstupy" offers first: the latest day with a played match, else the day of the
// first match, else today. Reads only those days.
QDate defaultPublishDate(LeagueStore store, Scope scope, const QDate& today);
// The latest date that has a played match; invalid when there is none.
QDate latestResultDate(const QList<MatchLine>& matches);
QList<MatchLine> matchesOn(const QList<MatchLine>& matches, const QDate& date);
// True when no team plays twice on one date: the dates are then the rounds of a fixture list.
// The matches of knockout stages are not rounds and do not count.
bool datesAreRounds(const QList<MatchLine>& matches);

// A date in the Slovak short form ("1. 8. 2026"), whatever the user's locale.
QString publishDate(const QDate& date);

// The column headings as a screen shows them, short and in sentence case ("Domáci", "V"),
// with their widths in pixels: what a web page lays out, where paper takes the headers and
// the relative widths.
struct ScreenColumns
{
    QStringList headers;
    QList<int> widths;

    bool operator==(const ScreenColumns&) const = default;
};

// One block of an output: an optional heading row (a date or a round) and its rows.
// A printed block is never split across pages.
struct PublishSection
{
    QString heading;
    QList<QStringList> rows;
    QStringList headers;       // a block with columns of its own; empty: the publication's headers
    ScreenColumns screen = {}; // of a block with columns of its own

    bool operator==(const PublishSection&) const = default;
};

// How a screen lays an output out; paper lays every one out from its sections alike.
enum class Layout {
    Standings,  // the league table in the table's own columns; a mark column goes last
    Matches,    // one table: the column headings, then each section's heading row and rows
    Blocks,     // each section a table of its own, with its heading and its columns; a chart last
    CrossTable, // a team's position and name in one cell; a team's cell against itself marked
    Chart,      // the chart alone
};

// Everything an output shows, as plain data: the renderers beside it make of it the HTML
// fragment for a web page (FragmentRenderer.h), the standalone page (PageRenderer.h), the
// preview and the printed pages (PrintDocument.h).
struct Publication
{
    QString competition;
    QString what; // "Tabuľka – celkom", "Výsledky dňa 1. 8. 2026", ...
    Layout layout = Layout::Blocks;
    QStringList headers;
    QList<bool> centred; // per column; the others align left
    QList<int> widths;   // relative widths of the columns on paper
    // On a screen: the columns of the whole output (a block with columns of its own has its
    // own); of a standings table only those after the table's own.
    ScreenColumns screen;
    QList<PublishSection> sections;
    // Lines under the table: which order decided among teams level on points, and why.
    QStringList notes;
    int markColumn = -1;            // a column of form marks (V, R, P), drawn in their colours
    bool plusMinus = false;         // a standings table with the "+/-" points
    Sport sport = Sport::Futbal;    // a standings table's sport, whose columns its fragment has
    std::optional<ChartData> chart; // drawn below the sections

    QString title() const;
    bool operator==(const Publication&) const = default;
};

// The table of the view, with the grid's columns and texts; its fragment is the export's.
Publication tablePublication(const Standings& table, TableView view, const QString& competition);

// The lines under the overall table when a rule other than the default ordered it: the list
// it used, then why teams level on points stand as they do. Empty otherwise.
QStringList tieNotes(const Standings& table, TableView view);
// Throws AppError when no match was played or scheduled on that date.
Publication resultsPublication(const QList<MatchLine>& matches, const QDate& date,
                               const QString& competition);
Publication schedulePublication(const QList<MatchLine>& matches, const QString& competition);
// The first days of a long fixture list, for a preview that shows them while the rest is read:
// the whole days among its first `rows` matches. Their headings are
// those of the whole list unless a team plays twice on one of the later days: the days are
// then no rounds, which only the whole list tells. Nothing when the list has no more than
// `rows` matches, or its first day has more.
std::optional<Publication> scheduleOpening(LeagueStore store, Scope scope, const QString& competition,
                                           int rows);

// The whole fixture list read a few matches at a time, on a statement of its own, so that a
// window can answer in between.
class ScheduleReading
{
public:
    ScheduleReading(Connection& connection, Scope scope, QString competition);
    ~ScheduleReading();
    ScheduleReading(const ScheduleReading&) = delete;
    ScheduleReading& operator=(const ScheduleReading&) = delete;

    // Reads up to `rows` more matches; true while some are left.
    bool read(int rows);
    // What was read, as schedulePublication makes it.
    Publication publication() const;

private:
    std::unique_ptr<Query> m_query;
    QString m_competition;
    bool m_started = false;
    QList<MatchLine> m_lines;
};

// Reads what the output needs for the scope through the store and builds it with the builder
// its entry in the outputs table names (OutputTable.h), the table with the scoring values
// given. team: the team of a card.
Publication loadPublication(const LeagueStore& store, Scope scope, const QString& competition, Output what,
                            const QDate& date, const Scoring& scoring, const TieRule* rule = nullptr,
                            qint64 team = 0);
