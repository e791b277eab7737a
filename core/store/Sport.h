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
// Whether a competition of the sport can be kept in this version: volleyball's sets cannot yet.
bool isKept(Sport sport);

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
};

// Why a result does not fit the sport, in Slovak ("…: remíza"); empty when it does: a draw
// where the sport has none, overtime or a shootout where it has neither, a result after them
// that is not a one-goal win.
QString resultProblem(Sport sport, qint64 home, qint64 away, Decided decided);

// The points of the sport's outcomes as the leagues give them. Football takes those of the
// settings file (`football`); the others have no "+/-" points.
Scoring sportScoring(Sport sport, const Scoring& football);

// The keys of the points a sport has, as the tool and the stored list spell them: "vyhra",
// "remiza", "prehra", "vyhra-pp", "prehra-pp", "vyhra-sn", "prehra-sn".
QStringList pointKeys(Sport sport);
// The points of a list "vyhra=3,remiza=1" set into `scoring`; the reason in Slovak when a key
// is not one of the sport's or a value is not a whole number from 0 to 1000, and then `scoring`
// is left as it was.
QString applyPoints(const QString& list, Scoring& scoring);
// Every point of the sport as such a list, in the order of pointKeys.
QString pointsText(const Scoring& scoring);
