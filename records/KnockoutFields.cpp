/*
 * Drives the input fields for one match's extra time and shootout, from the stored values through
 * a trial evaluation of the tie to saving them and sending winners on. A load must come first,
 * because it fixes the match, tie and stage that the check and the save work with; a tie of 0
 * turns both into no-ops. The check judges the typed values in memory and writes nothing, and the
 * save does not repeat it. The free functions turn the result of advancing winners into lines for
 * the user, also after a deletion.
 */
#include "records/KnockoutFields.h"

#include "core/planning/Stages.h"
#include "core/store/Database.h"
#include "core/store/LeagueStore.h"
#include "core/store/StageStore.h"
#include "core/table/KnockoutTie.h"
#include "widgets/Edits.h"
#include "widgets/Shared.h"
#include "widgets/Udm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>

#include <algorithm>
#include <tuple>

TKnockoutFields::TKnockoutFields(QWidget* parent) : QWidget(parent)
{
    CHB_ET = new QCheckBox(QStringLiteral("Po &predĺžení"), this);
    CHB_PK = new QCheckBox(QStringLiteral("Pokutové &kopy"), this);
    PB_ET1 = new TNumEdit(this);
    PB_ET2 = new TNumEdit(this);
    PB_PK1 = new TNumEdit(this);
    PB_PK2 = new TNumEdit(this);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    for (const auto& [box, a, b] : {std::tuple{CHB_ET, PB_ET1, PB_ET2}, std::tuple{CHB_PK, PB_PK1, PB_PK2}}) {
        for (TNumEdit* pb : {a, b}) {
            pb->setRange(0, 999);
            pb->setMaxLength(3);
            pb->setFixedWidth(50);
            pb->setEnabled(false);
            // The scores start disabled to match an unticked box. toggled also fires when load
            // changes the tick by code, so the fields follow stored values as well as clicks.
            connect(box, &QCheckBox::toggled, pb, &QWidget::setEnabled);
        }
        grid->addWidget(box, row, 0);
        grid->addWidget(a, row, 1);
        grid->addWidget(new QLabel(QStringLiteral(":"), this), row, 2);
        grid->addWidget(b, row, 3);
        ++row;
    }
    const QList<std::pair<QWidget*, const char*>> names = {{CHB_ET, "CHB_ET"}, {PB_ET1, "PB_ET1"},
                                                           {PB_ET2, "PB_ET2"}, {CHB_PK, "CHB_PK"},
                                                           {PB_PK1, "PB_PK1"}, {PB_PK2, "PB_PK2"}};
    for (const auto& [w, name] : names)
        w->setObjectName(QLatin1String(name));
    setVisible(false);
}

void TKnockoutFields::load(qint64 match, bool playsOn)
{
    // Everything is cleared before the lookup, so nothing of an earlier match remains when this
    // one is new (0) or belongs to no tie.
    m_match = match;
    m_tie = 0;
    m_stage = 0;
    CHB_ET->setChecked(false);
    CHB_PK->setChecked(false);
    for (TNumEdit* pb : {PB_ET1, PB_ET2, PB_PK1, PB_PK2})
        pb->setValue(0);
    // Every match of a tie is checked against it and sends its winner on; the hockey family
    // writes its overtime and shootout in the score and "Rozhodnutie:", so it has no fields here.
    if (match != 0) {
        StageStore stages(dm->Work2);
        std::tie(m_tie, m_stage) = stages.matchTie(match);
        for (const TieMatchRecord& m : m_tie != 0 ? stages.tieMatches(m_tie) : QList<TieMatchRecord>()) {
            if (m.id != match)
                continue;
            // A null home score means the part was not played, which keeps a played 0:0 apart from
            // none. Testing one side is enough for what save writes: both scores of a pair or two
            // nulls.
            CHB_ET->setChecked(!m.homeGoalsEt.isNull());
            PB_ET1->setValue(Query::variantInteger(m.homeGoalsEt));
            PB_ET2->setValue(Query::variantInteger(m.awayGoalsEt));
            CHB_PK->setChecked(!m.homePens.isNull());
            PB_PK1->setValue(Query::variantInteger(m.homePens));
            PB_PK2->setValue(Query::variantInteger(m.awayPens));
        }
    }
    // Only the visibility depends on playsOn. active() looks at the tie alone, so problem and save
    // still work for a tie match whose fields are hidden.
    setVisible(m_tie != 0 && !playsOn);
}

QString TKnockoutFields::problem(qint64 home, qint64 away, qint64 homeGoals, qint64 awayGoals)
{
    if (!active())
        return {};
    StageStore stages(dm->Work2);
    const std::optional<StageRecord> stage = stages.stage(m_stage);
    QList<TieRecord> ties = stage ? stages.ties(m_stage) : QList<TieRecord>();
    const auto tie =
        std::find_if(ties.cbegin(), ties.cend(), [this](const TieRecord& t) { return t.id == m_tie; });
    // Without the stage, the tie or both of its sides there is no pairing to judge against, so the
    // result passes.
    if (!stage || tie == ties.cend() || tie->first.isNull() || tie->second.isNull())
        return {};
    QList<Knockout::KnockoutMatch> matches;
    for (const TieMatchRecord& stored : stages.tieMatches(m_tie)) {
        Knockout::KnockoutMatch k = Knockout::knockoutMatch(stored);
        if (stored.id == m_match) {
            // The initialiser is positional: its values must keep the field order of
            // KnockoutMatch, or scores would change places unnoticed. An unticked box still hands
            // over its numbers, with false in front of them.
            k = Knockout::KnockoutMatch{home,
                                        away,
                                        true,
                                        homeGoals,
                                        awayGoals,
                                        CHB_ET->isChecked(),
                                        PB_ET1->value(),
                                        PB_ET2->value(),
                                        CHB_PK->isChecked(),
                                        PB_PK1->value(),
                                        PB_PK2->value()};
        }
        matches.append(k);
    }
    const Knockout::TieState s = Knockout::tieState(
        Query::variantInteger(tie->first), Query::variantInteger(tie->second), matches,
        Knockout::tieRules(*stage), LeagueStore(dm->Work2).sport(Scope{stage->competition}));
    if (s.problem.isEmpty())
        return {};
    // The penalties' own faults put the focus there; every other on extra time, the step before.
    const bool penalties = s.problem.contains(QStringLiteral("pokutové kopy sa kopú")) ||
                           s.problem.contains(QStringLiteral("pokutové kopy nemôžu"));
    // The choice rests on phrases within the message, so rewording them in the tie check would
    // send the focus to extra time. With the box unticked its scores are disabled and cannot take
    // the focus, so the box itself gets it.
    QWidget* field = penalties ? (CHB_PK->isChecked() ? static_cast<QWidget*>(PB_PK1) : CHB_PK)
                               : (CHB_ET->isChecked() ? static_cast<QWidget*>(PB_ET1) : CHB_ET);
    field->setFocus();
    return s.problem;
}

QStringList TKnockoutFields::save()
{
    if (!active())
        return {};
    // The reverse of load: an unticked box gives two nulls whatever numbers remain in its fields,
    // while a ticked one with 0:0 gives two zeros.
    const auto pair = [](QCheckBox* box, TNumEdit* a, TNumEdit* b) {
        return box->isChecked() ? std::pair{QVariant(a->value()), QVariant(b->value())}
                                : std::pair{QVariant(), QVariant()};
    };
    const auto [homeEt, awayEt] = pair(CHB_ET, PB_ET1, PB_ET2);
    const auto [homePens, awayPens] = pair(CHB_PK, PB_PK1, PB_PK2);
    // One transaction spans the scores and the winners' advance, as both are done before the
    // commit.
    Transaction t(dm->ADOConnection1);
    StageStore stages(dm->Work2);
    // Stored before the advance, because advanceWinners is given the stage and the sport but not
    // the typed scores.
    stages.saveExtraTime(m_match, homeEt, awayEt, homePens, awayPens);
    const std::optional<StageRecord> stage = stages.stage(m_stage);
    // Only this match's stage: a tie elsewhere that cannot stand is said, and stops nothing.
    const Stages::Advance a =
        stage ? Stages::advanceWinners(dm->Work2, *stage,
                                       LeagueStore(dm->Work2).sport(Scope{stage->competition}))
              : Stages::Advance{};
    t.commit();
    return advanceLines(a);
}

QStringList advanceLines(const Stages::Advance& a)
{
    // Moves come first, then matches to look at, then ties without a decision: two moves and one
    // affected match give three lines, and no change gives an empty list.
    QStringList lines = a.moved;
    for (const QString& m : a.affected)
        lines.append(QStringLiteral("Zápas treba skontrolovať: %1").arg(m));
    for (const QString& p : a.problems)
        lines.append(QStringLiteral("Dvojica sa nedá rozhodnúť: %1").arg(p));
    return lines;
}

QStringList advanceAfterDeletion(int competition)
{
    // Only the competition is known here, not the tie the deleted match belonged to, so the stages
    // of the whole competition are gone through.
    Transaction t(dm->ADOConnection1);
    QStringList lines = advanceLines(Stages::advanceEveryStage(dm->Work2, competition));
    t.commit();
    return lines;
}

QList<QVariant> TKnockoutFields::shownValues() const
{
    // Scores of unticked boxes are included, so the list has the same length and order in every
    // state.
    return {CHB_ET->isChecked(), PB_ET1->value(), PB_ET2->value(),
            CHB_PK->isChecked(), PB_PK1->value(), PB_PK2->value()};
}
