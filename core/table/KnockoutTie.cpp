/*
 * Works out who goes through in a knockout tie and puts results and rounds into words. Stored
 * records are turned into rules by tieRules and into matches by knockoutMatch; tieState then
 * checks the matches, leaves out the unplayed ones and judges the rest by the format. Nothing is
 * kept between calls. Winners are coded 1, 2 or 0 for none, meaning home and away for a single
 * match but first and second team for a tie, and sideOf translates between the two.
 */
#include "core/table/KnockoutTie.h"

#include "core/store/Database.h"
#include "core/store/LeagueStore.h"

namespace Knockout {

namespace {

int compare(qint64 a, qint64 b)
{
    return a > b ? 1 : a < b ? 2 : 0;
}

QString matchName(int index)
{
    return QStringLiteral("%1. zápas dvojice").arg(index + 1);
}

// The checks every match of a tie passes on its own, whatever the format.
QString ownProblem(const KnockoutMatch& m, Sport sport)
{
    // Where playsOn holds, the score entered already includes overtime and shootout, so separate
    // values would count them twice.
    if (playsOn(sport) && (m.extraTime || m.penalties))
        return QStringLiteral("predĺženie a pokutové kopy sa v tomto športe nezapisujú, zapíše sa "
                              "výsledok po predĺžení alebo nájazdoch");
    // The score after extra time is a running one that includes regulation: after 1 : 1 it may be
    // 2 : 1, but not 1 : 0.
    if (m.extraTime && (m.homeGoalsEt < m.homeGoals || m.awayGoalsEt < m.awayGoals))
        return QStringLiteral("skóre po predĺžení nemôže byť nižšie ako po riadnom čase");
    if (m.penalties && m.homePens == m.awayPens)
        return QStringLiteral("pokutové kopy nemôžu skončiť nerozhodne");
    if (m.homeGoals < 0 || m.awayGoals < 0 || m.homeGoalsEt < 0 || m.awayGoalsEt < 0 || m.homePens < 0 ||
        m.awayPens < 0)
        return QStringLiteral("počet gólov nemôže byť záporný");
    return {};
}

// The goals of one match for the tie's first team (its own and those against), as it stands
// after regulation or, when played, after extra time.
struct Goals
{
    qint64 own = 0;
    qint64 against = 0;
};
// Without extra time played the regulation score is used even when extra time is asked for. With
// home team 7 and a score of 2 : 1, team 9 gets own 1 and against 2. A team that is not at home is
// taken to be the away one, which tieState has checked before.
Goals goalsFor(const KnockoutMatch& m, qint64 team, bool withExtraTime)
{
    const qint64 home = withExtraTime && m.extraTime ? m.homeGoalsEt : m.homeGoals;
    const qint64 away = withExtraTime && m.extraTime ? m.awayGoalsEt : m.awayGoals;
    return m.home == team ? Goals{home, away} : Goals{away, home};
}

// The winner from the first team's side of a match whose teams are the tie's.
int sideOf(const KnockoutMatch& m, qint64 first, int homeOrAway)
{
    if (homeOrAway == 0)
        return 0;
    // When the tie's first team plays away and the away side wins, both comparisons are false,
    // hence equal, and the answer is 1.
    return (homeOrAway == 1) == (m.home == first) ? 1 : 2;
}

// Works on a copy of the state, so totals counted so far survive while the winner is withdrawn.
// The colon after the match name is where tieState later cuts the text to renumber it.
TieState refused(TieState s, int index, const QString& why)
{
    s.winner = 0;
    s.decidedBy = -1;
    s.problemMatch = index;
    s.problem = matchName(index) + QStringLiteral(": ") + why;
    return s;
}

const QString kPensNotLevel = QStringLiteral("pokutové kopy sa kopú len pri nerozhodnom stave");
const QString kEtNotLevel = QStringLiteral("predĺženie sa hrá len pri nerozhodnom stave");
const QString kAfterDecided = QStringLiteral("dvojica je už rozhodnutá, ďalší zápas sa nehrá");

// One match, or one game of a series: decided by regulation, then extra time, then penalties
// (or the sport's own overtime and shootout, already in its score).
QString singleProblem(const KnockoutMatch& m)
{
    if (m.extraTime && m.homeGoals != m.awayGoals)
        return kEtNotLevel;
    // Penalties need a level score at the end of the last period played: 1 : 1, then 2 : 2 after
    // extra time, allows them, while 2 : 1 after extra time does not. The same value demands them
    // when the score is still level, so a match that passes always has a winner.
    const bool levelBeforePens = m.extraTime ? m.homeGoalsEt == m.awayGoalsEt : m.homeGoals == m.awayGoals;
    if (m.penalties && !levelBeforePens)
        return kPensNotLevel;
    if (!m.penalties && levelBeforePens)
        return QStringLiteral("zápas vyraďovacej časti nemôže skončiť nerozhodne, zapíšte predĺženie "
                              "alebo pokutové kopy");
    return {};
}

// With no leg played the state comes back untouched, and with one it carries the totals but no
// winner. A level first leg is fine, as only the sum of both counts.
TieState twoLegs(qint64 first, const QList<KnockoutMatch>& matches, const TieRules& rules, TieState s)
{
    if (matches.isEmpty())
        return s;
    const KnockoutMatch& leg1 = matches.at(0);
    if (leg1.extraTime || leg1.penalties)
        return refused(s, 0,
                       QStringLiteral("v prvom zápase dvojice sa predĺženie ani pokutové kopy nehrajú"));
    Goals total = goalsFor(leg1, first, false);
    s.firstTotal = total.own;
    s.secondTotal = total.against;
    if (matches.size() < 2)
        return s;
    if (matches.size() > 2)
        return refused(s, 2, kAfterDecided);
    const KnockoutMatch& leg2 = matches.at(1);
    // The first team's away goals are those it scores in the leg the other team is at home.
    const auto awayGoals = [&](bool withExtraTime) {
        // If the first team draws 1 : 1 at home and then 2 : 2 away, the totals are 3 : 3, but it
        // has 2 away goals against 1 and wins where away goals count.
        const Goals g1 = goalsFor(leg1, first, withExtraTime);
        const Goals g2 = goalsFor(leg2, first, withExtraTime);
        const bool firstHomeInLeg1 = leg1.home == first;
        return std::pair{firstHomeInLeg1 ? g2.own : g1.own, firstHomeInLeg1 ? g1.against : g2.against};
    };
    // Besides giving the winner, this writes the totals into the state, so the later call with
    // extra time replaces those of regulation. The first leg enters with its regulation score in
    // both calls.
    const auto decide = [&](bool withExtraTime, bool awayGoalsCount) {
        const Goals g2 = goalsFor(leg2, first, withExtraTime);
        const Goals g1 = goalsFor(leg1, first, false);
        s.firstTotal = g1.own + g2.own;
        s.secondTotal = g1.against + g2.against;
        if (const int w = compare(s.firstTotal, s.secondTotal); w != 0)
            return w;
        if (awayGoalsCount) {
            const auto [firstAway, secondAway] = awayGoals(withExtraTime);
            return compare(firstAway, secondAway);
        }
        return 0;
    };
    // Regulation is judged first, away goals included, because extra time or penalties are refused
    // once this gives a winner.
    int w = decide(false, rules.awayGoals);
    if (w != 0) {
        if (leg2.extraTime)
            return refused(s, 1, kEtNotLevel);
        if (leg2.penalties)
            return refused(s, 1, kPensNotLevel);
    } else if (leg2.extraTime) {
        // Say the first team wins 1 : 0 at home, loses 0 : 1 away, and extra time there ends 1 : 2
        // from its side. Totals are 2 : 2 with one away goal against none: it wins if away goals
        // count after extra time, otherwise penalties must follow.
        w = decide(true, rules.awayGoals && rules.awayGoalsAfterExtraTime);
        if (w != 0 && leg2.penalties)
            return refused(s, 1, kPensNotLevel);
    }
    if (w == 0) {
        if (!leg2.penalties)
            return refused(s, 1,
                           QStringLiteral("dvojica je po odvete nerozhodná, zapíšte predĺženie "
                                          "alebo pokutové kopy"));
        // Penalties are recorded by home and away of the second leg and need translating to the
        // tie's sides. They cannot be level here, since ownProblem has refused that.
        w = sideOf(leg2, first, compare(leg2.homePens, leg2.awayPens));
    }
    s.winner = w;
    s.decidedBy = 1;
    return s;
}

TieState series(qint64 first, const QList<KnockoutMatch>& matches, const TieRules& rules, TieState s)
{
    // More than half of the games: 4 of seven, 3 of five.
    const int needed = rules.bestOf / 2 + 1;
    for (int i = 0; i < matches.size(); ++i) {
        // Tested before each game is counted, so the game that decides is accepted and the one
        // after it is refused.
        if (s.winner != 0)
            return refused(s, i, QStringLiteral("séria je už rozhodnutá, ďalší zápas sa nehrá"));
        const KnockoutMatch& m = matches.at(i);
        if (const QString p = singleProblem(m); !p.isEmpty())
            return refused(s, i, p);
        (sideOf(m, first, matchWinner(m)) == 1 ? s.firstTotal : s.secondTotal) += 1;
        // The totals are games won, not goals. Each game adds one to a single side, so the needed
        // number is met exactly and by one side only. Until then the winner stays 0 and the series
        // is open.
        if (s.firstTotal == needed || s.secondTotal == needed) {
            s.winner = s.firstTotal == needed ? 1 : 2;
            s.decidedBy = i;
        }
    }
    return s;
}

} // namespace

// The last phase played decides, so penalties are looked at before extra time and extra time
// before regulation. A level regulation score gives 0.
int matchWinner(const KnockoutMatch& m)
{
    if (m.penalties)
        return compare(m.homePens, m.awayPens);
    if (m.extraTime)
        return compare(m.homeGoalsEt, m.awayGoalsEt);
    return compare(m.homeGoals, m.awayGoals);
}

// Stops at the first match that breaks a rule and reports it. The helpers see only the played
// matches, so the positions they return are theirs and need translating before they leave this
// function.
TieState tieState(qint64 first, qint64 second, const QList<KnockoutMatch>& all, const TieRules& rules,
                  Sport sport)
{
    TieState s;
    QList<KnockoutMatch> played;
    QList<int> indexOf; // of each played match among all
    for (int i = 0; i < all.size(); ++i) {
        const KnockoutMatch& m = all.at(i);
        // Either team may be at home. This is tested before the played flag, so a scheduled match
        // with a wrong team is refused as well.
        const bool ours = (m.home == first && m.away == second) || (m.home == second && m.away == first);
        if (!ours)
            return refused(s, i, QStringLiteral("nehrajú v ňom mužstvá dvojice"));
        if (!m.played)
            continue;
        if (const QString p = ownProblem(m, sport); !p.isEmpty())
            return refused(s, i, p);
        played.append(m);
        indexOf.append(i);
    }
    // A match still to be played neither decides nor breaks a tie; the indices of what the
    // played ones make are turned back into those of all the matches.
    const auto ofAll = [&](TieState t) {
        // If the first of three matches is unplayed, position 1 among the played ones becomes 2
        // among all. A negative value means none and stays.
        for (int* i : {&t.problemMatch, &t.decidedBy})
            if (*i >= 0)
                *i = int(indexOf.at(*i));
        // The text still names the match by its old number. The name itself has no colon, so
        // everything from the first colon on is the reason and is kept.
        if (t.problemMatch >= 0)
            t.problem = matchName(t.problemMatch) + t.problem.mid(t.problem.indexOf(QLatin1Char(':')));
        return t;
    };
    switch (rules.format) {
    case TieFormat::TwoLegs:
        return ofAll(twoLegs(first, played, rules, s));
    case TieFormat::Series:
        return ofAll(series(first, played, rules, s));
    case TieFormat::Single:
        break;
    }
    if (played.isEmpty())
        return s;
    if (played.size() > 1)
        return ofAll(refused(s, 1, kAfterDecided));
    const KnockoutMatch& m = played.at(0);
    if (const QString p = singleProblem(m); !p.isEmpty())
        return ofAll(refused(s, 0, p));
    s.winner = sideOf(m, first, matchWinner(m));
    // Translated directly, so this result must not pass through ofAll, which would translate it a
    // second time.
    s.decidedBy = indexOf.at(0);
    return s;
}

// Games are counted from 1, and those not listed are played at the lower seed's: in a best of
// five, games 3 and 4.
QList<int> defaultHomeGames(int bestOf)
{
    // 2-2-1-1-1 of seven, 2-2-1 of five, 1-1-1 of three.
    if (bestOf >= 7)
        return {1, 2, 5, 7};
    if (bestOf >= 5)
        return {1, 2, 5};
    if (bestOf >= 3)
        return {1, 3};
    return {1};
}

// A list given in the rules replaces the default wholly; the two are not merged.
bool higherSeedAtHome(const TieRules& rules, int game)
{
    const QList<int> games = rules.homeGames.isEmpty() ? defaultHomeGames(rules.bestOf) : rules.homeGames;
    return games.contains(game);
}

// The score after extra time takes the place of the regulation one: 1 : 1, then 2 : 2 and
// penalties 4 : 3 reads "2 : 2 pp, 4 : 3 pk". The mark from decided is added only when the match
// has neither extra time nor penalties of its own.
QString resultText(const KnockoutMatch& m, Decided decided)
{
    if (!m.played)
        return {};
    const auto score = [](qint64 a, qint64 b) { return QStringLiteral("%1 : %2").arg(a).arg(b); };
    if (m.extraTime) {
        QString text = score(m.homeGoalsEt, m.awayGoalsEt) + QStringLiteral(" pp");
        if (m.penalties)
            text += QStringLiteral(", ") + score(m.homePens, m.awayPens) + QStringLiteral(" pk");
        return text;
    }
    QString text = score(m.homeGoals, m.awayGoals);
    if (m.penalties)
        return text + QStringLiteral(", ") + score(m.homePens, m.awayPens) + QStringLiteral(" pk");
    if (const QString mark = decidedText(decided); !mark.isEmpty())
        text += QLatin1Char(' ') + mark;
    return text;
}

// A series takes precedence, so legs and away goals are ignored when bestOf is above 1. An empty
// homeGames leaves the list empty, which makes higherSeedAtHome use the default. A part that is no
// number becomes 0 and matches no game, as they count from 1.
TieRules tieRules(const StageRecord& stage)
{
    TieRules r;
    if (stage.bestOf > 1) {
        r.format = TieFormat::Series;
        r.bestOf = stage.bestOf;
        for (const QString& g : stage.homeGames.split(QLatin1Char(','), Qt::SkipEmptyParts))
            r.homeGames.append(g.trimmed().toInt());
    } else if (stage.legs == 2) {
        r.format = TieFormat::TwoLegs;
        r.awayGoals = stage.awayGoals >= 1;
        r.awayGoalsAfterExtraTime = stage.awayGoals >= 2;
    }
    return r;
}

// A pair counts only when both its values are present, so a match with one goal figure missing is
// unplayed. The flags decide whether the numbers mean anything.
KnockoutMatch knockoutMatch(const TieMatchRecord& m)
{
    KnockoutMatch k;
    k.home = m.home;
    k.away = m.away;
    k.played = !m.homeGoals.isNull() && !m.awayGoals.isNull();
    k.homeGoals = Query::variantInteger(m.homeGoals);
    k.awayGoals = Query::variantInteger(m.awayGoals);
    k.extraTime = !m.homeGoalsEt.isNull() && !m.awayGoalsEt.isNull();
    k.homeGoalsEt = Query::variantInteger(m.homeGoalsEt);
    k.awayGoalsEt = Query::variantInteger(m.awayGoalsEt);
    k.penalties = !m.homePens.isNull() && !m.awayPens.isNull();
    k.homePens = Query::variantInteger(m.homePens);
    k.awayPens = Query::variantInteger(m.awayPens);
    return k;
}

// Takes the number of ties in the round, not of teams: 4 ties are the quarter-finals, and 16 give
// "1/16 finále".
QString roundName(int ties)
{
    switch (ties) {
    case 1:
        return QStringLiteral("Finále");
    case 2:
        return QStringLiteral("Semifinále");
    case 4:
        return QStringLiteral("Štvrťfinále");
    case 8:
        return QStringLiteral("Osemfinále");
    default:
        break;
    }
    return QStringLiteral("1/%1 finále").arg(ties);
}

} // namespace Knockout
