// The window's stages: a group stage, a round-robin stage of a competition of stages, and a
// knockout stage's next round and its draw.
#include "core/planning/Stages.h"
#include "core/store/Database.h"
#include "core/store/LeagueStore.h"
#include "core/util/DateFormats.h"
#include "core/util/Error.h"
#include "planning/URozpis.h"
#include "widgets/Edits.h"
#include "widgets/MessageBox.h"
#include "widgets/Notice.h"
#include "widgets/Shared.h"
#include "widgets/Udm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>

namespace {

// "1 dvojica", "2 dvojice", "5 dvojíc" and the like: the three forms a Slovak count takes.
QString pocet(qsizetype n, const char* one, const char* few, const char* many)
{
    // Zero and everything from five up take the last form: "0 zápasov", "1 zápas", "3 zápasy", "22
    // zápasov".
    const char* form = n == 1 ? one : (n >= 2 && n <= 4) ? few : many;
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(form));
}

QString akoSaHra(const StageRecord& stage)
{
    const int games = Stages::gamesPerTie(stage);
    // A series is tested first because its number of games is only an upper limit, which the
    // wording says. A series of two games would otherwise be described as one at home and one
    // away.
    if (stage.bestOf > 1)
        return QStringLiteral("séria, najviac %1").arg(pocet(games, "zápas", "zápasy", "zápasov"));
    return games == 2 ? QStringLiteral("dva zápasy, doma a vonku") : QStringLiteral("jeden zápas");
}

// The matches of a stage in the order they are played, so that the question and the notice
// name its first and last day and its number of rounds.
QList<Fixtures::Fixture> vsetky(const QList<Stages::GroupFixtures>& planned)
{
    QList<Fixtures::Fixture> all;
    for (const Stages::GroupFixtures& g : planned)
        all += g.fixtures;
    // The groups arrive one after another, so the last match of the joined list is merely the last
    // group's. With group A playing five rounds and group B three, the unsorted list would end in
    // round 3 and the question would name too few rounds. The stable sort keeps the groups in
    // their given order within the same round and day.
    std::stable_sort(all.begin(), all.end(), [](const Fixtures::Fixture& a, const Fixtures::Fixture& b) {
        return std::pair(a.round, a.date) < std::pair(b.round, b.date);
    });
    return all;
}

// A failure to write: nothing was written; a refusal is said as it stands, a database's own
// words are not for the user.
void neulozene(QWidget* parent, const StageRecord& stage, const AppError& e, const QString& what)
{
    QString text = what;
    if (e.message() == Stages::stageChangedText(stage))
        text += QLatin1Char('\n') + e.message();
    MessageBox::error(parent, text);
}

} // namespace

// The list's row is used directly as the index into m_stages, so the two must be filled together
// and in the same order, as nacitajFazy does. No value sends BitBtn1Click to plan the competition
// as a whole.
std::optional<StageRecord> TfRozpis::faza() const
{
    if (m_stages.isEmpty() || CB1->currentIndex() < 0)
        return std::nullopt;
    return m_stages.value(CB1->currentIndex());
}

// Fills the stage list and selects a stage. A first record with id 0 stands for a competition
// without stages; m_stages then stays empty and the list is hidden.
void TfRozpis::nacitajFazy()
{
    m_stages.clear();
    const QList<StageRecord> stages = StageStore(dm->Work2).stages(ActiveCompetitionId);
    if (!stages.isEmpty() && stages.constFirst().id != 0)
        m_stages = stages;
    const bool staged = !m_stages.isEmpty();
    Label5->setVisible(staged);
    CB1->setVisible(staged);
    // Clearing, adding the first item and selecting a row would each run CB1Change, partly on a
    // half-filled list. It is blocked here and called once at the end, which also covers the case
    // where the index does not change.
    const QSignalBlocker block(CB1);
    CB1->clear();
    // The first stage that still has something to plan.
    int first = -1;
    for (qsizetype i = 0; i < m_stages.size(); ++i) {
        const StageRecord& s = m_stages.at(i);
        CB1->addItem(s.name);
        if (first >= 0)
            continue;
        // A knockout stage is open while it has no ties, so the draw is still to do, or while a
        // round can be planned. Any other stage is open until it has its first match. Once one is
        // found, the remaining stages are only added by name, without asking the database.
        const bool open =
            s.kind == StageKind::Knockout
                ? StageStore(dm->Work2).ties(s.id).isEmpty() || Stages::nextRound(dm->Work2, s) > 0
                : LeagueStore(dm->Work2).matchCount(Scope{s.competition, s.id}) == 0;
        if (open)
            first = int(i);
    }
    // When every stage is planned, the first one is selected. Without stages the index is -1, for
    // which faza gives no value.
    CB1->setCurrentIndex(staged ? std::max(first, 0) : -1);
    CB1Change(CB1->currentIndex());
    if (staged)
        CB1->setFocus();
}

// Fits the fields to the stage that faza returns; the index passed in is not used. It also runs
// without a signal, from nacitajFazy and after a saved draw, so it must rebuild the whole state
// from the database each time.
void TfRozpis::CB1Change(int /*index*/)
{
    const std::optional<StageRecord> stage = faza();
    const bool knockout = stage && stage->kind == StageKind::Knockout;
    for (QWidget* w :
         {static_cast<QWidget*>(Label3), static_cast<QWidget*>(SpinEdit2), static_cast<QWidget*>(Label4),
          static_cast<QWidget*>(DateTimePicker2), static_cast<QWidget*>(CHB1)})
        w->setVisible(!knockout);
    Label6->setVisible(knockout);
    BitBtn3->setVisible(knockout);
    Label1->setText(knockout ? QStringLiteral("Prvý zápas:") : QStringLiteral("Prvé kolo:"));
    Label2->setText(knockout ? QStringLiteral("Zápasy po dňoch:") : QStringLiteral("Kolá po dňoch:"));
    // A knockout stage shown earlier may have disabled these two. They are restored before the
    // early returns below, which do not touch them.
    BitBtn1->setEnabled(true);
    SpinEdit1->setEnabled(true);
    if (!stage) {
        adjustSize();
        return;
    }
    if (!knockout) {
        {
            // The signal would compute the second part's date with the member count of the
            // previous stage. ZmenaTerminu is called below instead, once m_members is right.
            const QSignalBlocker days(SpinEdit1);
            SpinEdit1->setValue(7); // what a knockout stage shown before may have changed
        }
        // The second part's default follows the largest group.
        m_members = 0;
        // Groups of 4, 5 and 4 teams give 5, as the largest group needs the most rounds. Without
        // groups the count stays 0, which ZmenaTerminu raises to 2.
        if (stage->kind == StageKind::Groups)
            for (const GroupRecord& g : StageStore(dm->Work2).groups(stage->id))
                m_members = std::max(m_members, int(g.teams.size()));
        else
            m_members = int(LeagueStore(dm->Work2).memberKeys(Scope{stage->competition, stage->id}).size());
        ZmenaTerminu();
        adjustSize();
        return;
    }
    const QList<TieRecord> ties = StageStore(dm->Work2).ties(stage->id);
    // Zero means there is no round to plan: either the draw has not been made or all rounds have
    // their matches. Whether there are ties tells the two apart in the label below.
    const int round = Stages::nextRound(dm->Work2, *stage);
    // The draw is offered only while the stage has no ties, so existing pairs are not drawn over.
    BitBtn3->setEnabled(ties.isEmpty());
    BitBtn1->setEnabled(round > 0);
    // A single match has no spacing; the games of a series follow closer than two legs.
    const int games = Stages::gamesPerTie(*stage);
    SpinEdit1->setEnabled(games > 1);
    {
        // A knockout stage has no second part, so its hidden date need not be recomputed.
        const QSignalBlocker days(SpinEdit1);
        SpinEdit1->setValue(stage->bestOf > 1 ? 2 : 7);
    }
    if (ties.isEmpty()) {
        Label6->setText(QStringLiteral("Fáza ešte nemá dvojice: urobte žreb."));
    } else if (round == 0) {
        Label6->setText(QStringLiteral("Všetky kolá fázy už majú zápasy."));
    } else {
        QStringList labels;
        // A tie with a bye has no match to play, so it is left out of the names and of the choice
        // between singular and plural.
        for (const TieRecord& t : ties)
            if (t.round == round && !t.bye)
                labels.append(t.label);
        Label6->setText(QStringLiteral("%1. kolo, %2 %3: %4.")
                            .arg(round)
                            .arg(labels.size() == 1 ? QStringLiteral("dvojica") : QStringLiteral("dvojice"),
                                 labels.join(QStringLiteral(", ")), akoSaHra(*stage)));
    }
    adjustSize();
}

// One day for each game of a tie, counted from the first date: a start on 1 March with a spacing
// of 2 and three games gives 1, 3 and 5 March. For a single game the spacing has no effect.
QList<QDate> TfRozpis::dniKola(const StageRecord& stage) const
{
    QList<QDate> days;
    for (int g = 0; g < Stages::gamesPerTie(stage); ++g)
        days.append(DateTimePicker1->date().addDays(qint64(g) * SpinEdit1->value()));
    return days;
}

// Plans every group of the stage in one go; a knockout stage goes to vytvorKolo, which plans one
// round.
void TfRozpis::vytvorFazu(const StageRecord& stage)
{
    if (stage.kind == StageKind::Knockout) {
        vytvorKolo(stage);
        return;
    }
    // Taken once and used for both planning and writing. A second call to volby could hold another
    // seed, which would not match the matches the user confirmed.
    const Fixtures::Options options = volby();
    QList<Stages::GroupFixtures> planned;
    try {
        planned = Stages::groupFixtures(dm->Work2, stage, options);
    } catch (const AppError& e) {
        MessageBox::error(this, e.message());
        DateTimePicker1->setFocus();
        return;
    }
    const QList<Fixtures::Fixture> all = vsetky(planned);
    if (MessageBox::question(this, otazka(all)) != MessageBox::Yes)
        return;
    try {
        Stages::writeConfirmedGroups(dm->ADOConnection1, stage, options, planned);
    } catch (const AppError& e) {
        neulozene(this, stage, e, QStringLiteral("Rozpis sa nepodarilo uložiť, nezapísal sa žiadny zápas."));
        return;
    }
    noticeDone(Fixtures::createdText(all));
    accept();
}

// Follows the same steps as a group stage: plan, ask, write what was confirmed. The round is
// looked up again at the click rather than remembered from when the stage was selected.
void TfRozpis::vytvorKolo(const StageRecord& stage)
{
    const int round = Stages::nextRound(dm->Work2, stage);
    if (round == 0) {
        // CB1Change has already put the reason into the label, so the same sentence serves as the
        // message.
        MessageBox::error(this, Label6->text()); // no pairs yet, or every round planned
        return;
    }
    const QList<QDate> days = dniKola(stage);
    QList<Stages::TieMatch> matches;
    try {
        matches = Stages::roundMatches(dm->Work2, stage, round, days);
    } catch (const AppError& e) {
        MessageBox::error(this, e.message());
        return;
    }
    // A tie may have several matches, so the ties are counted by their distinct ids: four matches
    // over two ties read "4 zápasy v 2 dvojiciach". The form after "v" differs from those pocet
    // chooses between, so it is built separately.
    QSet<int> ties;
    for (const Stages::TieMatch& m : std::as_const(matches))
        ties.insert(m.tie);
    const QString inTies =
        ties.size() == 1 ? QStringLiteral("1 dvojici") : QStringLiteral("%1 dvojiciach").arg(ties.size());
    if (MessageBox::question(this, QStringLiteral("Vytvoriť %1 v %2 (od %3 do %4) ?")
                                       .arg(pocet(matches.size(), "zápas", "zápasy", "zápasov"), inTies,
                                            ShortDateText(days.constFirst()),
                                            ShortDateText(days.constLast()))) != MessageBox::Yes)
        return;
    try {
        Stages::writeConfirmedRound(dm->ADOConnection1, stage, round, days, matches);
    } catch (const AppError& e) {
        neulozene(this, stage, e, QStringLiteral("Rozpis sa nepodarilo uložiť, nezapísal sa žiadny zápas."));
        return;
    }
    const qsizetype n = matches.size();
    // The participle has to agree with the count: "Vytvorený 1 zápas", "Vytvorené 4 zápasy",
    // "Vytvorených 8 zápasov".
    const QString made = n == 1   ? QStringLiteral("Vytvorený")
                         : n <= 4 ? QStringLiteral("Vytvorené")
                                  : QStringLiteral("Vytvorených");
    noticeDone(QStringLiteral("%1 %2 v %3").arg(made, pocet(n, "zápas", "zápasy", "zápasov"), inTies));
    accept();
}

void TfRozpis::BitBtn3Click()
{
    const std::optional<StageRecord> stage = faza();
    if (!stage)
        return;
    // Kept in a variable because zreb may return a new number on each call, and the seed handed
    // over for saving must be the one that gave these pairs. After a No, pressing the button again
    // draws anew unless a seed was set.
    const quint64 seed = zreb();
    QList<std::pair<Stages::Side, Stages::Side>> pairs;
    try {
        pairs = Stages::drawnPairs(Stages::drawTeams(dm->Work2, *stage), seed);
    } catch (const AppError& e) {
        MessageBox::error(this, e.message());
        return;
    }
    // Both texts are filled in by one arg call, so a percent sign in a stage or team name is not
    // taken for a placeholder.
    const QString question =
        QStringLiteral("Žreb fázy %1:\n\n%2\n\nUložiť tieto dvojice?")
            .arg(stage->name, Stages::drawnPairsText(dm->Work2, pairs).join(QLatin1Char('\n')));
    if (MessageBox::question(this, question) != MessageBox::Yes)
        return;
    try {
        Stages::writeConfirmedDraw(dm->ADOConnection1, *stage, seed, pairs);
    } catch (const AppError& e) {
        neulozene(this, *stage, e,
                  QStringLiteral("Žreb sa nepodarilo uložiť, nezapísala sa žiadna dvojica."));
        return;
    }
    noticeDone(QStringLiteral("Uložené dvojice fázy %1: %2")
                   .arg(stage->name, pocet(pairs.size(), "dvojica", "dvojice", "dvojíc")));
    // The window stays open on the stage, now with its first round to plan.
    CB1Change(CB1->currentIndex());
    // The button just pressed is disabled now that the stage has ties, so the focus goes to the
    // first field needed for planning the round.
    DateTimePicker1->setFocus();
}
