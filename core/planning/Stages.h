#pragma once

#include "core/planning/Fixtures.h"
#include "core/planning/Knockout.h"
#include "core/store/StageStore.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class Connection;
class Query;

// The knockout stages of a competition as stored: their ties made from a first round, and each
// decided tie's winner put in its place in the next round.
namespace Stages {

// A tie's label in a round of so many ties ("F", "SF2", "ŠF3", "OF1", "1/16-5").
QString tieLabel(int ties, int index);

// One side of a first round's tie: a team, or none where a bye leaves it empty, with where it
// came from ("1A", "3. miesto") shown beside it.
struct Side
{
    qint64 team = 0;
    QString source;
    int seed = 0; // its place in the table seeded from; 0 for none
};

// Makes the ties of a knockout stage: the first round from these pairs in bracket order, and
// every round after it down to the final with its sides still to come. A pair with an empty
// second side is a bye: its first team goes through at once. Refuses (AppError, Slovak) a stage
// that already has ties, and fewer than one pair. Within the caller's transaction.
void makeBracket(Query& q, const StageRecord& stage, const QList<std::pair<Side, Side>>& firstRound);

// What advancing the winners changed.
struct Advance
{
    // "Víťaz ŠF1 Tatran postupuje do SF1."; "SF1: Tatran už nepostupuje (oprava výsledku)."
    QStringList moved;
    // Matches of later rounds played or planned by a team that no longer has its place there.
    QStringList affected;
    // Ties whose matches do not stand as they are, with the reason.
    QStringList problems;
};

// Puts each decided tie's winner (or a bye's team) in its place in the next round, and takes a
// winner that is no longer one (after a corrected result) back out, round after round, so a
// correction reaches as far as it goes. A stage that re-seeds fills a round once the one before
// it is decided: the best remaining seed against the worst. Within the caller's transaction.
Advance advanceWinners(Query& q, const StageRecord& stage, Sport sport);

// "Rozpis" of one round of a knockout stage: the matches of each of its ties (a bye aside) on the
// days given, in order — one match, the first side at home; two legs, the first side at home in
// the first; a series, its games with the higher seed (the first side) at home as the stage says.
// All or nothing: refuses (AppError, Slovak) fewer days than the format needs, a tie of the round
// whose sides are not known yet, and a round that already has matches. Returns how many it wrote.
// Within the caller's transaction.
int planRound(Query& q, const StageRecord& stage, int round, const QList<QDate>& days);

// "Rozpis" of a group stage: each group everybody against everybody (Fixtures::planFixtures with
// the same options), so that every group plays on the same days. All or nothing: refuses
// (AppError, Slovak) a stage without groups, a group of fewer than two teams and a group that
// already has matches. Returns how many it wrote. Within the caller's transaction.
int planGroups(Query& q, const StageRecord& stage, const Fixtures::Options& options);

// advanceWinners over every knockout stage of the competition, as after an import: throws
// AppError (Slovak) naming the first tie whose matches cannot stand, so that the caller's
// transaction writes nothing. What moved, in the order of the stages.
Advance advanceAllWinners(Connection& c, int competition);

// The winner of a stored tie: its first or second side, or null while open (or broken).
QVariant tieWinner(Query& q, const TieRecord& tie, const StageRecord& stage, Sport sport,
                   QString* problem = nullptr);

} // namespace Stages
