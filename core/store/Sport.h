#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The sport a competition plays: what a result is, which outcomes it has and what they are worth.
enum class Sport { Futbal, Futsal, Hadzana, Hokej, Hokejbal, Florbal, Volejbal, Basketbal };

// Every sport, in the order the program offers them.
const QList<Sport>& allSports();

// The key a competition stores and the tool takes ("hokejbal").
QString sportKey(Sport sport);
// The name the program shows ("Hokejbal").
QString sportName(Sport sport);
// The sport of a stored or given key; none for a key no sport has.
std::optional<Sport> sportFromKey(const QString& key);

// Whether a level game plays on to overtime and a shootout (ice hockey, hockeyball, floorball):
// its final result is never a draw, and a result after overtime or a shootout is a one-goal win.
bool playsOn(Sport sport);
// Whether a match may end level.
bool hasDraws(Sport sport);
// Whether a result is a count of sets won (volleyball): the goal columns hold the sets.
bool playsSets(Sport sport);

// How a match was decided. A sport that plays on after a level game (overtime, a shootout)
// scores those results differently; a forfeit is the result the league awarded.
enum class Decided { Regulation, Overtime, Shootout, Forfeit };

// The points of each outcome, and whether the "+/-" points are counted and shown. A sport
// without draws never uses T; one that does not play on never uses the overtime and shootout
// points.
struct Scoring
{
    int W = 3;
    int T = 1;
    int L = 0;
    bool PlusMinus = true;
    Sport sport = Sport::Futbal;
    int WOT = 2; // a win after overtime
    int LOT = 1; // a loss after overtime
    int WSO = 2; // a win after a shootout
    int LSO = 1; // a loss after a shootout
    // Volleyball: a match is the best of five sets or of three, and each count of sets has its
    // points. In the best of three, 2:0 takes those of 3:0, 2:1 of 3:2, 1:2 of 2:3, 0:2 of 0:3.
    int bestOf = 5;
    int S30 = 3;
    int S31 = 3;
    int S32 = 2;
    int S23 = 1;
    int S13 = 0;
    int S03 = 0;
};

// The points of a match of sets won and lost.
int setPoints(const Scoring& scoring, qint64 won, qint64 lost);

// The score of one set, for the sports that play in sets.
struct SetScore
{
    int home = 0;
    int away = 0;

    bool operator==(const SetScore&) const = default;
};

// The set scores as a user or a file gives them: "25:19, 21:25, 25:23" or "25-19 21-25 25-23";
// empty text is none. None, and the reason in Slovak in `why`, when the text is not such a list.
std::optional<QList<SetScore>> parseSetScores(const QString& text, QString* why = nullptr);
// The set scores as they are stored and shown: "25:19, 21:25, 25:23".
QString setScoresText(const QList<SetScore>& sets);

// Why a result does not fit the sport, in Slovak ("…: remíza"); empty when it does: a draw
// where the sport has none, overtime or a shootout where it has neither, a result after them
// that is not a one-goal win.
// Set scores where the sport has no sets. Volleyball (best of `bestOf` sets): sets that do not
// make a finished match, set scores that do not give those sets or break the rules of a set (25
// points with two ahead, the deciding set 15; more only at two ahead).
QString resultProblem(Sport sport, qint64 home, qint64 away, Decided decided, int bestOf = 5,
                      const QList<SetScore>& sets = {});

// The points of the sport's outcomes as the leagues give them. Football takes those of the
// settings file (`football`); the others have no "+/-" points.
Scoring sportScoring(Sport sport, const Scoring& football);

// The keys of the points a sport has, as the tool and the stored list spell them: "vyhra",
// "remiza", "prehra", "vyhra-pp", "prehra-pp", "vyhra-sn", "prehra-sn"; volleyball's the counts
// of sets of its matches: "3:0", "3:1", "3:2", "2:3", "1:3", "0:3" (best of three "2:0", "2:1",
// "1:2", "0:2").
QStringList pointKeys(Sport sport, int bestOf = 5);
// The points of a list "vyhra=3,remiza=1" set into `scoring`; the reason in Slovak when a key
// is not one of the sport's or a value is not a whole number from 0 to 1000, and then `scoring`
// is left as it was.
QString applyPoints(const QString& list, Scoring& scoring);
// Every point of the sport as such a list, in the order of pointKeys.
QString pointsText(const Scoring& scoring);
