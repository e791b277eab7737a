#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A competition's knockout stages as the bracket ("Pavúk") draws them: plain data, filled from
// the store, drawn by the bracket's renderers (screen, HTML, PDF, SVG and PNG).

// One tie: two teams and what they played. A side not yet known (the winner of a tie still
// open) has an empty name and says where it comes from ("Víťaz QF1", "1A").
struct BracketTie
{
    QString label; // the tie's name in its round ("QF1"), may be empty
    QString first; // the team named first: the higher seed, or the home side of the first leg
    QString second;
    QString firstSource; // where a side not yet known comes from, shown in its place
    QString secondSource;
    QStringList results; // one line per match as the match list shows it ("2 : 1", "1 : 1 pp, 4 : 3 pk")
    QString aggregate;   // two legs: "3 : 2"; a series: the wins "4 : 3"; empty for one match
    int winner = 0;      // 1 the first team goes through, 2 the second, 0 still open
    bool bye = false;    // the first team goes through without playing

    bool operator==(const BracketTie&) const = default;
};

// A round of the bracket, drawn as one column; its ties are in bracket order, so ties 2k and
// 2k+1 feed tie k of the next round.
struct BracketRound
{
    QString name; // "Štvrťfinále", "R16", as the stage is named
    QList<BracketTie> ties;

    bool operator==(const BracketRound&) const = default;
};

// A group's table as the group stage shows it beside the others.
struct BracketGroup
{
    QString name;            // "Skupina A"
    QStringList headers;     // the table's short headings
    QList<QStringList> rows; // in table order
    QList<bool> goesThrough; // per row: the team goes on to the next stage

    bool operator==(const BracketGroup&) const = default;
};

struct Bracket
{
    QString title;                 // the competition's name
    QList<BracketGroup> groups;    // a group stage before the knockout, drawn side by side
    QList<BracketRound> rounds;    // the main bracket, first round first
    QList<BracketRound> placement; // the third-place match and placement matches, drawn below

    bool operator==(const Bracket&) const = default;
};
