#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include "core/records/RecordVersion.h"
#include "core/store/Sport.h"
#include "core/util/Error.h"

#include <QVariant>

class Query;

// The statements of the four record editors. Every value a user typed travels as a bound
// parameter; failures throw AppError and the editors report them as one failed save.
namespace EditorData {

// A team as the editors' lists show it.
struct Team
{
    QString name;
    qint64 id = 0;
};

// A name as the editors and the import store it: control characters (line breaks, tabs...) and
// invisible ones (soft hyphens, zero-width spaces, direction marks) are removed.
QString withoutControlCharacters(const QString& name);

// The two tables whose names must stay unique.
enum class NameTable { Teams, Competitions };

// How many rows of the table already carry the name, compared as the lists compare names
// (Slovak order, letter case ignored). When changing a record, a row that carries the name
// the record was loaded with is not counted, so keeping or recasing one's own name passes.
qint64 countSameName(Query& q, NameTable table, const QString& name, bool isNew, const QString& loadedName);

// Teams: insert (returns the new key) and rename. Every change of a stored record names the
// version the editor loaded (column VERZIA); a record changed or deleted since is not
// touched, and the outcome says by whom (RecordVersion.h).
// An insert with a save key is stored once however often it is tried (SaveKey): a try after one
// that committed returns that record's key with `earlier` set.
InsertOutcome insertTeam(Query& q, const QString& name, SaveKey* key = nullptr);
SaveOutcome updateTeam(Query& q, qint64 id, const QString& name, qint64 version);

// All teams in name order.
QList<Team> allTeams(Query& q);
// The teams that are (members true) or are not members of the competition, in name order.
QList<Team> competitionTeams(Query& q, qint64 competition, bool members);
// The key of the team with exactly this name; throws when there is none.
qint64 teamIdByName(Query& q, const QString& name);

// Saves a competition with its member teams in one transaction on the queries' connection:
// either everything is written or nothing is. A team that stays a member keeps its row and
// so its point deduction; a new member gets a fresh row; a row of a team no longer chosen
// goes. With tieRule (as SUTAZ.PORADIE stores it), the rule for teams level on points too;
// without, a new competition gets the default and a changed one keeps its rule. A changed
// competition names the version it was loaded with: the member list goes with it, so another
// officer's save in between refuses the whole save.
struct CompetitionSave
{
    qint64 id = 0; // the competition's key (the new one when isNew)
    SaveOutcome outcome;
};
struct CompetitionSport;
// With `sport`, the competition's sport and own points go in the same statement (see below).
CompetitionSave saveCompetition(Query& work2, Query& work3, bool isNew, qint64 id, qint64 version,
                                const QString& name, int count, const QList<qint64>& members,
                                const QString& tieRule = QString(), const CompetitionSport* sport = nullptr);

// One match result as the editor stores it.
struct Match
{
    QDate date;
    qint64 home = 0;
    qint64 away = 0;
    qint64 homeGoals = 0;
    qint64 awayGoals = 0;
    bool forfeit = false;
    QString sets = {}; // volleyball's set scores as stored ("25:19, 21:25, 25:23"); empty: none
};

// `decided`: how the match was decided, as VYSLEDKY.ROZHODNUTIE stores it ("", "pp" or "sn").
InsertOutcome insertMatch(Query& q, qint64 competition, const Match& m, SaveKey* key = nullptr,
                          const QString& decided = QString());
// Changes everything but the competition.
SaveOutcome updateMatch(Query& q, qint64 id, const Match& m, qint64 version,
                        const QString& decided = QString());

// Sets the deduction of one team in one competition only.
SaveOutcome updateCorrection(Query& q, qint64 team, qint64 competition, int points, qint64 version);

// ---- The sport of a competition and how its matches were decided ----

// A competition's sport and its own points ("vyhra=3,remiza=1,prehra=0", as pointsText writes
// them); null points: the sport's own, for football those of the settings file.
struct CompetitionSport
{
    Sport sport = Sport::Futbal;
    QVariant points;
    int bestOf = 5; // volleyball: how many sets a match has at most, 5 or 3
};
// As stored; football without own points for a competition that is not.
CompetitionSport competitionSport(Query& q, qint64 competition);
// How the match was decided, as stored ("" when it is not).
QString matchDecided(Query& q, qint64 match);
// The match's set scores, as stored ("" when it has none).
QString matchSetScores(Query& q, qint64 match);

// A save that would give a competition a sport its stored results do not fit: the message names
// the first such match, and nothing was written.
class SportChangeRefused : public AppError
{
public:
    using AppError::AppError;
};

} // namespace EditorData
