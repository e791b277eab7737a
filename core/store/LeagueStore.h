#pragma once

#include "core/store/Sport.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>

class Query;

// What the league's questions are asked about: a competition, or one stage of it, or one group
// of a group stage. "Which teams and which matches" is decided here and only here. A competition
// alone (stage 0) is the whole of it, as every competition of one stage has always been; a stage
// holds the matches placed in it, and its teams are those of its groups or ties (a round-robin
// stage: all the competition's); a group its own.
struct Scope
{
    int competition = 0;
    int stage = 0;
    int group = 0;
};

// A member team of a scope with the points deducted from it there, as stored.
struct MemberRecord
{
    qint64 team = 0;
    QString name;
    qint64 deduction = 0;
};

// A match of a scope as stored: the goal counts are null while it is still to be played. The
// date is as stored too (Query::variantDate reads it): a table that needs no date never fails
// on one.
struct MatchRecord
{
    QVariant date;
    qint64 home = 0;
    qint64 away = 0;
    QVariant homeGoals;
    QVariant awayGoals;
    bool forfeit = false;
    Decided decided = Decided::Regulation; // regulation time, overtime or a shootout; never Forfeit
    QString sets = {}; // volleyball's set scores as stored ("25:19, 21:25, 25:23"); empty when not known
};

// How a match was decided as VYSLEDKY.ROZHODNUTIE keeps it: '' in regulation time, 'pp' after
// overtime, 'sn' after a shootout (a forfeit is the flag KONTUMACIA).
Decided storedDecided(const QString& text);
QString decidedText(Decided decided);

// Reads section "Body" of folder + "Nastavenie.ini"; a missing file or key gives the defaults.
// folder ends with a separator, as ProgramFolder does.
Scoring readScoring(const QString& folder);
// Writes W, T, L and PlusMinus of `points` there, every other line kept; throws AppError.
void writeScoring(const QString& folder, const Scoring& points);

// A competition as the list of competitions shows it.
struct CompetitionSummary
{
    int id = 0;
    QString name;
    Sport sport = Sport::Futbal;
    qint64 teams = 0;
    qint64 matches = 0;
};

// The one place where the domain's records are read and written: the league table, the season's
// story, the fixture planner and the outputs take what it answers and run no statement of their
// own. It runs one statement at a time on the query it is given (a window's Work1, Work2, ...),
// which it leaves closed.
class LeagueStore
{
public:
    // `settingsFolder` (ending with a separator, as ProgramFolder does) holds the settings file
    // the points come from.
    explicit LeagueStore(Query& q, QString settingsFolder = {});

    // The member teams, in ascending team id.
    QList<MemberRecord> members(Scope s);
    // Every match, the pending ones too, by date and then as entered; for a whole competition
    // those of its knockout stages aside, which no table counts.
    QList<MatchRecord> matches(Scope s);
    // The same without their dates (left null), which a table does not look at: the date is the
    // one text of a match, and reading it costs a large league's table a third of its time.
    QList<MatchRecord> results(Scope s);
    // The matches with their teams' names, in the order of the match list (by date, then as
    // entered), each handed to `row` with the columns DATUM, HOME, AWAY, HOME_GOAL, AWAY_GOAL,
    // KONTUMACIA, DOMACI, HOSTIA, ROZHODNUTIE, SETY, ID, HOME_GOAL_PP, AWAY_GOAL_PP, HOME_PK, AWAY_PK
    // and VYRADOVACIA (the name of the match's knockout stage, null for none) in that order, in a
    // buffer filled again for the next one.
    // `limit`, when not negative, takes only the first ones.
    using RowSink = std::function<void(QVector<QVariant>& row)>;
    void forEachMatchLine(Scope s, const RowSink& row, int limit = -1);
    // The same for the matches stored on one day.
    void forEachMatchLineOn(Scope s, const QDate& day, const RowSink& row);
    // Sets the statement of forEachMatchLine on a query of the reader's own, which reads it a
    // few rows at a time (Query::openStream, Query::readRows).
    static void prepareMatchLines(Query& q, Scope s);
    // The latest day with a played match; invalid when there is none.
    QDate latestPlayedDay(Scope s);
    // The day of the last match of every competition that has one, the pending matches too.
    QHash<int, QDate> lastMatchDays();
    // The day of the first match by the match list's order; invalid when there is none.
    QDate firstMatchDay(Scope s);

    // Every team's name, in the Slovak order of names (then as entered).
    QStringList teamNames();
    // Every team's name by its key.
    QHash<qint64, QString> teamNamesByKey();
    // The keys of the competitions with this name, compared as the program compares names.
    QList<int> competitionsNamed(const QString& name);
    // The competition's name; empty when it is not stored.
    QString competitionName(Scope s);
    // The keys of the scope's member teams with this name, compared as the program compares names.
    QList<qint64> membersNamed(Scope s, const QString& name);

    // Every competition with its sport and its numbers of member teams and of matches, in the
    // Slovak order of names.
    QList<CompetitionSummary> competitions();
    // Stores a new competition without teams; its own points (a list as pointsText writes it)
    // or null for none. Returns its key.
    int addCompetition(const QString& name, Sport sport, const QVariant& points);
    // Changes a competition's name, sport and own points.
    void changeCompetition(Scope s, const QString& name, Sport sport, const QVariant& points);
    // The competition's own points as stored; null when it has none.
    QVariant ownPoints(Scope s);
    // The first match of the scope (in the match list's order) whose result does not fit the
    // sport, as "2024-10-05 Tappara – Ilves 3:3 (Ľadový hokej nekončí remízou)"; empty when
    // every one fits. A volleyball match is the best of `bestOf` sets.
    QString firstMatchNotFitting(Scope s, Sport sport, int bestOf = 5);
    // How many sets a volleyball match of the competition has at most: 5, or 3.
    int bestOf(Scope s);
    void setBestOf(Scope s, int bestOf);

    // Whether the competition of the scope is still stored.
    bool exists(Scope s);
    // The member teams' keys alone, ascending.
    QList<qint64> memberKeys(Scope s);
    // How many matches the scope holds.
    qint64 matchCount(Scope s);
    // Adds matches to be played (no goals, no forfeit): home, away and day of each.
    struct NewMatch
    {
        QDate date;
        qint64 home = 0;
        qint64 away = 0;
    };
    void insertMatches(Scope s, const QList<NewMatch>& matches);
    // Within a transaction that writes the scope's matches: on a server a second writer of the
    // same scope waits here until the first has committed (a file's write transaction already
    // waits for any other writer).
    void lockForWriting(Scope s);

    // The stored text of the order for teams level on points; empty when none is stored.
    QString ruleText(Scope s);
    void saveRuleText(Scope s, const QString& text);
    // The points a result is worth: the competition's sport and its own points, where it has
    // them; a football competition without its own follows the settings file.
    Scoring scoring(Scope s);
    // The points of a sport for a competition without its own.
    Scoring sportDefaults(Sport sport) const;
    // The points of football competitions without their own: on a server those it keeps for every
    // officer (table NASTAVENIE), on a file those of the settings file.
    Scoring footballPoints() const;
    // The server's points of such competitions (W, T, L and PlusMinus of `points`); the server lets
    // only an admin change them.
    void saveServerPoints(const Scoring& points);
    // The competition's sport; football for one that is not stored.
    Sport sport(Scope s);

    Query& query() const { return m_q; }

private:
    QList<MatchRecord> readMatches(Scope s, bool withDates);
    // The rest of a condition on SUTAZ_MUZSTVA that keeps the members of the scope's stage or
    // group (" AND ..."); empty for a whole competition.
    static QString memberFilter(Scope s);
    // The first column of the first row; null when there is none.
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    // The first column of every row, as integers.
    QList<qint64> integers(const QString& sql, const QVariantList& params = {});

    Query& m_q;
    QString m_settingsFolder;
};
