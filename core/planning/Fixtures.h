#pragma once

#include <QDate>
#include <QList>
#include <QString>

class Query;

// A season's order of play: every member meets every other once per part, one match per
// team per round, by the circle method (Berger tables).
namespace Fixtures {

// Where a team stands in the table: positions 0 to n-1 (n even; a bye is a position too).
struct Pairing
{
    int home = 0;
    int away = 0;
};

// The rounds of one part for n positions (n even): n-1 rounds of n/2 pairings each. Every
// position plays once a round and meets every other once; nobody is home or away three
// times running, and the n-2 breaks (home twice or away twice running) are the fewest there
// can be. The last position is the one a bye takes when the number of teams is odd.
QList<QList<Pairing>> bergerRounds(int n);

// What the organiser chooses.
struct Options
{
    QDate start;       // first round of the first part
    int days = 7;      // between two rounds, 1 to 28
    int legs = 2;      // parts: 1 or 2
    QDate secondStart; // first round of the second part (legs 2)
    bool draw = true;  // shuffle the members before they take their places
    quint64 seed = 0;  // of the shuffle, so that a draw can be repeated
};

inline constexpr int kMinDays = 1;
inline constexpr int kMaxDays = 28;

// One match of the list; rounds count on through the second part.
struct Fixture
{
    int round = 0;
    QDate date;
    qint64 home = 0;
    qint64 away = 0;
};

// Rounds in one part for this many teams (a bye round for each team when odd).
int roundsPerPart(int teams);
// The first part's last round day.
QDate firstPartEnd(const QDate& start, int days, int teams);
// The second part by default: one spacing after the first part's last round.
QDate defaultSecondStart(const QDate& start, int days, int teams);
// The Saturday after the given day (a week later when it is a Saturday).
QDate nextSaturday(const QDate& today);

// Breaks (a team on the same side in two rounds one after the other) in the whole list:
// n-2 in one part and 2n-4 in two for an even number of teams n (the fewest a season whose
// parts are each a full round can have), none for an odd number, where the rest takes the
// break's place. Nobody plays three rounds running at home or away, also where the parts meet.
int seasonBreaks(int teams, int legs);

// The members (team keys) in the order of their keys, shuffled by the seed: one seed, one order.
QList<qint64> drawOrder(QList<qint64> members, quint64 seed);

// The list for these members (team keys). The return part plays the first part's pairings
// turned round, its last round first and then the others in their order. Throws AppError with the user's
// message when the options cannot give one (fewer than 2 members, spacing out of range, a second part that
// starts before the first ends).
QList<Fixture> planFixtures(QList<qint64> members, const Options& options);

// The member keys of a competition in the order of their keys.
QList<qint64> competitionMembers(Query& q, qint64 competition);
// Matches the competition already holds.
qint64 competitionMatchCount(Query& q, qint64 competition);

// Reads the members, checks that the competition may get a list and plans it. The refusals
// throw AppError with the user's message.
QList<Fixture> prepareFixtures(Query& q, qint64 competition, const Options& options);

// Writes the list as matches without goals and forfeit, all in one transaction: a failure
// leaves no match behind. Refuses (AppError) when the competition got a match meanwhile, or
// when its members are no longer the teams the list was planned for.
void writeFixtures(Query& q, qint64 competition, const QList<Fixture>& fixtures);

// What the notice says after the list was written: "Vytvorených 90 zápasov v 18 kolách".
QString createdText(const QList<Fixture>& fixtures);

// The refusals' texts.
QString noCompetitionText();
QString tooFewMembersText();
QString hasMatchesText();
QString membersChangedText();
QString secondPartTooEarlyText(const QDate& firstEnd);

} // namespace Fixtures
