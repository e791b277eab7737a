#pragma once

#include "core/table/KnockoutTie.h"
#include "core/table/Standings.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Who meets whom in a knockout round, as plain algorithms: from a table, from group places or
// from the winners of the round before (how a tie is decided is in KnockoutTie.h).
namespace Knockout {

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
QList<std::pair<qint64, qint64>> teamsOfSlots(const QList<SlotPair>& slotPairs,
                                              const QList<GroupTable>& groups);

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

} // namespace Knockout
