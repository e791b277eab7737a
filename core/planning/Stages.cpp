#include "core/planning/Stages.h"

#include "core/store/Database.h"
#include "core/store/LeagueStore.h"
#include "core/util/Error.h"

#include <QHash>
#include <QMap>

namespace Stages {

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

void makeBracket(Query& q, const StageRecord& stage, const QList<std::pair<Side, Side>>& firstRound)
{
    StageStore store(q);
    if (!store.ties(stage.id).isEmpty())
        throw AppError(QStringLiteral("Fáza %1 už má dvojice.").arg(stage.name));
    if (firstRound.isEmpty())
        throw AppError(QStringLiteral("Fáza %1 nemá žiadnu dvojicu.").arg(stage.name));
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
            t.firstSource = Knockout::winnerOfText(tieLabel(previous, 2 * i), 2 * i);
            if (2 * i + 1 < previous)
                t.secondSource = Knockout::winnerOfText(tieLabel(previous, 2 * i + 1), 2 * i + 1);
            else
                t.bye = true;
            store.addTie(stage.competition, t);
        }
    }
}

QVariant tieWinner(Query& q, const TieRecord& tie, const StageRecord& stage, Sport sport, QString* problem)
{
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

Advance advanceWinners(Query& q, const StageRecord& stage, Sport sport)
{
    StageStore store(q);
    QList<TieRecord> ties = store.ties(stage.id);
    QMap<std::pair<int, int>, int> at; // (round, index) -> position in ties
    for (int i = 0; i < ties.size(); ++i)
        at.insert({ties.at(i).round, ties.at(i).index}, i);
    const QHash<qint64, QString> names = LeagueStore(q).teamNamesByKey();
    const auto nameOf = [&names](const QVariant& team) { return names.value(Query::variantInteger(team)); };
    Advance out;
    // Ties are in round order, so a place changed here is seen when its own tie comes.
    for (const TieRecord& tie : ties) {
        QString problem;
        const QVariant winner = tieWinner(q, tie, stage, sport, &problem);
        if (!problem.isEmpty())
            out.problems.append(QStringLiteral("%1: %2").arg(tie.label, problem));
        const auto next = at.constFind({tie.round + 1, tie.index / 2});
        if (next == at.constEnd())
            continue;
        TieRecord& target = ties[*next];
        QVariant& side = tie.index % 2 == 0 ? target.first : target.second;
        const bool same = side.isNull() == winner.isNull() &&
                          (side.isNull() || Query::variantInteger(side) == Query::variantInteger(winner));
        if (same)
            continue;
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
        if (!winner.isNull())
            out.moved.append(QStringLiteral("%1 postupuje do %2.").arg(nameOf(winner), target.label));
        side = winner;
        store.setTieSides(target.id, target.first, target.second);
    }
    return out;
}

Advance advanceAllWinners(Connection& c, int competition)
{
    Query q(c);
    const Sport sport = LeagueStore(q).sport(Scope{competition});
    Advance all;
    for (const StageRecord& stage : StageStore(q).stages(competition)) {
        if (stage.kind != StageKind::Knockout)
            continue;
        const Advance a = advanceWinners(q, stage, sport);
        if (!a.problems.isEmpty())
            throw AppError(
                QStringLiteral("Fáza %1, dvojica %2; nič som neuložil.").arg(stage.name, a.problems.first()));
        all.moved += a.moved;
        all.affected += a.affected;
    }
    return all;
}

} // namespace Stages
