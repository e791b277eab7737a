/*
 * Turns a competition's stages into stored ties and matches and carries winners through a bracket.
 * makeBracket stores every round at once; advanceWinners later fills the sides of each round from
 * the results of the one before. Planning is kept apart from writing: roundMatches, groupFixtures
 * and drawnPairs compute a plan that can be shown first, and separate functions store it. The
 * writeConfirmed functions lock the competition, plan again and store only what still equals the
 * confirmed plan, so planning has to give the same result for the same input and seed. Other
 * functions that write leave the transaction to the caller.
 */
#include "core/planning/Stages.h"

#include "core/store/Database.h"
#include "core/store/LeagueStore.h"
#include "core/util/Error.h"

#include <QHash>
#include <QMap>
#include <QStringList>

#include <algorithm>

namespace Stages {

// The index counts from 0 and the label from 1: 4 ties and index 2 give "ŠF3", while a size
// without a name of its own, say 3 ties and index 0, gives "1/3-1". makeBracket stores these
// labels and also builds the next round's source texts from them, so a new format would not match
// ties already stored.
QString tieLabel(int ties, int index)
{
    switch (ties) {
    case 1:
        return QStringLiteral("F");
    case 2:
        return QStringLiteral("SF%1").arg(index + 1);
    case 4:
        return QStringLiteral("ŠF%1").arg(index + 1);
    case 8:
        return QStringLiteral("OF%1").arg(index + 1);
    default:
        break;
    }
    return QStringLiteral("1/%1-%2").arg(ties).arg(index + 1);
}

// Each later round has half the ties of the one before, rounded up, until one is left: 5 pairs
// give rounds of 5, 3, 2 and 1. All are stored now because advanceWinners fills existing ties and
// adds none. Teams with a bye are not moved on here; that takes a call of advanceWinners
// afterwards.
void makeBracket(Query& q, const StageRecord& stage, const QList<std::pair<Side, Side>>& firstRound)
{
    StageStore store(q);
    if (!store.ties(stage.id).isEmpty())
        throw AppError(QStringLiteral("Fáza %1 už má dvojice.").arg(stage.name));
    if (firstRound.isEmpty())
        throw AppError(QStringLiteral("Fáza %1 nemá žiadnu dvojicu.").arg(stage.name));
    // Team 0 means none and becomes null, because tieWinner and advanceWinners recognise an open
    // side by isNull; a stored 0 would count as a team.
    const auto key = [](qint64 team) { return team == 0 ? QVariant() : QVariant(team); };
    int ties = int(firstRound.size());
    for (int i = 0; i < ties; ++i) {
        const auto& [a, b] = firstRound.at(i);
        TieRecord t;
        t.stage = stage.id;
        t.round = 1;
        t.index = i;
        t.label = tieLabel(ties, i);
        t.first = key(a.team);
        t.second = key(b.team);
        t.firstSource = a.source;
        t.secondSource = b.source;
        t.firstSeed = a.seed == 0 ? QVariant() : QVariant(a.seed);
        t.secondSeed = b.seed == 0 ? QVariant() : QVariant(b.seed);
        // An empty second side is a bye only if it has no source either. One with a source, such
        // as "1A", still waits for its team, and a bye would send the first team through unplayed.
        t.bye = b.team == 0 && b.source.isEmpty();
        store.addTie(stage.competition, t);
    }
    for (int round = 2; ties > 1; ++round) {
        const int previous = ties;
        ties = (ties + 1) / 2;
        for (int i = 0; i < ties; ++i) {
            TieRecord t;
            t.stage = stage.id;
            t.round = round;
            t.index = i;
            t.label = tieLabel(ties, i);
            // Tie i takes the winners of places 2i and 2i+1. After a round of 5, tie 1 waits for
            // places 2 and 3, while tie 2 has only place 4, since 5 is past the end, and becomes a
            // bye.
            t.firstSource = Knockout::winnerOfText(tieLabel(previous, 2 * i), 2 * i);
            if (2 * i + 1 < previous)
                t.secondSource = Knockout::winnerOfText(tieLabel(previous, 2 * i + 1), 2 * i + 1);
            else
                t.bye = true;
            store.addTie(stage.competition, t);
        }
    }
}

// A null result means either a tie still open or matches that do not stand; the text in problem
// tells them apart. It is set only when tieState is reached, so a bye or a missing side leaves the
// caller's string as it was.
QVariant tieWinner(Query& q, const TieRecord& tie, const StageRecord& stage, Sport sport, QString* problem)
{
    // The bye is tested before the sides, since its empty second side would otherwise make it look
    // open. Its first side can be null too, while the tie that feeds it is undecided.
    if (tie.bye)
        return tie.first;
    if (tie.first.isNull() || tie.second.isNull())
        return {};
    QList<Knockout::KnockoutMatch> matches;
    for (const TieMatchRecord& m : StageStore(q).tieMatches(tie.id))
        matches.append(Knockout::knockoutMatch(m));
    const Knockout::TieState s =
        Knockout::tieState(Query::variantInteger(tie.first), Query::variantInteger(tie.second), matches,
                           Knockout::tieRules(stage), sport);
    if (problem)
        *problem = s.problem;
    if (s.winner == 1)
        return tie.first;
    if (s.winner == 2)
        return tie.second;
    return {};
}

// The ties are read once. place changes a tie in this list and in the store together, so the next
// round is decided on the new sides without another read. Running it again on unchanged results
// reports no moves, and a tie with a problem is reported without stopping the others.
Advance advanceWinners(Query& q, const StageRecord& stage, Sport sport)
{
    StageStore store(q);
    QList<TieRecord> ties = store.ties(stage.id);
    QMap<int, QList<int>> rounds; // round -> positions in ties, by place in the round
    for (int i = 0; i < ties.size(); ++i)
        rounds[ties.at(i).round].append(i);
    const QHash<qint64, QString> names = LeagueStore(q).teamNamesByKey();
    const auto nameOf = [&names](const QVariant& team) { return names.value(Query::variantInteger(team)); };
    const auto sameTeam = [](const QVariant& a, const QVariant& b) {
        return a.isNull() == b.isNull() &&
               (a.isNull() || Query::variantInteger(a) == Query::variantInteger(b));
    };
    Advance out;
    // Puts a team (null for none yet) with its seed on one side of a tie of the next round.
    const auto place = [&](TieRecord& target, bool first, const QVariant& team, const QVariant& seed) {
        QVariant& side = first ? target.first : target.second;
        QVariant& sideSeed = first ? target.firstSeed : target.secondSeed;
        // The team already stands here, so nothing is reported, but a changed seed is still stored
        // because re-seeding pairs by it.
        if (sameTeam(side, team)) {
            if (sideSeed != seed) {
                sideSeed = seed;
                store.setTieSides(target.id, target.first, target.second, target.firstSeed,
                                  target.secondSeed);
            }
            return;
        }
        // Has to run before the assignment below: side refers into the tie itself, and the
        // messages need the team that is leaving. Its matches in this tie are listed for the user
        // and not deleted.
        if (!side.isNull()) {
            out.moved.append(QStringLiteral("%1: %2 už nepostupuje.").arg(target.label, nameOf(side)));
            for (const TieMatchRecord& m : store.tieMatches(target.id)) {
                if (m.home != Query::variantInteger(side) && m.away != Query::variantInteger(side))
                    continue;
                QString line = QStringLiteral("%1 %2 %3 – %4")
                                   .arg(target.label, Query::variantDate(m.date).toString(Qt::ISODate),
                                        names.value(m.home), names.value(m.away));
                if (!m.homeGoals.isNull() && !m.awayGoals.isNull())
                    line += QStringLiteral(" %1 : %2")
                                .arg(Query::variantInteger(m.homeGoals))
                                .arg(Query::variantInteger(m.awayGoals));
                out.affected.append(line);
            }
        }
        if (!team.isNull())
            out.moved.append(QStringLiteral("%1 postupuje do %2.").arg(nameOf(team), target.label));
        // A null team is stored as well, which is how a winner withdrawn by a corrected result
        // leaves the side open again.
        side = team;
        sideSeed = seed;
        store.setTieSides(target.id, target.first, target.second, target.firstSeed, target.secondSeed);
    };
    // Round after round, so that a place changed in one is seen when its own tie is decided.
    for (auto r = rounds.cbegin(); r != rounds.cend(); ++r) {
        QList<std::pair<QVariant, QVariant>> winners; // team and seed, by place in the round
        for (int pos : r.value()) {
            const TieRecord& tie = ties.at(pos);
            QString problem;
            const QVariant winner = tieWinner(q, tie, stage, sport, &problem);
            if (!problem.isEmpty())
                out.problems.append(QStringLiteral("%1: %2").arg(tie.label, problem));
            // The seed moves on with the winner, so the next round can hand it on or re-seed by it
            // in turn.
            winners.append({winner, winner.isNull()               ? QVariant()
                                    : sameTeam(winner, tie.first) ? tie.firstSeed
                                                                  : tie.secondSeed});
        }
        const auto next = rounds.constFind(r.key() + 1);
        if (next == rounds.cend())
            continue;
        if (!stage.reseed) {
            // Place i goes to tie i / 2, on the first side when i is even: the winner at place 5
            // becomes the second side of tie 2, matching the sources makeBracket wrote. Open ties
            // pass on null, which clears an outdated winner.
            for (int i = 0; i < winners.size(); ++i)
                if (i / 2 < next->size())
                    place(ties[next->at(i / 2)], i % 2 == 0, winners.at(i).first, winners.at(i).second);
            continue;
        }
        // Re-seeded: the next round is known once every tie of this one is decided.
        const bool decided = std::all_of(winners.cbegin(), winners.cend(), [](const auto& w) {
            return !w.first.isNull() && !w.second.isNull();
        });
        QHash<int, QVariant> teamOfSeed;
        QList<int> seeds;
        for (const auto& [team, seed] : winners)
            if (decided) {
                teamOfSeed.insert(seed.toInt(), team);
                seeds.append(seed.toInt());
            }
        // While the round is undecided both this list and teamOfSeed are empty, so the loop below
        // clears every side of the next round, including teams placed there before a correction
        // reopened a tie.
        const QList<Knockout::Pair> pairs =
            decided ? Knockout::reseededPairs(seeds) : QList<Knockout::Pair>();
        for (int i = 0; i < next->size(); ++i) {
            const Knockout::Pair p = pairs.value(i);
            const auto seedOf = [](int s) { return s == 0 ? QVariant() : QVariant(s); };
            place(ties[next->at(i)], true, teamOfSeed.value(p.first), seedOf(p.first));
            place(ties[next->at(i)], false, teamOfSeed.value(p.second), seedOf(p.second));
        }
    }
    return out;
}

// A series counts every game it could need: best of 7 gives 7, though it may be over after 4.
// roundMatches asks for that many days and plans a match on each.
int gamesPerTie(const StageRecord& stage)
{
    const Knockout::TieRules rules = Knockout::tieRules(stage);
    return rules.format == Knockout::TieFormat::Series    ? rules.bestOf
           : rules.format == Knockout::TieFormat::TwoLegs ? 2
                                                          : 1;
}

// Keeps the lowest round with an unplanned tie, so the order of the stored ties does not matter; a
// tie that cannot lower the result is skipped before its matches are read. A single tie without
// matches is enough for its round to be returned.
int nextRound(Query& q, const StageRecord& stage)
{
    StageStore store(q);
    int next = 0;
    for (const TieRecord& t : store.ties(stage.id)) {
        if (t.bye || (next != 0 && t.round >= next))
            continue;
        if (store.tieMatches(t.id).isEmpty())
            next = t.round;
    }
    return next;
}

// Every tie of the round is checked before the first match is made, so the plan is complete or
// refused. Surplus days are ignored: two legs given three days use the first two.
QList<TieMatch> roundMatches(Query& q, const StageRecord& stage, int round, const QList<QDate>& days)
{
    StageStore store(q);
    const Knockout::TieRules rules = Knockout::tieRules(stage);
    const int games = gamesPerTie(stage);
    if (days.size() < games)
        throw AppError(QStringLiteral("Dvojice fázy %1 potrebujú %2 dní zápasov, zadaných je %3.")
                           .arg(stage.name)
                           .arg(games)
                           .arg(days.size()));
    QList<TieRecord> ties;
    for (const TieRecord& t : store.ties(stage.id))
        if (t.round == round && !t.bye)
            ties.append(t);
    // Also reached when the round exists but consists of byes alone, because those were left out
    // above.
    if (ties.isEmpty())
        throw AppError(QStringLiteral("Fáza %1 nemá %2. kolo.").arg(stage.name).arg(round));
    for (const TieRecord& t : std::as_const(ties)) {
        if (t.first.isNull() || t.second.isNull())
            throw AppError(QStringLiteral("Dvojica %1 ešte nemá obe mužstvá.").arg(t.label));
        if (!store.tieMatches(t.id).isEmpty())
            throw AppError(QStringLiteral("Dvojica %1 už má zápasy.").arg(t.label));
    }
    QList<TieMatch> out;
    for (const TieRecord& t : std::as_const(ties)) {
        const qint64 first = Query::variantInteger(t.first);
        const qint64 second = Query::variantInteger(t.second);
        for (int g = 1; g <= games; ++g) {
            // Outside a series the first side is at home in game 1 only: two legs between teams 11
            // and 12 put 11 at home on the first day and 12 on the second.
            const bool firstHome =
                rules.format == Knockout::TieFormat::Series ? Knockout::higherSeedAtHome(rules, g) : g == 1;
            out.append(TieMatch{t.id, t.label, days.at(g - 1), firstHome ? first : second,
                                firstHome ? second : first});
        }
    }
    return out;
}

void writeRoundMatches(Query& q, const StageRecord& stage, const QList<TieMatch>& matches)
{
    StageStore store(q);
    for (const TieMatch& m : matches)
        store.addTieMatch(stage.competition, stage.id, m.tie, m.date, m.home, m.away);
}

int planRound(Query& q, const StageRecord& stage, int round, const QList<QDate>& days)
{
    const QList<TieMatch> matches = roundMatches(q, stage, round, days);
    writeRoundMatches(q, stage, matches);
    return int(matches.size());
}

// A round-robin stage returns early as a single entry with group 0; any other kind is read as
// groups and refused when it has none.
QList<GroupFixtures> groupFixtures(Query& q, const StageRecord& stage, const Fixtures::Options& options)
{
    LeagueStore league(q);
    QList<GroupFixtures> planned;
    if (stage.kind == StageKind::RoundRobin) {
        const Scope scope{stage.competition, stage.id};
        if (league.matchCount(scope) > 0)
            throw AppError(QStringLiteral("Fáza %1 už má zápasy.").arg(stage.name));
        const QList<qint64> teams = league.memberKeys(scope);
        if (teams.size() < 2)
            throw AppError(QStringLiteral("Fáza %1 má menej ako dve mužstvá.").arg(stage.name));
        planned.append({0, QString(), Fixtures::planFixtures(teams, options)});
        return planned;
    }
    const QList<GroupRecord> groups = StageStore(q).groups(stage.id);
    if (groups.isEmpty())
        throw AppError(QStringLiteral("Fáza %1 nemá skupiny.").arg(stage.name));
    // Every group is checked and planned before the first match is written.
    for (const GroupRecord& g : groups) {
        const Scope scope{stage.competition, stage.id, g.id};
        if (league.matchCount(scope) > 0)
            throw AppError(QStringLiteral("Skupina %1 už má zápasy.").arg(g.name));
        if (g.teams.size() < 2)
            throw AppError(QStringLiteral("Skupina %1 má menej ako dve mužstvá.").arg(g.name));
        Fixtures::Options own = options;
        // With seed 100, the groups with ids 7 and 8 draw with 107 and 108. The id is added rather
        // than the position in the list, so adding or removing another group does not shift this
        // group's seed.
        own.seed = options.seed + quint64(g.id); // each group drawn on its own, repeatably
        planned.append({g.id, g.name, Fixtures::planFixtures(g.teams, own)});
    }
    return planned;
}

void writeGroupFixtures(Query& q, const StageRecord& stage, const QList<GroupFixtures>& planned)
{
    LeagueStore league(q);
    for (const GroupFixtures& g : planned) {
        QList<LeagueStore::NewMatch> rows;
        for (const Fixtures::Fixture& f : g.fixtures)
            rows.append({f.date, f.home, f.away});
        league.insertMatches(Scope{stage.competition, stage.id, g.group}, rows);
    }
}

// The kind is checked here because groupFixtures would also accept a round-robin stage and plan it
// as one group.
int planGroups(Query& q, const StageRecord& stage, const Fixtures::Options& options)
{
    if (stage.kind != StageKind::Groups)
        throw AppError(QStringLiteral("Fáza %1 nemá skupiny.").arg(stage.name));
    const QList<GroupFixtures> planned = groupFixtures(q, stage, options);
    writeGroupFixtures(q, stage, planned);
    int written = 0;
    for (const GroupFixtures& g : planned)
        written += int(g.fixtures.size());
    return written;
}

// seededPairs gives positions counted from 1: position 1 is the first team drawn, order.at(0), and
// 0 is an empty side. That side gets no source, which is what lets makeBracket see a bye.
QList<std::pair<Side, Side>> drawnPairs(const QList<qint64>& teams, quint64 seed)
{
    const QList<qint64> order = Fixtures::drawOrder(teams, seed);
    const auto side = [&order](int position) {
        return position == 0 ? Side{} : Side{order.at(position - 1), {}, 0};
    };
    QList<std::pair<Side, Side>> pairs;
    for (const Knockout::Pair& p : Knockout::seededPairs(int(order.size())))
        pairs.append({side(p.first), side(p.second)});
    return pairs;
}

QList<qint64> drawTeams(Query& q, const StageRecord& stage)
{
    if (stage.kind != StageKind::Knockout)
        throw AppError(QStringLiteral("Fáza %1 nie je vyraďovacia.").arg(stage.name));
    StageStore stages(q);
    if (!stages.ties(stage.id).isEmpty())
        throw AppError(QStringLiteral("Fáza %1 už má dvojice.").arg(stage.name));
    for (const StageRecord& s : stages.stages(stage.competition))
        if (s.order < stage.order)
            throw AppError(
                QStringLiteral("Fáza %1 nasleduje po fáze %2: jej dvojice sa robia z tabuľky alebo "
                               "zo skupín, nie žrebom.")
                    .arg(stage.name, s.name));
    // Drawn sides have seed 0, which is stored as null, while advanceWinners fills a re-seeded
    // round only if every winner has a seed. A drawn bracket would never get past its first round.
    if (stage.reseed)
        throw AppError(QStringLiteral("Fáza %1 po každom kole nasadzuje podľa tabuľky: dvojice jej žreb "
                                      "neurobí.")
                           .arg(stage.name));
    // The scope names the competition alone, so the whole membership is drawn, not a list kept for
    // the stage.
    QList<qint64> teams = LeagueStore(q).memberKeys(Scope{stage.competition});
    if (teams.size() < 2)
        throw AppError(QStringLiteral("Súťaž má menej ako dve mužstvá: žreb nemá koho spárovať."));
    return teams;
}

QStringList drawnPairsText(Query& q, const QList<std::pair<Side, Side>>& pairs)
{
    const QHash<qint64, QString> names = LeagueStore(q).teamNamesByKey();
    QStringList lines;
    for (int i = 0; i < pairs.size(); ++i) {
        const auto& [a, b] = pairs.at(i);
        // The label depends on the number of pairs, as in makeBracket, so the lines shown name the
        // ties that will be stored.
        const QString label = tieLabel(int(pairs.size()), i);
        lines.append(
            b.team == 0 ? QStringLiteral("%1: %2 (voľný postup)").arg(label, names.value(a.team))
                        : QStringLiteral("%1: %2 – %3").arg(label, names.value(a.team), names.value(b.team)));
    }
    return lines;
}

QString stageChangedText(const StageRecord& stage)
{
    return QStringLiteral("Fáza %1 sa medzitým zmenila, nič som neuložil. Vytvorte rozpis znova.")
        .arg(stage.name);
}

namespace {

// This form of std::equal compares lengths too, so an added or missing group or match counts as a
// change, as does a different order. Group names are left out: renaming a group does not void a
// confirmed plan.
bool sameFixtures(const QList<GroupFixtures>& a, const QList<GroupFixtures>& b)
{
    const auto same = [](const Fixtures::Fixture& x, const Fixtures::Fixture& y) {
        return x.round == y.round && x.date == y.date && x.home == y.home && x.away == y.away;
    };
    return std::equal(
        a.cbegin(), a.cend(), b.cbegin(), b.cend(), [&same](const GroupFixtures& x, const GroupFixtures& y) {
            return x.group == y.group && std::equal(x.fixtures.cbegin(), x.fixtures.cend(),
                                                    y.fixtures.cbegin(), y.fixtures.cend(), same);
        });
}

// Whether planning again gives what the user confirmed; a refusal now (another copy of the
// program planned the stage meanwhile) means it does not.
template <class Same> bool stillPlanned(Same&& same)
{
    try {
        return same();
    } catch (const AppError&) {
        // Other exceptions pass through and end the write. The caller answers false with
        // stageChangedText, so the planner's own reason is not shown.
        return false;
    }
}

// One transaction behind the competition's write lock: `write` plans again, compares and writes.
template <class Write> void writeLocked(Connection& c, const StageRecord& stage, Write&& write)
{
    Transaction t(c);
    Query q(c);
    // Two officers planning the same stage at once: the second waits for the first's commit and
    // then finds its matches or ties.
    LeagueStore(q).lockForWriting(Scope{stage.competition});
    // Planning again has to wait for the lock; a comparison made earlier could be outdated by the
    // commit waited for. If write throws, the commit is not reached.
    write(q);
    t.commit();
}

} // namespace

// TieMatch equality covers the tie, label, date and both teams, so a corrected result that changed
// a side since the preview stops the write.
int writeConfirmedRound(Connection& c, const StageRecord& stage, int round, const QList<QDate>& days,
                        const QList<TieMatch>& confirmed)
{
    writeLocked(c, stage, [&](Query& q) {
        if (!stillPlanned([&] { return roundMatches(q, stage, round, days) == confirmed; }))
            throw AppError(stageChangedText(stage));
        writeRoundMatches(q, stage, confirmed);
    });
    return int(confirmed.size());
}

// The options must be those of the preview, seed included, or the second planning may draw another
// order and be refused.
int writeConfirmedGroups(Connection& c, const StageRecord& stage, const Fixtures::Options& options,
                         const QList<GroupFixtures>& confirmed)
{
    int written = 0;
    writeLocked(c, stage, [&](Query& q) {
        if (!stillPlanned([&] { return sameFixtures(groupFixtures(q, stage, options), confirmed); }))
            throw AppError(stageChangedText(stage));
        writeGroupFixtures(q, stage, confirmed);
    });
    for (const GroupFixtures& g : confirmed)
        written += int(g.fixtures.size());
    return written;
}

// The seed must be the one the confirmed pairs were drawn with. The count returned covers the
// first round only, not the later ties makeBracket adds.
int writeConfirmedDraw(Connection& c, const StageRecord& stage, quint64 seed,
                       const QList<std::pair<Side, Side>>& confirmed)
{
    writeLocked(c, stage, [&](Query& q) {
        if (!stillPlanned([&] { return drawnPairs(drawTeams(q, stage), seed) == confirmed; }))
            throw AppError(stageChangedText(stage));
        makeBracket(q, stage, confirmed);
        // The new ties have no matches yet, so only byes have a winner; this puts their teams into
        // round 2 within the same transaction.
        advanceWinners(q, stage, LeagueStore(q).sport(Scope{stage.competition}));
    });
    return int(confirmed.size());
}

// A problem does not stop the loop: later stages are still advanced and their lines collected.
// firstProblem is filled only while it is empty, so the caller has to pass an empty string.
Advance advanceEveryStage(Query& q, int competition, QString* firstProblem)
{
    const Sport sport = LeagueStore(q).sport(Scope{competition});
    Advance all;
    for (const StageRecord& stage : StageStore(q).stages(competition)) {
        if (stage.kind != StageKind::Knockout)
            continue;
        const Advance a = advanceWinners(q, stage, sport);
        if (firstProblem && firstProblem->isEmpty() && !a.problems.isEmpty())
            *firstProblem = QStringLiteral("Fáza %1, dvojica %2").arg(stage.name, a.problems.first());
        all.moved += a.moved;
        all.affected += a.affected;
        all.problems += a.problems;
    }
    return all;
}

// By the time a problem is thrown, the stages have already been advanced in the store. No
// transaction is opened here, so the caller must hold one and let the exception end it without a
// commit.
Advance advanceAllWinners(Connection& c, int competition)
{
    Query q(c);
    QString problem;
    Advance all = advanceEveryStage(q, competition, &problem);
    if (!problem.isEmpty())
        throw AppError(problem + QStringLiteral("; nič som neuložil."));
    all.problems.clear();
    return all;
}

} // namespace Stages
