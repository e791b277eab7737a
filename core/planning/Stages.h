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

    bool operator==(const Side&) const = default;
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

// A match of a knockout round as planned, before it is written.
struct TieMatch
{
    int tie = 0;
    QString label;
    QDate date;
    qint64 home = 0;
    qint64 away = 0;

    bool operator==(const TieMatch&) const = default;
};

// The matches of one round of a knockout stage: those of each of its ties (a bye aside) on the
// days given, in order — one match, the first side at home; two legs, the first side at home in
// the first; a series, its games with the higher seed (the first side) at home as the stage says.
// Refuses (AppError, Slovak) fewer days than the format needs, a tie of the round whose sides are
// not known yet, and a round that already has matches. Writes nothing.
QList<TieMatch> roundMatches(Query& q, const StageRecord& stage, int round, const QList<QDate>& days);
// How many matches each tie of the stage plays at most: 1, 2, or a series' games.
int gamesPerTie(const StageRecord& stage);
// The first round with a tie (a bye aside) that has no match yet; 0 when the stage has no ties
// or every round has its matches.
int nextRound(Query& q, const StageRecord& stage);
// Writes them, within the caller's transaction.
void writeRoundMatches(Query& q, const StageRecord& stage, const QList<TieMatch>& matches);

// "Rozpis" of one round of a knockout stage, all or nothing: roundMatches, written. Returns how
// many it wrote. Within the caller's transaction.
int planRound(Query& q, const StageRecord& stage, int round, const QList<QDate>& days);

// The order of play of one group (a round-robin stage: of the whole stage, group 0).
struct GroupFixtures
{
    int group = 0;
    QString name;
    QList<Fixtures::Fixture> fixtures;
};

// Each group of a group stage everybody against everybody (Fixtures::planFixtures with the same
// options), so that every group plays on the same days; a round-robin stage of a competition of
// stages as one group of the stage's teams. Refuses (AppError, Slovak) a stage without groups, a
// group of fewer than two teams and a group that already has matches. Writes nothing.
QList<GroupFixtures> groupFixtures(Query& q, const StageRecord& stage, const Fixtures::Options& options);
// Writes them, within the caller's transaction.
void writeGroupFixtures(Query& q, const StageRecord& stage, const QList<GroupFixtures>& planned);

// "Rozpis" of a group stage, all or nothing: groupFixtures, written. Returns how many it wrote.
// Within the caller's transaction.
int planGroups(Query& q, const StageRecord& stage, const Fixtures::Options& options);

// "Žreb" of a knockout stage's first round: the teams in a random order the seed repeats, paired
// into a bracket as a seeded one would be (the first drawn take the byes a bracket that is not a
// power of two has). No side carries a seed: a draw ranks nobody.
QList<std::pair<Side, Side>> drawnPairs(const QList<qint64>& teams, quint64 seed);
// The teams a draw pairs: the competition's members, for a knockout stage that is the
// competition's first and has no ties yet. Refuses (AppError, Slovak) a stage that is not a
// knockout one, one that has ties, one after another stage (its teams come from that one), one
// that re-seeds from a table, and fewer than two teams.
QList<qint64> drawTeams(Query& q, const StageRecord& stage);
// The first round of the draw, as "OF1: Tatran – Slávia" lines ("ŠF2: Tatran (voľno)" for a bye).
QStringList drawnPairsText(Query& q, const QList<std::pair<Side, Side>>& pairs);

// What the user confirmed, written in one transaction after it was planned once more: refuses
// (AppError, Slovak, nothing written) when the stage changed meanwhile so that the plan would
// differ, and anything the planning itself refuses. The count of matches or ties written.
int writeConfirmedRound(Connection& c, const StageRecord& stage, int round, const QList<QDate>& days,
                        const QList<TieMatch>& confirmed);
int writeConfirmedGroups(Connection& c, const StageRecord& stage, const Fixtures::Options& options,
                         const QList<GroupFixtures>& confirmed);
int writeConfirmedDraw(Connection& c, const StageRecord& stage, quint64 seed,
                       const QList<std::pair<Side, Side>>& confirmed);

// The refusal when a confirmed plan no longer stands.
QString stageChangedText(const StageRecord& stage);

// advanceWinners over every knockout stage of the competition, in their order: what moved, and
// the ties whose matches do not stand; `firstProblem`, when given, gets the first of those named
// with its stage ("Fáza Play-off, dvojica SF1: …").
Advance advanceEveryStage(Query& q, int competition, QString* firstProblem = nullptr);

// advanceWinners over every knockout stage of the competition, as after an import: throws
// AppError (Slovak) naming the first tie whose matches cannot stand, so that the caller's
// transaction writes nothing. What moved, in the order of the stages.
Advance advanceAllWinners(Connection& c, int competition);

// The winner of a stored tie: its first or second side, or null while open (or broken).
QVariant tieWinner(Query& q, const TieRecord& tie, const StageRecord& stage, Sport sport,
                   QString* problem = nullptr);

} // namespace Stages
