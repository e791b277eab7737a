/*
 * Gathers a competition's stages into one Bracket for drawing and flattens that into sheet rows
 * for export. loadBracket turns group stages into tables that mark the teams going on, and
 * knockout stages into rounds whose ties tieOf fills from their matches. Winners and totals are
 * worked out from the matches on each load, by the same Knockout::tieState that decides who
 * advances. bracketSheet needs no store, only the finished Bracket.
 */
#include "core/publish/BracketData.h"

#include "core/store/Database.h"
#include "core/store/StageStore.h"
#include "core/table/KnockoutTie.h"
#include "core/table/Standings.h"
#include "core/table/TableColumns.h"

#include <QSet>

namespace {

BracketTie tieOf(StageStore& stages, const TieRecord& t, const StageRecord& stage, Sport sport,
                 const QHash<qint64, QString>& names)
{
    BracketTie b;
    b.label = t.label;
    b.first = t.first.isNull() ? QString() : names.value(Query::variantInteger(t.first));
    b.second = t.second.isNull() ? QString() : names.value(Query::variantInteger(t.second));
    b.firstSource = t.firstSource;
    b.secondSource = t.secondSource;
    b.bye = t.bye;
    // There are no matches to weigh in a bye: its team is through as soon as it is known, and
    // until then the tie stays open.
    if (t.bye) {
        b.winner = t.first.isNull() ? 0 : 1;
        return b;
    }
    QList<Knockout::KnockoutMatch> matches;
    for (const TieMatchRecord& m : stages.tieMatches(t.id)) {
        const Knockout::KnockoutMatch k = Knockout::knockoutMatch(m);
        matches.append(k);
        if (k.played)
            b.results.append(Knockout::resultText(k, storedDecided(m.decided)));
    }
    // Checked after the results are gathered, so matches already played still show when a side has
    // been emptied.
    if (t.first.isNull() || t.second.isNull())
        return b;
    const Knockout::TieRules rules = Knockout::tieRules(stage);
    const Knockout::TieState s = Knockout::tieState(Query::variantInteger(t.first),
                                                    Query::variantInteger(t.second), matches, rules, sport);
    b.winner = s.winner;
    // Waits for a played match, as the totals of an unplayed tie would otherwise appear as a
    // score.
    if (rules.format != Knockout::TieFormat::Single && !b.results.isEmpty())
        b.aggregate = QStringLiteral("%1 : %2").arg(s.firstTotal).arg(s.secondTotal);
    return b;
}

} // namespace

Bracket loadBracket(LeagueStore store, int competition)
{
    Query& q = store.query();
    StageStore stages(q);
    Bracket bracket;
    const Scope whole{competition};
    bracket.title = store.competitionName(whole);
    const Sport sport = store.sport(whole);
    const Scoring scoring = store.scoring(whole);
    const QHash<qint64, QString> names = store.teamNamesByKey();
    const QList<StageRecord> all = stages.stages(competition);

    // The teams of every knockout stage, to mark those of a group that went through.
    QList<QSet<qint64>> knockoutTeams(all.size());
    // Runs from the last stage back, each entry starting as a copy of the one after it, so entry i
    // holds the teams of knockout stages from i on. With groups at 0 and knockout stages at 1 and
    // 2, entry 1 holds the teams of both.
    for (qsizetype i = all.size() - 1; i >= 0; --i) {
        if (i + 1 < all.size())
            knockoutTeams[i] = knockoutTeams.at(i + 1);
        if (all.at(i).kind != StageKind::Knockout)
            continue;
        for (const TieRecord& t : stages.ties(all.at(i).id))
            for (const QVariant& side : {t.first, t.second})
                if (!side.isNull())
                    knockoutTeams[i].insert(Query::variantInteger(side));
    }

    const TableColumns columns = tableColumns(scoring);
    for (qsizetype i = 0; i < all.size(); ++i) {
        const StageRecord& stage = all.at(i);
        if (stage.kind == StageKind::Groups) {
            // Looks from the next stage on, so an earlier knockout stage marks nobody; after the
            // last stage the set is empty.
            const QSet<qint64> later = i + 1 < all.size() ? knockoutTeams.at(i + 1) : QSet<qint64>();
            for (const GroupRecord& g : stages.groups(stage.id)) {
                BracketGroup group;
                group.name = QStringLiteral("Skupina %1").arg(g.name);
                for (const TableColumn& c : columns)
                    group.headers.append(c.fragmentHeading);
                const Standings table =
                    openedTable(store, Scope{competition, stage.id, g.id}, scoring, kOverall);
                group.rows = table.gridTexts(kOverall);
                // The marks are matched to the rows by position, so both have to come from this
                // same table.
                for (const Tmuzstva& row : table.muzstva)
                    group.goesThrough.append(later.contains(row.id_muzstvo));
                bracket.groups.append(group);
            }
            continue;
        }
        if (stage.kind != StageKind::Knockout)
            continue;
        QList<BracketRound> rounds;
        for (const TieRecord& t : stages.ties(stage.id)) {
            // Rounds count from 1; growing the list first keeps index t.round - 1 valid whatever
            // order the ties come in.
            if (rounds.size() < t.round)
                rounds.resize(t.round);
            rounds[t.round - 1].ties.append(tieOf(stages, t, stage, sport, names));
        }
        // Runs once all ties are in, because a round is named by how many it has.
        for (BracketRound& r : rounds)
            r.name = rounds.size() == 1 ? stage.name : Knockout::roundName(int(r.ties.size()));
        // The name alone decides: a stage called "O 3. miesto" is drawn with the placement
        // matches.
        const bool placement = stage.name.contains(QStringLiteral("miest"), Qt::CaseInsensitive);
        (placement ? bracket.placement : bracket.rounds).append(rounds);
    }
    return bracket;
}

// Gives one row per tie, the main bracket before the placement matches; group tables are left out.
ExportSheet bracketSheet(const Bracket& bracket)
{
    ExportSheet sheet{QStringLiteral("Pavúk"),
                      {QStringLiteral("Fáza"), QStringLiteral("Dvojica"), QStringLiteral("Mužstvo 1"),
                       QStringLiteral("Mužstvo 2"), QStringLiteral("Výsledok"), QStringLiteral("Postupuje")},
                      {}};
    for (const QList<BracketRound>* rounds : {&bracket.rounds, &bracket.placement})
        for (const BracketRound& r : *rounds)
            for (const BracketTie& t : r.ties) {
                // Results "2 : 1" and "1 : 1" with aggregate "3 : 2" become "2 : 1, 1 : 1 (3 :
                // 2)".
                QString result = t.results.join(QStringLiteral(", "));
                if (!t.aggregate.isEmpty())
                    result += QStringLiteral(" (%1)").arg(t.aggregate);
                const QString first = t.first.isEmpty() ? t.firstSource : t.first;
                const QString second =
                    t.second.isEmpty() ? (t.bye ? QStringLiteral("voľno") : t.secondSource) : t.second;
                const QString winner = t.winner == 1 ? t.first : t.winner == 2 ? t.second : QString();
                sheet.rows.append({r.name, t.label, first, second, result, winner});
            }
    return sheet;
}
