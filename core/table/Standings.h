#pragma once

#include "core/store/LeagueStore.h"
#include "core/table/MatchResult.h"
#include "core/table/TieRule.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

// The views of the league table: the home matches only, the away matches only, or all.
enum class TableView { Home = 1, Away = 2, Overall = 3 };
inline constexpr TableView kHome = TableView::Home;
inline constexpr TableView kAway = TableView::Away;
inline constexpr TableView kOverall = TableView::Overall;

// One row of the league table. The counters are 32-bit and the points 64-bit, so that no
// total of a long season (or a large value of W in the settings) wraps around.
struct Tmuzstva
{
    int id_muzstvo = 0;
    QString nazov;
    int zapasy = 0;
    OutcomeCounts vysledky; // the matches by the row's outcome
    int strelene = 0;
    int obdrzane = 0;
    qint64 body = 0;
    int korekcia = 0; // points deducted in this competition
    qint64 plus_minus = 0;
    // Volleyball's rally points won and lost, in the matches whose set scores are known.
    qint64 lopty_vyhrane = 0;
    qint64 lopty_prehrane = 0;
    int zapasy_s_loptami = 0; // how many matches those are

    int count(RowOutcome o) const { return vysledky.count(o); }
    int wins() const { return vysledky.wins(); }
    int draws() const { return vysledky.draws(); }
    int losses() const { return vysledky.losses(); }
};

// Volleyball's set scores as stored; a text the program could not have written throws AppError:
// the record is damaged.
QList<SetScore> storedSets(const QString& text);

// The tables a competition's league table and its outputs are read from: a change to one of them
// (in that competition, a team's name, or the points a server keeps) means they are to be read
// again.
QStringList standingsTables();

// The league table of one competition: its rows in table order and the scoring values.
// Rows keep their order from one view to the next, as the exchange sort is not stable and
// the user sees tied rows stay where the previous view left them.
class Standings
{
public:
    QVector<Tmuzstva> muzstva; // row i of the table is muzstva[i - 1]
    Scoring scoring;
    TieRule rule;   // the competition's order for teams level on points (overall view)
    TieOutcome tie; // what the rule did to the overall view last computed
    // Every match of the competition, the pending ones too, as the last view read them.
    QList<TieMatch> matches;

    // Fills the rows, one per member team, in the order given (ascending team id), with their
    // names and deductions and cleared counters. A deduction the editors could not have
    // written throws AppError: the record is damaged.
    void setMembers(const QList<MemberRecord>& members);

    // Clears the counters of every row; id, name and deduction stay.
    void vycisti();

    // Keeps every match (the pending ones too) for the rule and applies every counted one (both
    // goal counts present) to the rows as the view requires.
    void applyMatches(const QList<MatchRecord>& matches, TableView view);
    // One played match; a side whose team is not a row changes nothing.
    void applyMatch(qint64 home, qint64 away, const MatchResult& result, TableView view);

    // Exchange sort by the view's key, then goal difference, then goals scored.
    void utried(TableView view);
    // utried, and in the overall view the competition's rule for teams level on points.
    void order(TableView view);

    // The key the rows are ordered by and the points shown: the deduction counts only in
    // the overall view.
    static qint64 points(const Tmuzstva& row, TableView view);

    // Texts of the grid's data rows 1..n, a cell for each of tableColumns(scoring).
    QList<QStringList> gridTexts(TableView view) const;

    // vycisti, applyMatches and order: one view computed as its button does.
    void computeView(const QList<MatchRecord>& matches, TableView view);

private:
    void applySide(int row, const MatchResult& result, bool home, RowOutcome outcome, qint64 gained,
                   qint64 plusMinus);
    int rowOf(qint64 teamId) const;

    QHash<qint64, int> m_rowOfTeam; // first row of each team id, valid while applying
};

// The table as the window holds it when opened on the competition (overall view) and then,
// for home or away, after that view's button: tied rows come out in the window's order.
// With rule, that rule orders the overall view in place of the stored one.
Standings openedTable(const QList<MemberRecord>& members, const TieRule& storedRule,
                      const QList<MatchRecord>& matches, const Scoring& scoring, TableView view,
                      const TieRule* rule = nullptr);
// The same read through the store: the members, the rule and the matches of the scope.
Standings openedTable(LeagueStore store, Scope scope, const Scoring& scoring, TableView view,
                      const TieRule* rule = nullptr);

// The rule stored for the scope.
TieRule loadTieRule(LeagueStore store, Scope scope);
// Puts the scope's members and its stored rule into the table, as a window does when opened.
void loadMembers(Standings& table, LeagueStore store, Scope scope);
// Stores a rule for the scope.
void saveTieRule(LeagueStore store, Scope scope, const TieRule& rule);
// The same for a competition, through a store on the given query.
TieRule loadTieRule(Query& q, int competitionId);
void saveTieRule(Query& q, int competitionId, const TieRule& rule);
