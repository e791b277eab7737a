#pragma once

#include "core/store/Sport.h"
#include "core/store/StageStore.h"

#include <QList>
#include <QString>

// How a knockout tie of one match, two legs or a series is decided by its matches, on plain
// data: the bracket's planning and its publication read the same outcome.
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

// The result of a match as the match list writes it: "2 : 1", "2 : 2 pp, 4 : 3 pk" with extra
// time and penalties, "2 : 1 pp" or "3 : 2 sn" for the hockey family's overtime or shootout.
QString resultText(const KnockoutMatch& m, Decided decided = Decided::Regulation);

// How a stored stage decides its ties.
TieRules tieRules(const StageRecord& stage);
// A stored match of a tie as tieState reads it.
KnockoutMatch knockoutMatch(const TieMatchRecord& m);
// The name of a round by the number of its ties: "Finále", "Semifinále", "Štvrťfinále",
// "Osemfinále", otherwise "1/16 finále" and so on.
QString roundName(int ties);

} // namespace Knockout
