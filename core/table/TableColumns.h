#pragma once

#include "core/table/Standings.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

// What a column of a league table shows.
// ExtraWins and ExtraLosses are those after overtime or a shootout ("VP", "PP").
enum class TableColumnKind {
    Place,
    Team,
    Played,
    Wins,
    Draws,
    Losses,
    Score,
    Points,
    PlusMinus,
    ExtraWins,
    ExtraLosses,
    Sets, // volleyball's sets won and lost, and their ratio in a spreadsheet
    Balls // its rally points, where set scores are known
};

enum class ColumnAlign { Left, Centre, Right };

// One column of a league table as every output shows it: the grid, the HTML fragment, the
// preview and the PDF, the spreadsheet export and a team's record in the season's story.
struct TableColumn
{
    TableColumnKind kind = TableColumnKind::Place;
    QString heading;            // the grid's, the preview's and the PDF's: "VÝHRY"
    QString fragmentHeading;    // the HTML fragments', the table's and a team card's: "V"
    QStringList exportHeadings; // a spreadsheet's: "Výhry"; the score takes two columns there
    int gridWidth = 0;
    ColumnAlign gridAlign = ColumnAlign::Centre;
    bool centred = true; // in the fragment and on paper; the others align left
    int fragmentWidth = 0;
    int paperWidth = 0; // relative, on paper
    // Relative, on paper, in a team's record; 0 for a column a record does not have.
    int recordPaperWidth = 0;

    // The cell of a row that stands at place ("3", or a shared "5.–6") in the view.
    QString text(const Tmuzstva& row, TableView view, const QString& place) const;
    // The spreadsheet's cells of a row at a place: numbers as numbers, one for each export heading.
    QVariantList values(const Tmuzstva& row, TableView view, int place) const;
};

using TableColumns = QList<TableColumn>;

// The columns of a table scored so. Football and the sports scored as it is: place, team,
// matches, wins, draws, losses, score and points, and "+/-" when those points are counted. The
// sports that play on after a level game: wins and losses after overtime or a shootout beside
// those in regulation time and no draws; basketball: no draws, and its score is baskets;
// volleyball: no draws, the sets in place of the score, then the rally points.
TableColumns tableColumns(const Scoring& scoring);

// The columns a team's record has, from the matches to the points.
TableColumns recordColumns(const TableColumns& columns);
