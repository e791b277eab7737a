#include "core/planning/Demo.h"

#include "core/planning/Knockout.h"
#include "core/planning/Stages.h"
#include "core/store/Database.h"
#include "core/store/Installation.h"
#include "core/store/LeagueStore.h"
#include "core/table/KnockoutTie.h"
#include "core/table/Standings.h"

#include <QDate>

namespace {

// A played match of a tie as the first side of the tie sees it: its goals, the second side's,
// then the running score after extra time and the penalties where played (-1 for none), and
// how the hockey family decided it ("pp", "sn").
struct Game
{
    int first = 0;
    int second = 0;
    int firstEt = -1;
    int secondEt = -1;
    int firstPens = -1;
    int secondPens = -1;
    const char* decided = "";
};

// Writes the tie's matches as its stage plans them: the first side at home in the first of two
// legs, and in a series in the games the stage gives the higher seed; those after `played` are
// only planned.
void playTie(Connection& c, const StageRecord& stage, const TieRecord& tie, const QList<QDate>& days,
             const QList<Game>& played)
{
    Query q(c);
    StageStore store(q);
    const Knockout::TieRules rules = Knockout::tieRules(stage);
    const qint64 first = Query::variantInteger(tie.first);
    const qint64 second = Query::variantInteger(tie.second);
    for (int i = 0; i < days.size(); ++i) {
        const bool firstHome =
            rules.format == Knockout::TieFormat::Series ? Knockout::higherSeedAtHome(rules, i + 1) : i == 0;
        const qint64 match = store.addTieMatch(stage.competition, stage.id, tie.id, days.at(i),
                                               firstHome ? first : second, firstHome ? second : first);
        if (i >= played.size())
            continue;
        const Game& g = played.at(i);
        const auto side = [firstHome](int a, int b) { return firstHome ? std::pair{a, b} : std::pair{b, a}; };
        const auto [home, away] = side(g.first, g.second);
        const auto orNull = [](int v) { return v < 0 ? QVariant() : QVariant(v); };
        const auto [homeEt, awayEt] = side(g.firstEt, g.secondEt);
        const auto [homePens, awayPens] = side(g.firstPens, g.secondPens);
        saveDemoResult(c, match,
                       {home, away, QString::fromLatin1(g.decided), orNull(homeEt), orNull(awayEt),
                        orNull(homePens), orNull(awayPens)});
    }
}

// The ties of one round of a stage, the sides given (null where still to come from the round
// before), labelled as the stage command labels them.
QList<TieRecord> addRound(Query& q, const StageRecord& stage, int round,
                          const QList<std::pair<QVariant, QVariant>>& sides)
{
    StageStore store(q);
    const int ties = int(sides.size());
    for (int i = 0; i < ties; ++i) {
        TieRecord t;
        t.stage = stage.id;
        t.round = round;
        t.index = i;
        t.label = Stages::tieLabel(ties, i);
        t.first = sides.at(i).first;
        t.second = sides.at(i).second;
        if (round > 1) {
            t.firstSource = Knockout::winnerOfText(Stages::tieLabel(2 * ties, 2 * i), 2 * i);
            t.secondSource = Knockout::winnerOfText(Stages::tieLabel(2 * ties, 2 * i + 1), 2 * i + 1);
        }
        store.addTie(stage.competition, t);
    }
    QList<TieRecord> out;
    for (const TieRecord& t : store.ties(stage.id))
        if (t.round == round)
            out.append(t);
    return out;
}

// The winners of a round's ties in bracket order, paired for the round after it.
QList<std::pair<QVariant, QVariant>> winnersPaired(Query& q, const StageRecord& stage,
                                                   const QList<TieRecord>& ties, Sport sport)
{
    QList<std::pair<QVariant, QVariant>> next;
    for (int i = 0; i + 1 < ties.size(); i += 2)
        next.append({Stages::tieWinner(q, ties.at(i), stage, sport),
                     Stages::tieWinner(q, ties.at(i + 1), stage, sport)});
    return next;
}

StageRecord addKnockoutStage(Query& q, int competition, const QString& name, int legs, int awayGoals,
                             int bestOf)
{
    StageRecord s;
    s.competition = competition;
    s.name = name;
    s.kind = StageKind::Knockout;
    s.legs = legs;
    s.awayGoals = awayGoals;
    s.bestOf = bestOf;
    StageStore store(q);
    return *store.stage(store.addStage(s));
}

// A district cup of sixteen: the round of 16 in one match (one tie on penalties after extra
// time), the quarter-finals and semi-finals in two legs with away goals (one tie through on them,
// one on penalties after extra time in the second leg), the final still to be played. A cup's
// stage decides every tie alike, so each format is a stage of its own and the winners of one
// are the sides of the next.
void fillCup(Connection& c, const DemoLeagues& keys)
{
    Query q(c);
    const Sport sport = LeagueStore(q).sport(Scope{keys.cup});
    const auto team = [&keys](int i) { return QVariant(keys.cupTeams.at(i)); };

    const StageRecord r16 = addKnockoutStage(q, keys.cup, QStringLiteral("Osemfinále"), 1, 0, 1);
    const QList<TieRecord> eighths = addRound(q, r16, 1,
                                              {{team(0), team(15)},
                                               {team(7), team(8)},
                                               {team(4), team(11)},
                                               {team(3), team(12)},
                                               {team(2), team(13)},
                                               {team(5), team(10)},
                                               {team(6), team(14)},
                                               {team(1), team(9)}});
    const QList<QList<Game>> eighthGames = {
        {{4, 0}}, {{1, 2}}, {{2, 1}}, {{0, 1}}, {{3, 1}}, {{1, 1, 2, 2, 4, 5}}, {{2, 0}}, {{0, 2}},
    };
    for (int i = 0; i < eighths.size(); ++i)
        playTie(c, r16, eighths.at(i), {QDate(2026, 8, 26)}, eighthGames.at(i));

    const StageRecord legs =
        addKnockoutStage(q, keys.cup, QStringLiteral("Štvrťfinále a semifinále"), 2, 1, 1);
    const QList<TieRecord> quarters = addRound(q, legs, 1, winnersPaired(q, r16, eighths, sport));
    addRound(q, legs, 2, {std::pair{QVariant(), QVariant()}, std::pair{QVariant(), QVariant()}});
    const QList<QList<Game>> quarterGames = {
        {{2, 1}, {0, 1}}, // level on aggregate, the second side through on its goal away
        {{3, 0}, {1, 1}},
        {{1, 0}, {0, 1, 0, 1, 4, 3}}, // level on goals away too: penalties after extra time
        {{0, 2}, {2, 2}},
    };
    for (int i = 0; i < quarters.size(); ++i)
        playTie(c, legs, quarters.at(i), {QDate(2026, 9, 23), QDate(2026, 10, 7)}, quarterGames.at(i));
    Stages::advanceWinners(q, legs, sport);
    QList<TieRecord> semis;
    for (const TieRecord& t : StageStore(q).ties(legs.id))
        if (t.round == 2)
            semis.append(t);
    const QList<QList<Game>> semiGames = {{{2, 0}, {1, 1}}, {{1, 1}, {1, 0}}};
    for (int i = 0; i < semis.size(); ++i)
        playTie(c, legs, semis.at(i), {QDate(2026, 10, 21), QDate(2026, 11, 4)}, semiGames.at(i));

    const StageRecord last = addKnockoutStage(q, keys.cup, QStringLiteral("Finále"), 1, 0, 1);
    const QVariant first = Stages::tieWinner(q, semis.at(0), legs, sport);
    const QVariant second = Stages::tieWinner(q, semis.at(1), legs, sport);
    Stages::makeBracket(
        q, last,
        {{Stages::Side{Query::variantInteger(first), Knockout::winnerOfText(semis.at(0).label, 0)},
          Stages::Side{Query::variantInteger(second), Knockout::winnerOfText(semis.at(1).label, 1)}}});
    playTie(c, last, StageStore(q).ties(last.id).first(), {QDate(2027, 5, 8)}, {});
}

// The hockeyball league's playoff: the best four of its regular season, best of five, the
// semi-finals played out (one to its fifth game), the final under way at 2:1, some games after
// overtime or a shootout (whose winner has one goal more, as in the season).
void fillPlayoff(Connection& c, const DemoLeagues& keys)
{
    Query q(c);
    LeagueStore league(q);
    const Sport sport = league.sport(Scope{keys.hockeyball});
    // The first stage of another kind makes the season so far the stage "Základná časť".
    const StageRecord playoff = addKnockoutStage(q, keys.hockeyball, QStringLiteral("Play-off"), 1, 0, 5);
    const StageRecord season = StageStore(q).stages(keys.hockeyball).first();
    const Scope scope{keys.hockeyball, season.id};
    const Standings table = openedTable(league, scope, league.scoring(scope), kOverall);
    QList<std::pair<Stages::Side, Stages::Side>> pairs;
    for (const Knockout::Pair& p : Knockout::seededPairs(4))
        pairs.append({Stages::Side{table.muzstva.at(p.first - 1).id_muzstvo, {}, p.first},
                      Stages::Side{table.muzstva.at(p.second - 1).id_muzstvo, {}, p.second}});
    Stages::makeBracket(q, playoff, pairs);
    const auto round = [&](int r) {
        QList<TieRecord> out;
        for (const TieRecord& t : StageStore(q).ties(playoff.id))
            if (t.round == r)
                out.append(t);
        return out;
    };
    const QList<TieRecord> semis = round(1);
    const QList<QList<Game>> semiGames = {
        {{4, 1}, {2, 3, -1, -1, -1, -1, "pp"}, {5, 2}, {3, 2, -1, -1, -1, -1, "sn"}},
        {{3, 2}, {1, 4}, {2, 3, -1, -1, -1, -1, "sn"}, {4, 2}, {3, 2, -1, -1, -1, -1, "pp"}},
    };
    const QList<QDate> semiDays = {QDate(2026, 11, 21), QDate(2026, 11, 22), QDate(2026, 11, 28),
                                   QDate(2026, 11, 29), QDate(2026, 12, 5)};
    for (int i = 0; i < semis.size(); ++i)
        playTie(c, playoff, semis.at(i), semiDays.mid(0, semiGames.at(i).size()), semiGames.at(i));
    Stages::advanceWinners(q, playoff, sport);
    playTie(c, playoff, round(2).first(),
            {QDate(2026, 12, 12), QDate(2026, 12, 13), QDate(2026, 12, 19), QDate(2026, 12, 20)},
            {{3, 1}, {2, 3, -1, -1, -1, -1, "pp"}, {4, 3}});
}

} // namespace

void fillDemo(Connection& c)
{
    const DemoLeagues keys = fillDemoLeagues(c);
    fillCup(c, keys);
    fillPlayoff(c, keys);
}

void createInstallation(const QString& folder, QByteArray password, bool demo)
{
    createInstallation(folder, std::move(password), [demo](Connection& c) {
        if (demo)
            fillDemo(c);
    });
}

void initServerDatabase(Connection& c, bool demo)
{
    initServerDatabase(c, [demo](Connection& fill) {
        if (demo)
            fillDemo(fill);
    });
}
