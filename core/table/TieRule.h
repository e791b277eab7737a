#pragma once

#include "core/store/Sport.h"
#include "core/table/MatchResult.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

struct Scoring;
struct Tmuzstva;

// What orders teams level on points in the overall table. Keys are the tool's, labels the
// program's.
enum class TieCriterion {
    VzBody,        // points in the matches among the teams level (a mini-league of all of them)
    VzRozdiel,     // goal difference in those matches
    VzStrelene,    // goals scored in those matches
    VzVonku,       // away goals in those matches
    Rozdiel,       // goal difference of all matches
    Strelene,      // goals scored in all matches
    Vyhry,         // wins, after overtime or a shootout too
    VyhryVonku,    // away wins
    Podiel,        // goals scored / conceded; none conceded ranks above any ratio
    VyhryRc,       // wins in regulation time (a forfeit too)
    VyhryRcPp,     // wins in regulation time or after overtime, not after a shootout
    VyhryPp,       // wins after overtime
    VyhrySn,       // wins after a shootout
    VzVyhry,       // wins in the matches among the teams level (basketball, where a win is a win)
    SetyPodiel,    // sets won / lost; none lost ranks above any ratio
    SetyRozdiel,   // sets won less lost
    LoptyPodiel,   // rally points won / lost, of the matches whose set scores are known
    LoptyRozdiel,  // rally points won less lost
    VzSetyPodiel,  // the set ratio in the matches among the teams level
    VzLoptyPodiel, // the rally-point ratio in those matches
};

struct TieCriterionInfo
{
    TieCriterion criterion;
    const char* key;
    QString label;
    bool mutual; // computed from the matches among the teams level
};
const QList<TieCriterionInfo>& tieCriteria();
const TieCriterionInfo& tieCriterionInfo(TieCriterion c);

// The criteria and options of one list.
struct TieList
{
    QList<TieCriterion> criteria;
    bool opakovat = false;    // a subset still level after the mutual criteria gets them again
    bool lenOdohrate = false; // mutual criteria only once all mutual matches are played
    bool spolocne = false;    // teams level on everything share a place ("5.–6.")
    // The table is ordered by the number of wins first and by points after (FIVB pools); the
    // criteria then order teams level on both.
    bool vyhryPredBodmi = false;

    bool operator==(const TieList&) const = default;
};

// A competition's rule: one list while it runs, one once it has finished.
struct TieRule
{
    QString key = QStringLiteral("skore"); // a preset's key, or kCustomTieRule
    TieList running{{TieCriterion::Rozdiel, TieCriterion::Strelene}};
    TieList finished{{TieCriterion::Rozdiel, TieCriterion::Strelene}};

    bool isDefault() const { return key == QLatin1String("skore"); }
};

inline const QString kCustomTieRule = QStringLiteral("vlastne");

struct TiePreset
{
    QString key;
    QString name;
    TieRule rule;
};
// The presets in the order the editor lists them; the first is the default.
const QList<TiePreset>& tiePresets();
// The same for a competition of the sport: the presets of its own federations first, then the
// others in the order above (football's list is that order itself).
QList<TiePreset> tiePresetsFor(Sport sport);
std::optional<TieRule> tiePreset(const QString& key);
// The name the editor shows: the preset's, or "Vlastné".
QString tieRuleName(const TieRule& rule);

// A list as comma-separated keys, options among them ("vz-body,vz-rozdiel,opakovat,rozdiel").
// Empty when a key is unknown; *error then names it in Slovak.
std::optional<TieList> parseTieList(const QString& text, QString* error = nullptr);
QString tieListText(const TieList& list);
// The list in words: "Body zo vzájomných zápasov, Rozdiel skóre; opakovať ...".
QString tieListDescription(const TieList& list);

// The rule as SUTAZ.PORADIE stores it: a preset's key, or "RUNNING/FINISHED" for a custom one.
QString tieRuleText(const TieRule& rule);
// A text that is neither gives the default, so that a hand-edited file still shows a table.
TieRule tieRuleFromText(const QString& text);

// One match of the competition for the rule; played is false while it waits for a result.
struct TieMatch
{
    qint64 home = 0;
    qint64 away = 0;
    MatchResult result;
    bool played = true;
};

// What the rule did to a table.
struct TieOutcome
{
    bool applied = false;  // false for the default rule: the table is today's, with no note
    bool finished = false; // the list once finished was used
    // Per row of the ordered table, the place it shares ("5.–6"), empty for its own place.
    QVector<QString> places;
    // Why teams level on points stand as they do, one sentence each.
    QStringList notes;
};

// Orders rows whose totals are filled in (overall: points less the deduction, then the rule),
// given every match of the competition so far and the scoring: the exchange sort of the
// table first, then the rule over each group level on points. Plain data in and out, so a
// table after any matchday can be ordered by passing the matches up to that day.
TieOutcome orderStandings(QVector<Tmuzstva>& rows, const QList<TieMatch>& matches, const TieRule& rule,
                          const Scoring& scoring);

// The same on rows already in the exchange sort's order.
TieOutcome applyTieRule(QVector<Tmuzstva>& rows, const QList<TieMatch>& matches, const TieRule& rule,
                        const Scoring& scoring);

// Whether every pair of the teams met equally often, at least once, and no match among them
// waits for a result.
bool allPairsMet(const QList<qint64>& teams, const QList<TieMatch>& matches);
// A competition has finished when that holds for all its teams and no match of it waits.
bool competitionFinished(const QList<qint64>& teams, const QList<TieMatch>& matches);

// The line under the table that says which list ordered it.
QString tieHeading(const TieRule& rule, const TieOutcome& outcome);
