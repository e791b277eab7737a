#pragma once

#include "core/store/Sport.h"
#include "core/table/Standings.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The knockout part of a competition as plain algorithms: how a tie of one match, two legs or
// a series is decided, and who meets whom in a round, from a table, from group places or from
// the winners of the round before.
namespace Knockout {

// How the ties of a knockout stage are decided.
enum class TieFormat { Single, TwoLegs, Series };

struct TieRules
{
    TieFormat format = TieFormat::Single;
    // Two legs: level on aggregate, the side with more goals away goes through.
    bool awayGoals = false;
    // Two legs with away goals: goals of extra time count as away goals too (so a side that
    // scores away in extra time wins unless the other scores as many).
    bool awayGoalsAfterExtraTime = false;
    // A series: the number of games at most (odd); the first to bestOf / 2 + 1 wins takes it.
    int bestOf = 1;
    // A series: the games the higher seed plays at home (1-based); empty for the usual pattern.
    QList<int> homeGames;
};

// One match of a tie as stored. The goals are those of regulation time; where the sport plays
// on after a level game (the hockey family) they are the final score, as its tables count
// them. Extra time and penalties are football's: the running total after extra time and the
// shootout's score.
struct KnockoutMatch
{
    qint64 home = 0;
    qint64 away = 0;
    bool played = false;
    qint64 homeGoals = 0;
    qint64 awayGoals = 0;
    bool extraTime = false;
    qint64 homeGoalsEt = 0;
    qint64 awayGoalsEt = 0;
    bool penalties = false;
    qint64 homePens = 0;
    qint64 awayPens = 0;
};

// What a tie's matches make of it. `first` is the tie's first team (the higher seed, the home
// side of the first leg).
struct TieState
{
    int winner = 0; // 1 the first team goes through, 2 the second, 0 not yet decided
    // Why the matches cannot stand as they are, in Slovak; empty when they can. A tie with a
    // problem has no winner.
    QString problem;
    // The index of the match the problem is about; -1 for none.
    int problemMatch = -1;
    // Two legs: the goals over both; a series: the games won. From the first team's side.
    qint64 firstTotal = 0;
    qint64 secondTotal = 0;
    // The index of the match after which the tie was decided; -1 while open.
    int decidedBy = -1;
};

// Who won one match: 1 home, 2 away, 0 level (after penalties, extra time or regulation,
// whichever was the last it played).
int matchWinner(const KnockoutMatch& m);

// The tie's state after its matches, in the order played. The matches are checked as the
// editor and the import check a knockout result: extra time only after a level game (in the
// second leg: level on aggregate and, with away goals, on away goals), penalties only after
// extra time or regulation that left it level and never level themselves, no score after extra
// time below the one of regulation, no match after the one that decided the tie, and no
// deciding match that stays level.
TieState tieState(qint64 first, qint64 second, const QList<KnockoutMatch>& matches, const TieRules& rules,
                  Sport sport);

// The games of a best-of series the higher seed plays at home: 1, 2, 5, 7 of seven, 1, 2, 5 of
// five, 1, 3 of three (and 1 of one).
QList<int> defaultHomeGames(int bestOf);
// Whether the higher seed is at home in game `game` (1-based).
bool higherSeedAtHome(const TieRules& rules, int game);

// A pairing of a round: positions in the source's ranking, 1-based (the seed of a table,
// or an index of a list). Zero for the side of a bye.
struct Pair
{
    int first = 0;
    int second = 0;

    bool operator==(const Pair&) const = default;
};

// The first round of a bracket seeded 1 to n: 1–n, 2–(n−1), … in bracket order, so that seeds 1
// and 2 can meet only in the final, 1 and 4 (or 2 and 3) in the semi-finals. When n is not a
// power of two, the bracket is the next power and the best seeds get a bye (second = 0): a
// bracket of 6 gives byes to 1 and 2.
QList<Pair> seededPairs(int n);
// Pairs the user gives as "1-8,4-5,…" for n seeds. Refuses (AppError, Slovak) a seed outside
// 1..n, one used twice, one left out, or a text that is not such a list.
QList<Pair> parsePairs(const QString& text, int n);
// Re-seeding: the seeds still in play, paired the best with the worst, the second with the
// second worst, and so on. An odd count leaves the best with a bye.
QList<Pair> reseededPairs(QList<int> seeds);

// A place in a group ("1A": the winner of group A).
struct Slot
{
    int place = 0;
    QString group;

    bool operator==(const Slot&) const = default;
};
struct SlotPair
{
    Slot first;
    Slot second;

    bool operator==(const SlotPair&) const = default;
};
// The slots of a round as "1A-2B,1C-2D". Refuses (AppError, Slovak) a text that is not such a
// list, or a slot given twice.
QList<SlotPair> parseSlots(const QString& text);

// A group's teams in table order.
struct GroupTable
{
    QString name; // "A"
    QList<qint64> teams;
};
// The teams of each pair of slots. Refuses (AppError, Slovak) a group no table has and a place
// beyond its group's size.
QList<std::pair<qint64, qint64>> teamsOfSlots(const QList<SlotPair>& slotPairs, const QList<GroupTable>& groups);

// The rows placed k-th (1-based) in each group's table (rows in table order), ranked by points
// and then by the criteria of the rule that do not look at the matches among the teams level
// (they did not play one another): the best first. A group with fewer rows has none there.
QVector<Tmuzstva> rankedAtPlace(const QList<QVector<Tmuzstva>>& groups, int k, const TieRule& rule,
                                const Scoring& scoring);

// The next round of a bracket from the round before, in bracket order: the winners of ties 2i
// and 2i+1 meet; a winner still unknown is 0.
QList<std::pair<qint64, qint64>> nextRound(const QList<qint64>& winners);

// The text shown for a side not yet known: "Víťaz QF1", or "Víťaz 3. dvojice" without a label.
QString winnerOfText(const QString& label, int index);

// The result of a match as the match list writes it: "2 : 1", "2 : 2 pp, 4 : 3 pk" with extra
// time and penalties, "2 : 1 pp" or "3 : 2 sn" for the hockey family's overtime or shootout.
QString resultText(const KnockoutMatch& m, Decided decided = Decided::Regulation);

} // namespace Knockout
