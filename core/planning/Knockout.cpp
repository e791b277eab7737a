#include "core/planning/Knockout.h"

#include "core/util/Error.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <bit>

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
    if (playsOn(sport) && (m.extraTime || m.penalties))
        return QStringLiteral("predĺženie a pokutové kopy sa v tomto športe nezapisujú, zapíše sa "
                              "výsledok po predĺžení alebo nájazdoch");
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
    return (homeOrAway == 1) == (m.home == first) ? 1 : 2;
}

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
    const bool levelBeforePens = m.extraTime ? m.homeGoalsEt == m.awayGoalsEt : m.homeGoals == m.awayGoals;
    if (m.penalties && !levelBeforePens)
        return kPensNotLevel;
    if (!m.penalties && levelBeforePens)
        return QStringLiteral("zápas vyraďovacej časti nemôže skončiť nerozhodne, zapíšte predĺženie "
                              "alebo pokutové kopy");
    return {};
}

TieState twoLegs(qint64 first, const QList<KnockoutMatch>& matches, const TieRules& rules, TieState s)
{
    if (matches.isEmpty())
        return s;
    const KnockoutMatch& leg1 = matches.at(0);
    if (leg1.extraTime || leg1.penalties)
        return refused(s, 0, QStringLiteral("v prvom zápase dvojice sa predĺženie ani pokutové kopy nehrajú"));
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
        const Goals g1 = goalsFor(leg1, first, withExtraTime);
        const Goals g2 = goalsFor(leg2, first, withExtraTime);
        const bool firstHomeInLeg1 = leg1.home == first;
        return std::pair{firstHomeInLeg1 ? g2.own : g1.own, firstHomeInLeg1 ? g1.against : g2.against};
    };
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
    int w = decide(false, rules.awayGoals);
    if (w != 0) {
        if (leg2.extraTime)
            return refused(s, 1, kEtNotLevel);
        if (leg2.penalties)
            return refused(s, 1, kPensNotLevel);
    } else if (leg2.extraTime) {
        w = decide(true, rules.awayGoals && rules.awayGoalsAfterExtraTime);
        if (w != 0 && leg2.penalties)
            return refused(s, 1, kPensNotLevel);
    }
    if (w == 0) {
        if (!leg2.penalties)
            return refused(s, 1, QStringLiteral("dvojica je po odvete nerozhodná, zapíšte predĺženie "
                                                "alebo pokutové kopy"));
        w = sideOf(leg2, first, compare(leg2.homePens, leg2.awayPens));
    }
    s.winner = w;
    s.decidedBy = 1;
    return s;
}

TieState series(qint64 first, const QList<KnockoutMatch>& matches, const TieRules& rules, TieState s)
{
    const int needed = rules.bestOf / 2 + 1;
    for (int i = 0; i < matches.size(); ++i) {
        if (s.winner != 0)
            return refused(s, i, QStringLiteral("séria je už rozhodnutá, ďalší zápas sa nehrá"));
        const KnockoutMatch& m = matches.at(i);
        if (const QString p = singleProblem(m); !p.isEmpty())
            return refused(s, i, p);
        (sideOf(m, first, matchWinner(m)) == 1 ? s.firstTotal : s.secondTotal) += 1;
        if (s.firstTotal == needed || s.secondTotal == needed) {
            s.winner = s.firstTotal == needed ? 1 : 2;
            s.decidedBy = i;
        }
    }
    return s;
}

} // namespace

int matchWinner(const KnockoutMatch& m)
{
    if (m.penalties)
        return compare(m.homePens, m.awayPens);
    if (m.extraTime)
        return compare(m.homeGoalsEt, m.awayGoalsEt);
    return compare(m.homeGoals, m.awayGoals);
}

TieState tieState(qint64 first, qint64 second, const QList<KnockoutMatch>& all, const TieRules& rules, Sport sport)
{
    TieState s;
    QList<KnockoutMatch> played;
    QList<int> indexOf; // of each played match among all
    for (int i = 0; i < all.size(); ++i) {
        const KnockoutMatch& m = all.at(i);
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
        for (int* i : {&t.problemMatch, &t.decidedBy})
            if (*i >= 0)
                *i = int(indexOf.at(*i));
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
    s.decidedBy = indexOf.at(0);
    return s;
}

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

bool higherSeedAtHome(const TieRules& rules, int game)
{
    const QList<int> games = rules.homeGames.isEmpty() ? defaultHomeGames(rules.bestOf) : rules.homeGames;
    return games.contains(game);
}

QList<Pair> seededPairs(int n)
{
    if (n < 2)
        throw AppError(QStringLiteral("Vyraďovacia časť potrebuje aspoň dve mužstvá."));
    const int size = int(std::bit_ceil(unsigned(n)));
    // Bracket order grows by doubling: each seed s of the smaller bracket is followed by its
    // opponent size + 1 - s of the larger one.
    QList<int> order{1};
    for (int m = 2; m <= size; m *= 2) {
        QList<int> next;
        for (int s : order)
            next << s << m + 1 - s;
        order = next;
    }
    QList<Pair> pairs;
    for (int i = 0; i + 1 < order.size(); i += 2) {
        const int a = order.at(i);
        const int b = order.at(i + 1);
        pairs.append(Pair{std::min(a, b), std::max(a, b) > n ? 0 : std::max(a, b)});
    }
    return pairs;
}

QList<Pair> parsePairs(const QString& text, int n)
{
    static const QRegularExpression pair(QStringLiteral(R"(^\s*(\d+)\s*-\s*(\d+)\s*$)"));
    QList<Pair> pairs;
    QSet<int> used;
    const QStringList parts = text.split(QLatin1Char(','));
    for (const QString& part : parts) {
        const auto m = pair.match(part);
        if (!m.hasMatch())
            throw AppError(QStringLiteral("Dvojica „%1“ nie je v tvare 1-8.").arg(part.trimmed()));
        const int a = m.captured(1).toInt();
        const int b = m.captured(2).toInt();
        for (int s : {a, b}) {
            if (s < 1 || s > n)
                throw AppError(QStringLiteral("Poradie %1 nie je medzi 1 a %2.").arg(s).arg(n));
            if (used.contains(s))
                throw AppError(QStringLiteral("Poradie %1 je v dvojiciach dvakrát.").arg(s));
            used.insert(s);
        }
        pairs.append(Pair{a, b});
    }
    for (int s = 1; s <= n; ++s)
        if (!used.contains(s))
            throw AppError(QStringLiteral("Poradie %1 nie je v žiadnej dvojici.").arg(s));
    return pairs;
}

QList<Pair> reseededPairs(QList<int> seeds)
{
    std::sort(seeds.begin(), seeds.end());
    QList<Pair> pairs;
    int lo = 0;
    int hi = int(seeds.size()) - 1;
    if (seeds.size() % 2 == 1)
        pairs.append(Pair{seeds.at(lo++), 0});
    for (; lo < hi; ++lo, --hi)
        pairs.append(Pair{seeds.at(lo), seeds.at(hi)});
    return pairs;
}

QList<SlotPair> parseSlots(const QString& text)
{
    static const QRegularExpression slot(QStringLiteral(R"(^\s*(\d+)\s*(\w+)\s*$)"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    const auto parseOne = [&](const QString& s) {
        const auto m = slot.match(s);
        if (!m.hasMatch() || m.captured(1).toInt() < 1)
            throw AppError(QStringLiteral("Miesto „%1“ nie je v tvare 1A (poradie a skupina).").arg(s.trimmed()));
        return Slot{m.captured(1).toInt(), m.captured(2).toUpper()};
    };
    QList<SlotPair> pairs;
    QSet<QString> used;
    const QStringList parts = text.split(QLatin1Char(','));
    for (const QString& part : parts) {
        const QStringList sides = part.split(QLatin1Char('-'));
        if (sides.size() != 2)
            throw AppError(QStringLiteral("Dvojica „%1“ nie je v tvare 1A-2B.").arg(part.trimmed()));
        const SlotPair p{parseOne(sides.at(0)), parseOne(sides.at(1))};
        for (const Slot& s : {p.first, p.second}) {
            const QString key = QString::number(s.place) + s.group;
            if (used.contains(key))
                throw AppError(QStringLiteral("Miesto %1 je v dvojiciach dvakrát.").arg(key));
            used.insert(key);
        }
        pairs.append(p);
    }
    return pairs;
}

QList<std::pair<qint64, qint64>> teamsOfSlots(const QList<SlotPair>& slotPairs, const QList<GroupTable>& groups)
{
    const auto teamAt = [&](const Slot& s) {
        const auto g = std::find_if(groups.begin(), groups.end(),
                                    [&](const GroupTable& t) { return t.name.compare(s.group, Qt::CaseInsensitive) == 0; });
        if (g == groups.end())
            throw AppError(QStringLiteral("Skupina %1 neexistuje.").arg(s.group));
        if (s.place > g->teams.size())
            throw AppError(QStringLiteral("Skupina %1 nemá %2. miesto.").arg(s.group).arg(s.place));
        return g->teams.at(s.place - 1);
    };
    QList<std::pair<qint64, qint64>> teams;
    for (const SlotPair& p : slotPairs)
        teams.append({teamAt(p.first), teamAt(p.second)});
    return teams;
}

QVector<Tmuzstva> rankedAtPlace(const QList<QVector<Tmuzstva>>& groups, int k, const TieRule& rule,
                                const Scoring& scoring)
{
    QVector<Tmuzstva> rows;
    for (const QVector<Tmuzstva>& g : groups)
        if (k >= 1 && k <= g.size())
            rows.append(g.at(k - 1));
    // Teams of different groups met nobody in common, so only what their own rows hold ranks
    // them; the list once finished is the one that orders a group stage's final tables.
    TieRule own = rule;
    TieList list = rule.finished;
    list.criteria.removeIf([](TieCriterion c) { return tieCriterionInfo(c).mutual; });
    list.opakovat = false;
    list.lenOdohrate = false;
    own.key = kCustomTieRule;
    own.running = list;
    own.finished = list;
    orderStandings(rows, {}, own, scoring);
    return rows;
}

QList<std::pair<qint64, qint64>> nextRound(const QList<qint64>& winners)
{
    QList<std::pair<qint64, qint64>> pairs;
    for (int i = 0; i < winners.size(); i += 2)
        pairs.append({winners.at(i), i + 1 < winners.size() ? winners.at(i + 1) : 0});
    return pairs;
}

QString winnerOfText(const QString& label, int index)
{
    if (!label.isEmpty())
        return QStringLiteral("Víťaz %1").arg(label);
    return QStringLiteral("Víťaz %1. dvojice").arg(index + 1);
}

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

} // namespace Knockout
