/*
 * Edits one match result of the active competition, for both adding and changing. FormShow fills
 * the fields, from the row in dm->Work1 for an existing match or with defaults for a new one, and
 * keeps a snapshot in m_shown that Esc compares with. BitBtn1Click checks the input, inserts or
 * updates the match, lets Knockout1 store its part and closes the window; a refused check or an
 * unreachable server leaves it open. m_sport and m_bestOf decide which fields show and which
 * results are possible, so showSport has to run before they are used.
 */
#include "records/UPriOprZapas.h"

#include "core/records/EditorData.h"
#include "core/records/Rights.h"
#include "core/store/Database.h"
#include "core/store/ServerStore.h"
#include "core/util/Clock.h"
#include "core/util/DateFormats.h"
#include "records/EditorFields.h"
#include "records/EditorMakeup.h"
#include "records/EditorWindow.h"
#include "records/KnockoutFields.h"
#include "records/UHistoria.h"
#include "widgets/Edits.h"
#include "widgets/MessageBox.h"
#include "widgets/Shared.h"
#include "widgets/SlotGuard.h"
#include "widgets/Udm.h"
#include "widgets/WindowMakeup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

TfPriOprZapas* fPriOprZapas = nullptr;

namespace {

// The locale's short date, always with a four-digit year so that typing a year cannot
QLabel* boldLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    setBold(label);
    return label;
}

} // namespace

TfPriOprZapas::TfPriOprZapas(QWidget* parent) : TEditorWindow(parent)
{
    setObjectName(QStringLiteral("fPriOprZapas"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    setBackground(this, QColor(0, 128, 128));

    Panel1 = new QFrame(this);
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setFrameShadow(QFrame::Raised);
    setBackground(Panel1, QColor(255, 255, 225));
    Label3 = boldLabel(QStringLiteral("Dátum:"), Panel1);
    DateTimePicker1 = new TDatePicker(Panel1);
    Label3->setBuddy(DateTimePicker1);
    Label1 = boldLabel(QStringLiteral("Domáci"), Panel1);
    CB1 = new QComboBox(Panel1);
    Label2 = boldLabel(QStringLiteral("Hostia"), Panel1);
    CB2 = new QComboBox(Panel1);
    for (QComboBox* cb : {CB1, CB2}) {
        cb->setEditable(false);
        cb->setMinimumWidth(200);
        cb->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
    Label4 = boldLabel(QStringLiteral("Výsledok"), Panel1);
    PB1 = new TNumEdit(Panel1);
    PB2 = new TNumEdit(Panel1);
    for (TNumEdit* pb : {PB1, PB2}) {
        pb->setRange(0, 999);
        pb->setMaxLength(3);
        pb->setKeepFocusOnCorrection(true);
        pb->setFixedWidth(50);
    }
    PB2->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Label5 = boldLabel(QStringLiteral("&Rozhodnutie:"), Panel1);
    CB3 = new QComboBox(Panel1);
    // The second argument is the key that is stored and looked up again with findData. Regular
    // time has an empty key and must stay at index 0, because a forfeit, a new match and an
    // unknown key select index 0.
    CB3->addItem(QStringLiteral("v riadnom čase"), QString());
    CB3->addItem(QStringLiteral("po predĺžení"), QStringLiteral("pp"));
    CB3->addItem(QStringLiteral("po nájazdoch"), QStringLiteral("sn"));
    Label5->setBuddy(CB3);
    Label6 = boldLabel(QStringLiteral("Skóre &setov:"), Panel1);
    EditSety = new QLineEdit(Panel1);
    EditSety->setMaxLength(120);
    EditSety->setMinimumWidth(220);
    EditSety->setPlaceholderText(QStringLiteral("25:19, 21:25, 25:23"));
    Label6->setBuddy(EditSety);
    CHB1 = new QCheckBox(QStringLiteral("Kontumácia"), Panel1);
    setBold(CHB1);

    auto* grid = new QGridLayout(Panel1);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setVerticalSpacing(6);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(Label3);
    dateRow->addWidget(DateTimePicker1);
    dateRow->addStretch(1);
    grid->addLayout(dateRow, 0, 0, 1, 2);
    grid->addWidget(Label1, 1, 0);
    grid->addWidget(Label2, 1, 1);
    grid->addWidget(CB1, 2, 0);
    grid->addWidget(CB2, 2, 1);
    grid->addWidget(Label4, 3, 0, 1, 2, Qt::AlignHCenter);
    auto* goals = new QHBoxLayout;
    goals->addStretch(1);
    goals->addWidget(PB1);
    goals->addWidget(new QLabel(QStringLiteral(":"), Panel1));
    goals->addWidget(PB2);
    goals->addStretch(1);
    grid->addLayout(goals, 4, 0, 1, 2);
    auto* decidedRow = new QHBoxLayout;
    decidedRow->addStretch(1);
    decidedRow->addWidget(Label5);
    decidedRow->addWidget(CB3);
    decidedRow->addStretch(1);
    grid->addLayout(decidedRow, 5, 0, 1, 2);
    auto* setsRow = new QHBoxLayout;
    setsRow->addStretch(1);
    setsRow->addWidget(Label6);
    setsRow->addWidget(EditSety);
    setsRow->addStretch(1);
    grid->addLayout(setsRow, 6, 0, 1, 2);
    grid->addWidget(CHB1, 7, 0, 1, 2, Qt::AlignHCenter);
    Knockout1 = new TKnockoutFields(Panel1);
    Knockout1->setObjectName(QStringLiteral("Knockout1"));
    grid->addWidget(Knockout1, 8, 0, 1, 2, Qt::AlignHCenter);
    // The empty row 9 takes up spare height, so rows 0 to 8 stay together at the top when the
    // window grows.
    grid->setRowStretch(9, 1);

    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), this);
    BitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("Späť"), this);
    for (QPushButton* b : {BitBtn1, BitBtn2})
        b->setMinimumSize(105, 33);
    BitBtn1->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Panel1, 1);
    layout->addLayout(buttons);
    btnHistoria = addHistoryButton(this, BitBtn1);

    const QList<std::pair<QWidget*, const char*>> names = {
        {Panel1, "Panel1"},   {Label3, "Label3"},    {DateTimePicker1, "DateTimePicker1"},
        {Label1, "Label1"},   {CB1, "CB1"},          {Label2, "Label2"},
        {CB2, "CB2"},         {Label4, "Label4"},    {PB1, "PB1"},
        {PB2, "PB2"},         {CHB1, "CHB1"},        {BitBtn1, "BitBtn1"},
        {BitBtn2, "BitBtn2"}, {Label5, "Label5"},    {CB3, "CB3"},
        {Label6, "Label6"},   {EditSety, "EditSety"}};
    for (const auto& [w, name] : names)
        w->setObjectName(QLatin1String(name));

    // Fields hidden for the sport can stay in the chain, as Tab passes over hidden widgets.
    // btnHistoria is on the list, so it has to exist by now.
    const QList<QWidget*> tabOrder = {DateTimePicker1,
                                      CB1,
                                      CB2,
                                      PB1,
                                      PB2,
                                      CB3,
                                      EditSety,
                                      CHB1,
                                      Knockout1->CHB_ET,
                                      Knockout1->PB_ET1,
                                      Knockout1->PB_ET2,
                                      Knockout1->CHB_PK,
                                      Knockout1->PB_PK1,
                                      Knockout1->PB_PK2,
                                      BitBtn1,
                                      BitBtn2,
                                      btnHistoria};
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder.at(i - 1), tabOrder.at(i));

    connectGuarded(BitBtn1, &QPushButton::clicked, this, &TfPriOprZapas::BitBtn1Click);
    connectGuarded(BitBtn2, &QPushButton::clicked, this, &TfPriOprZapas::BitBtn2Click);
    connectGuarded(btnHistoria, &QPushButton::clicked, this, &TfPriOprZapas::btnHistoriaClick);
    // A forfeit is the result the league awarded, never one after overtime or a shootout.
    connect(CHB1, &QCheckBox::toggled, CB3, [this](bool forfeit) {
        // Unticking the box enables CB3 again but does not bring back the earlier choice; it stays
        // at regular time.
        if (forfeit)
            CB3->setCurrentIndex(0);
        CB3->setEnabled(!forfeit);
    });
}

// Fills the window for the match given by IsNewRecord and CurrentRecordId. The additional reads go
// through dm->Work2, because dm->Work1 stands on the match's row and is still read further down.
void TfPriOprZapas::FormShow()
{
    CB1->clear();
    CB2->clear();
    qint64 home = 0;
    qint64 away = 0;
    if (!IsNewRecord) {
        home = dm->Work1.asInteger(QStringLiteral("HOME"));
        away = dm->Work1.asInteger(QStringLiteral("AWAY"));
    }
    // A stored team that is no longer a member finds no entry: its list then shows none.
    int homePosition = -1;
    int awayPosition = -1;
    showSport();
    const QList<EditorData::Team> teams = EditorData::competitionTeams(dm->Work2, ActiveCompetitionId, true);
    for (const EditorData::Team& t : teams) {
        // The team is not added yet, so count() is the index it is about to get: with two teams in
        // the list the next one gets index 2. Both lists are filled in step, so counting CB1
        // serves the away team too.
        if (t.id == home)
            homePosition = CB1->count();
        if (t.id == away)
            awayPosition = CB1->count();
        CB1->addItem(t.name, t.id);
        CB2->addItem(t.name, t.id);
    }
    if (IsNewRecord) {
        DateTimePicker1->setDate(Clock::now().date());
        // Both lists start on the first team, so pressing OK without choosing is refused as the
        // same team twice rather than stored as a match. With no members the index is -1.
        CB1->setCurrentIndex(CB1->count() > 0 ? 0 : -1);
        CB2->setCurrentIndex(CB2->count() > 0 ? 0 : -1);
        CHB1->setChecked(false);
        CB3->setCurrentIndex(0);
        EditSety->clear();
        PB1->setValue(0);
        PB2->setValue(0);
        setWindowTitle(QStringLiteral("Pridaj výsledok"));
    } else {
        const QDate date = dm->Work1.asDateTime(QStringLiteral("DATUM")).date();
        DateTimePicker1->setDate(date.isValid() ? date : Clock::now().date());
        CB1->setCurrentIndex(homePosition);
        CB2->setCurrentIndex(awayPosition);
        // findData gives -1 for a key that is not in the list, which max turns into index 0,
        // regular time; "pp" gives 1 and "sn" gives 2.
        CB3->setCurrentIndex(
            std::max(0, CB3->findData(EditorData::matchDecided(dm->Work2, CurrentRecordId.toLongLong()))));
        // Set after CB3, so that the toggled handler has the last word: when the tick goes on for
        // a forfeit, it puts CB3 back to regular time and disables it.
        CHB1->setChecked(dm->Work1.asBoolean(QStringLiteral("KONTUMACIA")));
        EditSety->setText(EditorData::matchSetScores(dm->Work2, CurrentRecordId.toLongLong()));
        PB1->setValue(dm->Work1.asInteger(QStringLiteral("HOME_GOAL")));
        PB2->setValue(dm->Work1.asInteger(QStringLiteral("AWAY_GOAL")));
        loadVersion(RecordKey::match(CurrentRecordId.toLongLong()));
        setWindowTitle(QStringLiteral("Uprav výsledok"));
    }
    Knockout1->load(IsNewRecord ? 0 : CurrentRecordId.toLongLong(), playsOn(m_sport));
    btnHistoria->setEnabled(!IsNewRecord);
    // All three texts go into one arg() call, which replaces the marks in a single pass; with
    // chained calls a team name containing "%2" would be filled in as well.
    m_heading = QStringLiteral("Zápas %1 – %2, %3")
                    .arg(CB1->currentText(), CB2->currentText(), ShortDateText(DateTimePicker1->date()));
    // Taken last, when the fields have their loaded values; a field set after this line would make
    // Esc ask about changes nobody typed.
    m_shown = shownValues();
    DateTimePicker1->setFocus();
}

// The values are compared as a whole with the list kept in m_shown, so an input field left out
// here could be lost on Esc without a question. Teams count by their position in the list.
QVariantList TfPriOprZapas::shownValues() const
{
    return QVariantList{
               DateTimePicker1->date(), CB1->currentIndex(), CB2->currentIndex(), PB1->value(), PB2->value(),
               CHB1->isChecked(),       CB3->currentIndex(), EditSety->text()} +
           Knockout1->shownValues();
}

void TfPriOprZapas::keyPressEvent(QKeyEvent* e)
{
    // Esc is "Späť", but what was typed is thrown away only when the user says so.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        // The key is taken even if the user chooses to stay; passed on, it would reach the
        // dialog's own handling of Esc, which closes the window.
        e->accept();
        if (shownValues() == m_shown ||
            MessageBox::question(this,
                                 QStringLiteral("Zatvoriť okno bez uloženia? Zmeny výsledku sa neuložia.")) ==
                MessageBox::Yes)
            BitBtn2Click();
        return;
    }
    TEditorWindow::keyPressEvent(e);
}

// A check that fails shows a message and returns with the window open. The checks go from the
// teams over the sets and the result to the knockout tie, and nothing is written before they have
// passed.
void TfPriOprZapas::BitBtn1Click()
{
    const int home = CB1->currentIndex();
    const int away = CB2->currentIndex();
    // Two empty lists (a competition without members) count as the same team twice.
    if (home == away && (home >= 0 || CB1->count() == 0)) {
        MessageBox::error(this, QStringLiteral("Sú zvolené  dve rovnaké mužstvá !"));
        CB1->setFocus();
        return;
    }
    // Two lists that have teams but no choice (-1 and -1) pass the test above and end here, where
    // the home team is asked for first.
    if (home < 0 || away < 0) {
        MessageBox::error(this, home < 0 ? QStringLiteral("Nevybrali ste domáce mužstvo !")
                                         : QStringLiteral("Nevybrali ste mužstvo hostí !"));
        (home < 0 ? CB1 : CB2)->setFocus();
        return;
    }
    EditorData::Match m;
    m.date = DateTimePicker1->date();
    m.home = CB1->currentData().toLongLong();
    m.away = CB2->currentData().toLongLong();
    m.homeGoals = std::clamp<qint64>(PB1->value(), 0, 999);
    m.awayGoals = std::clamp<qint64>(PB2->value(), 0, 999);
    m.forfeit = CHB1->isChecked();
    // Another officer may have changed the competition's sport since the window opened: the
    // result must fit the sport it has now.
    showSport();
    const QString decided = m.forfeit ? QString() : CB3->currentData().toString();
    // The key from CB3 in the terms of resultProblem: "pp" is Overtime, "sn" is Shootout and the
    // empty key Regulation. The forfeit is tested first, since its key is empty too and would pass
    // for Regulation.
    const Decided how = m.forfeit                        ? Decided::Forfeit
                        : decided == QLatin1String("pp") ? Decided::Overtime
                        : decided == QLatin1String("sn") ? Decided::Shootout
                                                         : Decided::Regulation;
    const auto refuse = [this](QString why, QWidget* field) {
        why[0] = why.at(0).toUpper();
        MessageBox::error(this, why + QStringLiteral(" !"));
        field->setFocus();
    };
    QString why;
    // For a sport without sets the text of EditSety is ignored and an empty list goes on. For a
    // sport with sets, no value means the text could not be read, and why holds the reason.
    const auto sets = playsSets(m_sport) ? parseSetScores(EditSety->text(), &why) : QList<SetScore>{};
    if (!sets) {
        refuse(why, EditSety);
        return;
    }
    // Checked without the set scores first, so that a result impossible in itself sends the user
    // to PB1 and not to the set scores.
    if (why = resultProblem(m_sport, m.homeGoals, m.awayGoals, how, m_bestOf); !why.isEmpty()) {
        refuse(why, PB1);
        return;
    }
    // The sets fit the match; what is left is their scores.
    if (why = resultProblem(m_sport, m.homeGoals, m.awayGoals, how, m_bestOf, *sets); !why.isEmpty()) {
        refuse(why, EditSety);
        return;
    }
    m.sets = setScoresText(*sets);
    // A knockout match: the tie must stand with it (extra time and penalties only where level,
    // no match after the one that decided it).
    if (why = Knockout1->problem(m.home, m.away, m.homeGoals, m.awayGoals); !why.isEmpty()) {
        MessageBox::error(this, why + QStringLiteral(" !"));
        return;
    }
    dm->Work2.close();
    dm->Work2.clearSql();
    try {
        if (IsNewRecord) {
            // SaveKey1 stands for this attempt, so pressing OK again after a lost answer can find
            // the match already stored (saved.earlier). If the typed values are still the same,
            // saved.changed is false and the update below is skipped.
            const InsertOutcome saved =
                EditorData::insertMatch(dm->Work2, ActiveCompetitionId, m, &SaveKey1, decided);
            CurrentRecordId = QString::number(saved.id);
            if (saved.earlier && saved.changed) {
                // The try whose answer was lost stored the match as typed then: what was typed
                // since goes over it, as a change of the user's own new record.
                IsNewRecord = false;
                SaveKey1.renew();
                editStored(RecordKey::match(saved.id), 1);
            }
        }
        // Not an else branch: the insert above may have turned the record into an existing one
        // just now, and then both parts run.
        if (!IsNewRecord) {
            // The result as one text for the typed and the stored match alike: 3, 2 and "pp" give
            // "3 : 2 pp", an empty mark gives "3 : 2".
            const auto score = [](const QVariant& homeGoals, const QVariant& awayGoals, const QString& mark) {
                const QString goals =
                    QStringLiteral("%1 : %2").arg(homeGoals.toLongLong()).arg(awayGoals.toLongLong());
                return mark.isEmpty() ? goals : goals + QLatin1Char(' ') + mark;
            };
            const qint64 id = CurrentRecordId.toLongLong();
            // The first function writes the match for a given version, the second words the stored
            // result, the third loads the stored values into the fields. On false the window stays
            // open.
            if (!saveChecked(
                    Action::Result, ActiveCompetitionId,
                    [&](qint64 version) {
                        return EditorData::updateMatch(dm->Work2, id, m, version, decided);
                    },
                    score(m.homeGoals, m.awayGoals, decided),
                    [&](const SaveOutcome& o) {
                        return score(o.stored.value(QStringLiteral("HOME_GOAL")),
                                     o.stored.value(QStringLiteral("AWAY_GOAL")),
                                     o.stored.value(QStringLiteral("ROZHODNUTIE")).toString());
                    },
                    [this](const SaveOutcome& o) { NacitajUlozene(o.stored); },
                    {m.date, m.home, m.away, m.homeGoals, m.awayGoals, m.forfeit, decided, m.sets}))
                return;
        }
        // The winner of a decided tie takes its place in the next round at once.
        if (const QStringList moved = Knockout1->save(); !moved.isEmpty())
            MessageBox::options(this, moved.join(QLatin1Char('\n')), {MessageBox::kOkText}, 0,
                                QStringLiteral("Postup"));
        noticeSaved();
    } catch (const ServerUnreachable& e) {
        // The window stays with what was typed; saving again first asks whether this try
        // committed after all.
        MessageBox::error(this, e.message());
        return;
    } catch (const ServerRefused& e) {
        // The first handler that fits is taken, so the one for std::exception has to stay last. A
        // refusal keeps the window and its values.
        reportRefused(e, Action::Result, ActiveCompetitionId);
        return;
    } catch (const std::exception&) {
        noticeNotSaved();
    }
    // Also after a failure, so that the list shows what the database really holds.
    RecordSaved = true;
    accept();
}

// Reads the sport and the number of sets from the database on each call. Hiding a field does not
// clear it, which is why BitBtn1Click asks playsSets before it uses the set scores.
void TfPriOprZapas::showSport()
{
    const EditorData::CompetitionSport sport = EditorData::competitionSport(dm->Work2, ActiveCompetitionId);
    m_sport = sport.sport;
    m_bestOf = sport.bestOf;
    Label5->setVisible(playsOn(m_sport));
    CB3->setVisible(playsOn(m_sport));
    // Volleyball's result is its sets.
    Label4->setText(playsSets(m_sport) ? QStringLiteral("Sety") : QStringLiteral("Výsledok"));
    Label6->setVisible(playsSets(m_sport));
    EditSety->setVisible(playsSets(m_sport));
}

void TfPriOprZapas::NacitajUlozene(const QVariantMap& stored)
{
    DateTimePicker1->setDate(Query::variantDate(stored.value(QStringLiteral("DATUM"))));
    // A team that is no longer a member finds no entry, as when the window opened.
    CB1->setCurrentIndex(CB1->findData(stored.value(QStringLiteral("HOME")).toLongLong()));
    CB2->setCurrentIndex(CB2->findData(stored.value(QStringLiteral("AWAY")).toLongLong()));
    PB1->setValue(stored.value(QStringLiteral("HOME_GOAL")).toLongLong());
    PB2->setValue(stored.value(QStringLiteral("AWAY_GOAL")).toLongLong());
    CB3->setCurrentIndex(std::max(0, CB3->findData(stored.value(QStringLiteral("ROZHODNUTIE")).toString())));
    EditSety->setText(stored.value(QStringLiteral("SETY")).toString());
    CHB1->setChecked(stored.value(QStringLiteral("KONTUMACIA")).toLongLong() != 0);
    m_shown = shownValues();
    DateTimePicker1->setFocus();
}

// m_heading names the match as it was when the window opened, even if other teams have been chosen
// since. The button is disabled for a new match.
void TfPriOprZapas::btnHistoriaClick()
{
    TfHistoria(QStringLiteral("VYSLEDKY"), CurrentRecordId.toLongLong(), m_heading, this).exec();
}

// RecordSaved is cleared before closing, where BitBtn1Click sets it; Esc ends here too, once the
// user agrees or nothing was changed.
void TfPriOprZapas::BitBtn2Click()
{
    RecordSaved = false;
    reject();
}
