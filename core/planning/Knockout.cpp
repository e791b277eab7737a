/*
 * Turns a ranking, typed text, group tables or a list of winners into the pairings of a knockout
 * round, by calculation alone. Seeds and places count from 1, which leaves 0 free for a bye or a
 * team not yet known. parseSlots checks only the form of its text and repeated slots; teamsOfSlots
 * then holds its result against the real groups. The order of the pairs carries meaning: nextRound
 * joins neighbours, so winners must be handed over in the order in which seededPairs lists its
 * ties.
 */
#include "core/planning/Knockout.h"

#include "core/util/Error.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <bit>

namespace Knockout {

QList<Pair> seededPairs(int n)
{
    if (n < 2)
        throw AppError(QStringLiteral("Vyraďovacia časť potrebuje aspoň dve mužstvá."));
    const int size = int(std::bit_ceil(unsigned(n)));
    // Bracket order grows by doubling: each seed s of the smaller bracket is followed by its
    // opponent size + 1 - s of the larger one.
    QList<int> order{1};
    // The order grows 1 2, then 1 4 2 3, then 1 8 4 5 2 7 3 6.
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
        // The two seeds add up to size + 1 and n is more than half of size, so the better one
        // always exists and only the worse can become a bye. With n = 6 the pairs are 1-0, 4-5,
        // 2-0, 3-6.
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
        // A number too large for an int reads as 0, so the range check below refuses it too.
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
    // A bye cannot be written here, so an odd n always leaves some seed over and is refused.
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
    // Taking the best seed out first leaves an even count: 1, 3, 4, 6, 7 gives 1-0, 3-7, 4-6.
    if (seeds.size() % 2 == 1)
        pairs.append(Pair{seeds.at(lo++), 0});
    for (; lo < hi; ++lo, --hi)
        pairs.append(Pair{seeds.at(lo), seeds.at(hi)});
    return pairs;
}

QList<SlotPair> parseSlots(const QString& text)
{
    // Group names may hold accented letters and digits. The place takes as many digits as it can,
    // so "112" is place 11 of group 2.
    static const QRegularExpression slot(QStringLiteral(R"(^\s*(\d+)\s*(\w+)\s*$)"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    const auto parseOne = [&](const QString& s) {
        const auto m = slot.match(s);
        if (!m.hasMatch() || m.captured(1).toInt() < 1)
            throw AppError(
                QStringLiteral("Miesto „%1“ nie je v tvare 1A (poradie a skupina).").arg(s.trimmed()));
        // Upper case makes "1a" and "1A" the same slot for the duplicate check.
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

QList<std::pair<qint64, qint64>> teamsOfSlots(const QList<SlotPair>& slotPairs,
                                              const QList<GroupTable>& groups)
{
    const auto teamAt = [&](const Slot& s) {
        const auto g = std::find_if(groups.begin(), groups.end(), [&](const GroupTable& t) {
            return t.name.compare(s.group, Qt::CaseInsensitive) == 0;
        });
        if (g == groups.end())
            throw AppError(QStringLiteral("Skupina %1 neexistuje.").arg(s.group));
        // The place becomes an index, so it must also be at least 1, which parseSlots ensures.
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
    // Both lists are the same, so the order does not depend on which of them is applied.
    own.running = list;
    own.finished = list;
    orderStandings(rows, {}, own, scoring);
    return rows;
}

QList<std::pair<qint64, qint64>> nextRound(const QList<qint64>& winners)
{
    QList<std::pair<qint64, qint64>> pairs;
    // An odd last winner is paired with 0. A single winner still gives a pair, so the caller must
    // stop after the final.
    for (int i = 0; i < winners.size(); i += 2)
        pairs.append({winners.at(i), i + 1 < winners.size() ? winners.at(i + 1) : 0});
    return pairs;
}

QString winnerOfText(const QString& label, int index)
{
    if (!label.isEmpty())
        return QStringLiteral("Víťaz %1").arg(label);
    // The index counts from 0: index 2 reads "Víťaz 3. dvojice".
    return QStringLiteral("Víťaz %1. dvojice").arg(index + 1);
}

} // namespace Knockout
