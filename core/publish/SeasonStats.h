#pragma once

#include "core/table/Standings.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>
#include <span>

class Query;

// One match of the competition; it counts in a table once played (both goal counts present).
struct PlayedMatch
{
    QDate date;
    qint64 home = 0;
    qint64 away = 0;
    qint64 homeGoals = 0;
    qint64 awayGoals = 0;
    bool forfeit = false;
    bool played = true;
    Decided decided = Decided::Regulation; // after overtime or a shootout, as stored
    QList<SetScore> sets;                  // volleyball's set scores, where they are known

    MatchResult result() const { return {homeGoals, awayGoals, forfeit ? Decided::Forfeit : decided, sets}; }
};

// The matches of a scope as the store gives them (every one, the pending ones too, in the order
// the table applies them: by date, then as entered), with their days and results read.
QList<PlayedMatch> seasonMatches(const QList<MatchRecord>& stored);

// Puts the rows of a table whose totals hold the matches played up to and including the day
// into table order, with the competition's rule (table.rule) for teams level on points. The
// rule sees the season as it stood that day: a later match is still to be played. An invalid
// day: every played match. Every table of the season's story is ordered here.
void orderTable(Standings& table, const QList<PlayedMatch>& matches, const QDate& upTo);

// A match result as the lists show it: "3 : 1", "3 : 0 K" for a forfeit.
QString scoreText(const PlayedMatch& m);

// The table after every matchday, from one pass over the matches: each day's matches are
// added to running totals and only the ordering is done per day.
struct SeasonProgress
{
    QVector<Tmuzstva> teams;         // the members as loaded, with their final totals
    QList<QDate> days;               // the matchdays, oldest first
    QVector<QVector<int>> positions; // [day][team]: 1 for the top of that day's table
    QVector<QVector<qint64>> points; // [day][team]: points less the deduction
    QList<int> finalOrder;           // team indices in the order of the last day's table
};

// members: the competition's rows as loaded (with deductions) and its scoring values.
SeasonProgress seasonProgress(const Standings& members, const QList<PlayedMatch>& matches);

// The name of a matchday on a chart: "5. kolo" when the dates are rounds, else the date.
QStringList matchdayLabels(const QList<QDate>& days, bool rounds);

// The last results of each team, oldest first: 'V' win, 'R' draw, 'P' loss.
QHash<qint64, QString> teamForm(const QList<PlayedMatch>& matches, int count = 5);

// Every result in a grid: rows the home teams, columns the away teams, both in table order.
struct CrossTable
{
    QList<qint64> teams;
    QStringList names;
    QVector<QVector<QStringList>> cells; // [home][away]: the results, in the order played
};
CrossTable crossTable(const Standings& ordered, const QList<PlayedMatch>& matches);

// One line of a team's record.
struct TeamRecord
{
    int played = 0;
    OutcomeCounts results; // the matches by the team's outcome
    qint64 scored = 0;
    qint64 conceded = 0;
    qint64 points = 0;
};

struct TeamCard
{
    qint64 team = 0;
    QString name;
    TeamRecord home;
    TeamRecord away;
    TeamRecord all;
    int deduction = 0; // points deducted in the competition, not in the records above
    Scoring scoring;   // the competition's: its sport gives the records' columns
    int longestWins = 0;
    int longestUnbeaten = 0;
    std::optional<PlayedMatch> biggestWin; // the largest margin; the earlier of equal ones
    std::optional<PlayedMatch> biggestDefeat;
    struct Opponent
    {
        qint64 team = 0;
        QString name;
        QStringList home; // its results at home against this opponent
        QStringList away;
    };
    QList<Opponent> opponents; // in table order
};

// ordered: the final table (names, order). Throws AppError when the team is not a member.
TeamCard teamCard(const Standings& ordered, const QList<PlayedMatch>& matches, qint64 team);
