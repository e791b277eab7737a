/*
 * Adds or changes a competition: its name, number of teams, sport, points for each outcome, rule
 * for teams level on points, and the teams themselves. The loaded state lives in Rule,
 * m_loadedSport and m_loadedScoring, and the show methods copy it into the widgets. Choosing
 * another sport or number of sets refills the points but leaves the loaded values alone, so going
 * back restores them. Saving reads the widgets again, checks them in turn, and then inserts or
 * updates the competition together with its teams. Most reads share dm->Work2, so each result is
 * taken over before the next query starts.
 */
#include "records/UPriOprSutaz.h"

#include "core/records/EditorData.h"
#include "core/records/Rights.h"
#include "core/store/LeagueStore.h"
#include "core/store/ServerStore.h"
#include "core/table/Standings.h"
#include "core/util/Plural.h"
#include "records/EditorFields.h"
#include "records/EditorMakeup.h"
#include "records/EditorWindow.h"
#include "records/ListBoxOnChangeU.h"
#include "records/UHistoria.h"
#include "records/UPoradie.h"
#include "widgets/Images.h"
#include "widgets/MessageBox.h"
#include "widgets/Shared.h"
#include "widgets/SlotGuard.h"
#include "widgets/Udm.h"
#include "widgets/WindowMakeup.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TfPriOprSutaz* fPriOprSutaz = nullptr;

namespace {

// Moves the chosen entry of one list before the chosen entry of the other (or to its end).
void moveChosen(TListBox* from, TListBox* to)
{
    // With nothing chosen in the source list there is nothing to move; both the buttons' handlers
    // rely on this check.
    if (from->count() == 0 || from->ItemIndex() < 0)
        return;
    const int at = to->ItemIndex();
    // The entry is copied before it is deleted, since its text and object are read from the chosen
    // row. With row 2 chosen in the target it goes in at 2 and pushes the old row 2 down; with
    // none chosen it goes to the end.
    to->insertEntry(at < 0 ? to->count() : at, from->ActiveString(), from->ActiveObject());
    from->deleteEntry(from->ItemIndex());
}

// Appends only, so a caller that refills a list has to clear it first. The team's id travels as
// the entry's object, and btnUlozClick reads it back from there.
void fill(TListBox* list, const QList<EditorData::Team>& teams)
{
    for (const EditorData::Team& t : teams)
        list->addEntry(t.name, t.id);
}

// The outcomes a sport may have points for, as "Body za" continues, with a mnemonic each, in the
// order Tab goes through them: wins, a draw, losses.
struct PointField
{
    const char* key;
    const char* label;
    bool loss = false; // on the line of the losses, where wins and losses take a line each
};
// The constructor makes one label and one field for each row, in this order, and showPoints uses
// the same index for the row and its widgets. A key that pointKeys can return needs a row here,
// because btnUlozClick uses the field found for it directly. Each label ends in a colon, which the
// error message cuts off.
constexpr PointField kPointFields[] = {
    {"vyhra", "&výhru:"},
    {"remiza", "r&emízu:"},
    {"vyhra-pp", "výhru po pre&dĺžení:"},
    {"vyhra-sn", "výhru po &nájazdoch:"},
    {"prehra", "p&rehru:", true},
    {"prehra-pp", "prehru p&o predĺžení:", true},
    {"prehra-sn", "prehru po ná&jazdoch:", true},
    {"3:0", "výhru 3:0:"},
    {"3:1", "výhru 3:1:"},
    {"3:2", "výhru 3:2:"},
    {"2:0", "výhru 2:0:"},
    {"2:1", "výhru 2:1:"},
    {"2:3", "prehru 2:3:", true},
    {"1:3", "prehru 1:3:", true},
    {"0:3", "prehru 0:3:", true},
    {"1:2", "prehru 1:2:", true},
    {"0:2", "prehru 0:2:", true},
};
constexpr int kMaxPoints = 1000;

// The points of a sport for a competition without its own.
Scoring defaultsOf(Sport sport)
{
    // Runs on dm->Work2, so a result still being read from that query would be lost.
    return LeagueStore(dm->Work2, ProgramFolder).sportDefaults(sport);
}

// Looks the value up in the text form of the points, a comma-separated list of key=value. From
// "vyhra=3,remiza=1" the key "remiza" gives 1. Keys such as "3:0" hold a colon but no equals sign,
// so the split stays clear. A key that isn't listed gives 0.
int pointOf(const Scoring& s, const QString& key)
{
    const QStringList parts = pointsText(s).split(QLatin1Char(','));
    for (const QString& part : parts)
        if (part.section(QLatin1Char('='), 0, 0) == key)
            return part.section(QLatin1Char('='), 1).toInt();
    return 0;
}

QLabel* greenLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    setBold(label);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, QColor(0, 128, 0));
    label->setPalette(p);
    return label;
}

} // namespace

TfPriOprSutaz::TfPriOprSutaz(QWidget* parent) : TEditorWindow(parent)
{
    setObjectName(QStringLiteral("fPriOprSutaz"));
    makeFixedWindow(this);
    setBackground(this, kEditorBackground);

    Bevel1 = new QFrame(this);
    Bevel1->setFrameShape(QFrame::Box);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Label4 = new QLabel(QStringLiteral("Názov súťaže:"), Bevel1);
    setBold(Label4);
    adpEdit1 = new TAdpEdit(Bevel1);
    adpEdit1->setMaxLength(50);
    adpEdit1->setValidator(new TNameValidator(adpEdit1));
    Label4->setBuddy(adpEdit1);
    Label1 = new QLabel(QStringLiteral("Počet mužstiev:"), Bevel1);
    setBold(Label1);
    JvSpinEdit1 = new TSpinEdit(Bevel1);
    // The lower limit of 1 means that a save with no team chosen fails the count check.
    JvSpinEdit1->setRange(1, 99);
    JvSpinEdit1->setValue(12);
    JvSpinEdit1->setMinimumWidth(70);
    Label1->setBuddy(JvSpinEdit1);
    Label5 = new QLabel(QStringLiteral("Poradie pri rovnosti bodov:"), Bevel1);
    setBold(Label5);
    CB1 = new QComboBox(Bevel1);
    // Only a first filling, so that the list isn't empty; showSport fills it again for the
    // competition's own sport.
    showPresets(Sport::Futbal);
    Label5->setBuddy(CB1);
    Label6 = new QLabel(Bevel1);
    Label6->setTextFormat(Qt::PlainText);
    Label6->setWordWrap(true);
    LabelSport = new QLabel(QStringLiteral("Š&port:"), Bevel1);
    setBold(LabelSport);
    CBSport = new QComboBox(Bevel1);
    LabelSport->setBuddy(CBSport);
    LabelSety = new QLabel(QStringLiteral("Zápas &na:"), Bevel1);
    setBold(LabelSety);
    CBSety = new QComboBox(Bevel1);
    // The item data is the largest number of sets, not the number to win: three winning sets are
    // stored as 5, two as 3. showPoints finds the item by this number and chosenBestOf reads it.
    CBSety->addItem(QStringLiteral("3 víťazné sety (najviac 5)"), 5);
    CBSety->addItem(QStringLiteral("2 víťazné sety (najviac 3)"), 3);
    LabelSety->setBuddy(CBSety);
    LabelBody = new QLabel(QStringLiteral("Body za"), Bevel1);
    setBold(LabelBody);
    LabelBody->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Fields for all sports are made once here, and showPoints later shows those the sport needs.
    // PointLabels and PointEdits grow together, so one index finds a label and its field in both.
    for (const PointField& f : kPointFields) {
        auto* label = new QLabel(QString::fromUtf8(f.label), Bevel1);
        auto* edit = new QLineEdit(Bevel1);
        // Five characters still allow 99999, so the limit of kMaxPoints is checked when saving.
        edit->setMaxLength(5);
        edit->setFixedWidth(50);
        label->setBuddy(edit);
        const QString key = QLatin1String(f.key);
        label->setObjectName(QStringLiteral("LabelBody_") + key);
        edit->setObjectName(QStringLiteral("EditBody_") + key);
        PointLabels.append({key, label});
        PointEdits.append({key, edit});
    }
    // As high as a field, so that "Body za" stands on the line of the first points.
    LabelBody->setMinimumHeight(PointEdits.first().second->sizeHint().height());
    Label2 = greenLabel(QStringLiteral("Vybrané mužstvá"), Bevel1);
    Label3 = greenLabel(QStringLiteral("Všetky mužstvá"), Bevel1);
    LB1 = new TListBox(Bevel1);
    LB2 = new TListBox(Bevel1);
    for (TListBox* list : {LB1, LB2})
        list->setMinimumSize(220, 260);
    BitBtn1 = new QPushButton(QStringLiteral("<"), Bevel1);
    BitBtn2 = new QPushButton(QStringLiteral(">"), Bevel1);
    for (QPushButton* b : {BitBtn1, BitBtn2}) {
        setBold(b);
        b->setFixedSize(33, 33);
    }

    // Four columns: the chosen teams take the first two, the move buttons the third and the
    // remaining teams the fourth. The lines above put their label in the first column and their
    // fields across the other three.
    auto* grid = new QGridLayout(Bevel1);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->addWidget(Label4, 0, 0);
    grid->addWidget(adpEdit1, 0, 1, 1, 3);
    grid->addWidget(Label1, 1, 0);
    grid->addWidget(JvSpinEdit1, 1, 1, Qt::AlignLeft);
    grid->addWidget(LabelSport, 2, 0);
    auto* sportLine = new QHBoxLayout;
    sportLine->setContentsMargins(0, 0, 0, 0);
    sportLine->addWidget(CBSport);
    sportLine->addSpacing(16);
    sportLine->addWidget(LabelSety);
    sportLine->addWidget(CBSety);
    sportLine->addStretch(1);
    grid->addLayout(sportLine, 2, 1, 1, 3);
    grid->addWidget(LabelBody, 3, 0, Qt::AlignTop);
    // Kept as a member and left empty here, because showPoints takes the point fields out and lays
    // them out anew for each sport.
    m_points = new QGridLayout;
    m_points->setContentsMargins(0, 0, 0, 0);
    // The points stay together on the left; what width is left over goes past the last of them.
    m_points->setColumnStretch(6, 1);
    grid->addLayout(m_points, 3, 1, 1, 3, Qt::AlignLeft);
    grid->addWidget(Label5, 4, 0);
    grid->addWidget(CB1, 4, 1, 1, 3, Qt::AlignLeft);
    grid->addWidget(Label6, 5, 1, 1, 3);
    grid->addWidget(Label2, 6, 0, 1, 2);
    grid->addWidget(Label3, 6, 3);
    grid->addWidget(LB1, 7, 0, 1, 2);
    auto* moves = new QVBoxLayout;
    moves->addStretch(1);
    moves->addWidget(BitBtn1);
    moves->addWidget(BitBtn2);
    moves->addStretch(1);
    grid->addLayout(moves, 7, 2);
    grid->addWidget(LB2, 7, 3);

    std::tie(btnUloz, btnKoniec) = layOutSaveAndClose(this, Bevel1);
    btnHistoria = addHistoryButton(this, btnUloz);

    const QList<std::pair<QWidget*, const char*>> names = {
        {Bevel1, "Bevel1"},
        {Label4, "Label4"},
        {adpEdit1, "adpEdit1"},
        {Label1, "Label1"},
        {JvSpinEdit1, "JvSpinEdit1"},
        {Label5, "Label5"},
        {CB1, "CB1"},
        {Label6, "Label6"},
        {Label2, "Label2"},
        {Label3, "Label3"},
        {LB1, "LB1"},
        {BitBtn1, "BitBtn1"},
        {BitBtn2, "BitBtn2"},
        {LB2, "LB2"},
        {LabelSport, "LabelSport"},
        {CBSport, "CBSport"},
        {LabelBody, "LabelBody"},
        {LabelSety, "LabelSety"},
        {CBSety, "CBSety"},
    };
    for (const auto& [w, name] : names)
        w->setObjectName(QLatin1String(name));

    // Enter in the count field goes on to the chosen teams, so the sport, its points and the rule
    // come after the lists.
    QList<QWidget*> tabOrder = {adpEdit1, JvSpinEdit1, LB1, BitBtn1, BitBtn2, LB2, CBSport, CBSety};
    for (const auto& [key, edit] : std::as_const(PointEdits))
        tabOrder.append(edit);
    tabOrder << CB1 << btnUloz << btnKoniec << btnHistoria;
    // Starts at 1 because each step links a widget to the one before it. Point fields hidden for
    // the current sport stay in the chain, and Tab passes over them.
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder.at(i - 1), tabOrder.at(i));

    connectGuarded(BitBtn1, &QPushButton::clicked, this, &TfPriOprSutaz::BitBtn1Click);
    connectGuarded(BitBtn2, &QPushButton::clicked, this, &TfPriOprSutaz::BitBtn2Click);
    connectGuarded(JvSpinEdit1, &TSpinEdit::entered, this, &TfPriOprSutaz::JvSpinEdit1Enter);
    connectGuarded(JvSpinEdit1, &TSpinEdit::exited, this, &TfPriOprSutaz::JvSpinEdit1Exit);
    connectGuarded(JvSpinEdit1, &TSpinEdit::keyDown, this, &TfPriOprSutaz::JvSpinEdit1KeyDown);
    connectGuarded(btnUloz, &QPushButton::clicked, this, &TfPriOprSutaz::btnUlozClick);
    connectGuarded(btnKoniec, &QPushButton::clicked, this, &TfPriOprSutaz::btnKoniecClick);
    // activated comes only from the user's choice and also when the same entry is chosen again.
    // Refilling the lists in code therefore runs no handler, and choosing "Vlastné…" a second time
    // opens the dialog again.
    connectGuarded(CB1, &QComboBox::activated, this, &TfPriOprSutaz::CB1Change);
    connectGuarded(CBSport, &QComboBox::activated, this, &TfPriOprSutaz::CBSportChange);
    connectGuarded(CBSety, &QComboBox::activated, this, &TfPriOprSutaz::CBSetyChange);
    connectGuarded(btnHistoria, &QPushButton::clicked, this, &TfPriOprSutaz::btnHistoriaClick);
    makeButtonsPlain(this);
    FormCreate();
}

TfPriOprSutaz::~TfPriOprSutaz()
{
    // Hiding the window on destruction takes the focus from the count field; this part of
    // the window is gone by then.
    JvSpinEdit1->disconnect(this);
}

// Runs at the end of the constructor, when the buttons and both lists exist.
void TfPriOprSutaz::FormCreate()
{
    btnUloz->setIcon(ImageList1(2));
    btnKoniec->setIcon(ImageList1(1));
    LB2->setDragDropListBox(LB1);
    LB2->setAllowInternalDrag(true);
}

void TfPriOprSutaz::FormShow()
{
    LB1->clear();
    LB2->clear();
    if (IsNewRecord) {
        setWindowTitle(QStringLiteral("Pridanie súťaže"));
        adpEdit1->clear();
        JvSpinEdit1->setValue(12);
        LoadedName.clear();
        Rule = TieRule{};
        // The loaded values are set for a new competition too: startingPoints compares the chosen
        // sport with them, and going back to football brings these points back.
        m_loadedSport = Sport::Futbal;
        m_loadedScoring = defaultsOf(Sport::Futbal);
        fill(LB2, EditorData::allTeams(dm->Work2));
    } else {
        setWindowTitle(QStringLiteral("Oprava súťaže"));
        loadVersion(RecordKey::competition(CurrentRecordId.toLongLong()));
        // Name and count come from the row dm->Work1 stands on, so the caller has to place it on
        // the competition first. They are packed under the same keys that a save's stored values
        // use, so that one method serves both.
        NacitajUlozene({{QStringLiteral("NAZOV"), dm->Work1.asString(QStringLiteral("NAZOV"))},
                        {QStringLiteral("POCET"), dm->Work1.asInteger(QStringLiteral("POCET"))}});
    }
    btnHistoria->setEnabled(!IsNewRecord);
    // showSport refills CB1 and drops its selection, so showRule has to come after it.
    showSport();
    showPoints(m_loadedScoring);
    showRule();
    adpEdit1->setFocus();
}

// Puts the whole window back to what is stored, dropping anything typed. FormShow calls it on
// opening and btnUlozClick hands it to saveChecked. The map supplies only NAZOV and POCET; the
// rule, sport, points and teams are read from the database by CurrentRecordId, which has to be set
// by then.
void TfPriOprSutaz::NacitajUlozene(const QVariantMap& stored)
{
    const qint64 id = CurrentRecordId.toLongLong();
    adpEdit1->setText(stored.value(QStringLiteral("NAZOV")).toString());
    JvSpinEdit1->setValue(int(stored.value(QStringLiteral("POCET")).toLongLong()));
    LoadedName = adpEdit1->text();
    Rule = loadTieRule(dm->Work2, int(id));
    LeagueStore store(dm->Work2, ProgramFolder);
    m_loadedSport = store.sport(Scope{int(id)});
    m_loadedScoring = store.scoring(Scope{int(id)});
    // Needs m_loadedSport, which is why the store is read first.
    showSport();
    showPoints(m_loadedScoring);
    LB1->clear();
    LB2->clear();
    // The flag splits the teams: true gives those in the competition for the left list, false the
    // others for the right one.
    fill(LB1, EditorData::competitionTeams(dm->Work2, id, true));
    fill(LB2, EditorData::competitionTeams(dm->Work2, id, false));
    showRule();
    adpEdit1->setFocus();
}

void TfPriOprSutaz::showRule()
{
    // A rule the list doesn't offer, say after a change of sport, gives -1 and leaves the box
    // blank. Rule itself is unchanged, and Label6 still describes what will be saved.
    CB1->setCurrentIndex(CB1->findData(Rule.key));
    Label6->setText(QStringLiteral("Počas súťaže: %1\nPo skončení súťaže: %2")
                        .arg(tieListDescription(Rule.running), tieListDescription(Rule.finished)));
}

// A linear search is enough for this short list. An unknown key gives null.
QLineEdit* TfPriOprSutaz::pointEdit(const QString& key) const
{
    for (const auto& [k, edit] : PointEdits)
        if (k == key)
            return edit;
    return nullptr;
}

void TfPriOprSutaz::showPoints(const Scoring& scoring)
{
    // Wins on one line and losses on the next where a sport plays on, so that each result after
    // overtime or a shootout stands below its counterpart; the others' few on one line.
    const QStringList keys = pointKeys(scoring.sport, scoring.bestOf);
    const bool twoLines = playsOn(scoring.sport) || playsSets(scoring.sport);
    LabelSety->setVisible(playsSets(scoring.sport));
    CBSety->setVisible(playsSets(scoring.sport));
    CBSety->setCurrentIndex(CBSety->findData(scoring.bestOf));
    // Counts the outcomes already placed on each line. Each takes two grid columns, so the third
    // one on a line has its label in column 4 and its field in column 5.
    int column[2] = {0, 0};
    for (qsizetype i = 0; i < PointEdits.size(); ++i) {
        QLabel* label = PointLabels.at(i).second;
        QLineEdit* edit = PointEdits.at(i).second;
        const QString& key = PointEdits.at(i).first;
        // Taken out of the layout first, even when it is shown again, because its line and column
        // may differ for the new sport. A hidden field keeps its old text, which does no harm as
        // saving reads only the keys of the chosen sport.
        m_points->removeWidget(label);
        m_points->removeWidget(edit);
        const bool shown = keys.contains(key);
        label->setVisible(shown);
        edit->setVisible(shown);
        if (!shown)
            continue;
        const int row = twoLines && kPointFields[i].loss ? 1 : 0;
        m_points->addWidget(label, row, 2 * column[row]);
        m_points->addWidget(edit, row, 2 * column[row] + 1);
        ++column[row];
        edit->setText(QString::number(pointOf(scoring, key)));
    }
}

void TfPriOprSutaz::showPresets(Sport sport)
{
    // Filled anew without a word to CB1Change, which answers the user's choice only; the rule
    // chosen stays chosen (showRule).
    CB1->clear();
    for (const TiePreset& p : tiePresetsFor(sport))
        CB1->addItem(p.name, p.key);
    CB1->addItem(QStringLiteral("Vlastné…"), kCustomTieRule);
}

void TfPriOprSutaz::showSport()
{
    // A save never turns a competition into football unasked.
    CBSport->clear();
    for (Sport sport : allSports())
        CBSport->addItem(sportName(sport), sportKey(sport));
    CBSport->setCurrentIndex(CBSport->findData(sportKey(m_loadedSport)));
    showPresets(m_loadedSport);
}

Sport TfPriOprSutaz::chosenSport() const
{
    return sportFromKey(CBSport->currentData().toString()).value_or(Sport::Futbal);
}

// Anything but 3, including no selection at all, counts as 5.
int TfPriOprSutaz::chosenBestOf() const
{
    return CBSety->currentData().toInt() == 3 ? 3 : 5;
}

Scoring TfPriOprSutaz::startingPoints(Sport sport, int bestOf) const
{
    // A new sport or number of sets starts from its own points; the loaded ones bring back the
    // competition's.
    if (sport == m_loadedSport && bestOf == m_loadedScoring.bestOf)
        return m_loadedScoring;
    Scoring s = defaultsOf(sport);
    s.bestOf = bestOf;
    return s;
}

void TfPriOprSutaz::CBSportChange()
{
    const Sport sport = chosenSport();
    // Coming back to the loaded sport also restores its number of sets; without that the
    // comparison in startingPoints could fail and the defaults would appear. Another sport begins
    // at 5.
    showPoints(startingPoints(sport, sport == m_loadedSport ? m_loadedScoring.bestOf : 5));
    showPresets(sport);
    showRule();
}

void TfPriOprSutaz::CBSetyChange()
{
    showPoints(startingPoints(chosenSport(), chosenBestOf()));
}

void TfPriOprSutaz::CB1Change()
{
    const QString key = CB1->currentData().toString();
    // The entry for the user's own rule carries a key without a preset, which leads to the dialog.
    if (const auto preset = tiePreset(key)) {
        Rule = *preset;
    } else {
        // "Vlastné…" starts from the rule chosen so far; Zrušiť keeps it.
        TfPoradie dialog(this);
        dialog.setRule(Rule);
        if (dialog.exec() == QDialog::Accepted)
            Rule = dialog.rule();
    }
    // Also needed after Zrušiť: the click has already moved the box to "Vlastné…", and this sets
    // it back to the rule still in force.
    showRule();
}

void TfPriOprSutaz::BitBtn1Click()
{
    moveChosen(LB2, LB1);
}

void TfPriOprSutaz::BitBtn2Click()
{
    moveChosen(LB1, LB2);
}

void TfPriOprSutaz::JvSpinEdit1Enter()
{
    setFocusColour(JvSpinEdit1, true);
}

void TfPriOprSutaz::JvSpinEdit1Exit()
{
    setFocusColour(JvSpinEdit1, false);
}

void TfPriOprSutaz::JvSpinEdit1KeyDown(QKeyEvent* e)
{
    // Qt reports the main Enter key and the one on the number pad as two different keys.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        moveFocus(JvSpinEdit1, true);
}

void TfPriOprSutaz::btnUlozClick()
{
    // A name loaded from a file written elsewhere may hold them; it is saved without.
    const QString name = EditorData::withoutControlCharacters(adpEdit1->text());
    if (name.isEmpty()) {
        MessageBox::error(this, QStringLiteral("Nezadali ste názov !"));
        adpEdit1->setFocus();
        return;
    }
    const int count = JvSpinEdit1->value();
    // The count is typed separately and has to match the list exactly: with 12 entered and 11
    // teams chosen, the save stops here.
    if (count != LB1->count()) {
        MessageBox::error(this, QStringLiteral("Nevybrali ste presne %1 mužstiev !").arg(count));
        JvSpinEdit1->setFocus();
        return;
    }
    const Sport sport = chosenSport();
    // CBSety is hidden for sports without sets and may hold an old choice, so a fixed 5 is used
    // for them.
    const int bestOf = playsSets(sport) ? chosenBestOf() : 5;
    Scoring defaults = defaultsOf(sport);
    // Set on the defaults before they are copied, so that the two texts compared below differ only
    // through the points typed.
    defaults.bestOf = bestOf;
    Scoring scoring = defaults;
    QStringList given;
    for (const QString& key : pointKeys(sport, bestOf)) {
        QLineEdit* edit = pointEdit(key);
        bool ok = false;
        const int value = edit->text().trimmed().toInt(&ok);
        // An empty field or one with letters fails in toInt, while spaces around the number are
        // trimmed. Both 0 and 1000 are accepted.
        if (!ok || value < 0 || value > kMaxPoints) {
            // The position in PointEdits finds the label. Its mnemonic sign and final colon are
            // removed, so "p&rehru:" appears in the message as "prehru".
            const auto& label = PointLabels.at(PointEdits.indexOf({key, edit})).second;
            MessageBox::error(this, QStringLiteral("Body za %1 musia byť celé číslo od 0 do %2 !")
                                        .arg(label->text().remove(QLatin1Char('&')).chopped(1))
                                        .arg(kMaxPoints));
            edit->setFocus();
            edit->selectAll();
            return;
        }
        given.append(QStringLiteral("%1=%2").arg(key).arg(value));
    }
    // Builds text such as "vyhra=3,remiza=1" and lets applyPoints write it over the copy of the
    // defaults.
    applyPoints(given.join(QLatin1Char(',')), scoring);
    // Points equal to the sport's own are not the competition's: a football competition then
    // follows the settings file as before.
    EditorData::CompetitionSport chosen{
        sport, pointsText(scoring) == pointsText(defaults) ? QVariant() : QVariant(pointsText(scoring)),
        bestOf};
    if (EditorData::countSameName(dm->Work2, EditorData::NameTable::Competitions, name, IsNewRecord,
                                  LoadedName) != 0) {
        MessageBox::error(this, QStringLiteral("Zadaný názov už existuje !\r\nZadajte iný názov !"));
        adpEdit1->setText(LoadedName);
        adpEdit1->setFocus();
        return;
    }
    try {
        QList<qint64> members;
        for (int i = 0; i < LB1->count(); ++i) {
            // An entry without an id is looked up by its name. The ids keep the order of the left
            // list.
            const QVariant id = LB1->entryObject(i);
            members.append(id.isValid() ? id.toLongLong()
                                        : EditorData::teamIdByName(dm->Work2, LB1->entryText(i)));
        }
        // Describes a competition in one line, such as "Liga (12 mužstiev)", with the noun in the
        // form the number asks for. Both values go into a single arg call, so a name that contains
        // %2 is left as it is.
        const auto words = [](const QString& n, qint64 c) {
            return QStringLiteral("%1 (%2)").arg(n, countText(c, QStringLiteral("mužstvo"),
                                                              QStringLiteral("mužstvá"),
                                                              QStringLiteral("mužstiev")));
        };
        // The team ids are part of what was typed, so the members have to be resolved first.
        QVariantList typed{name, count, tieRuleText(Rule), sportKey(sport), chosen.points};
        for (qint64 team : std::as_const(members))
            typed.append(team);
        EditorData::CompetitionSave saved;
        if (IsNewRecord) {
            const InsertOutcome inserted = insertOnce(dm->ADOConnection1, &SaveKey1, typed, [&] {
                return EditorData::saveCompetition(dm->Work2, dm->Work3, true, 0, 0, name, count, members,
                                                   tieRuleText(Rule), &chosen)
                    .id;
            });
            saved.id = inserted.id;
            CurrentRecordId = QString::number(inserted.id);
            // IsNewRecord is cleared only when the earlier try's data differ from what is typed
            // now. If they match, the stored competition is already right and the update below is
            // skipped.
            if (inserted.earlier && inserted.changed) {
                // The try whose answer was lost stored the competition as typed then: what was
                // typed since goes over it, as a change of the user's own new competition.
                IsNewRecord = false;
                SaveKey1.renew();
                editStored(RecordKey::competition(inserted.id), 1);
            }
        }
        // Set beforehand, because CurrentRecordId is written from saved.id after the save. The
        // callback replaces the whole of saved with what saveCompetition returns.
        if (!IsNewRecord)
            saved.id = CurrentRecordId.toLongLong();
        // False leaves the window open with RecordSaved not set. IsNewRecord is false whenever the
        // callback runs, so it saves over the existing competition and passes on the version it is
        // given.
        if (!IsNewRecord && !saveChecked(
                                Action::ChangeCompetition, 0,
                                [&](qint64 version) {
                                    saved = EditorData::saveCompetition(
                                        dm->Work2, dm->Work3, IsNewRecord, CurrentRecordId.toLongLong(),
                                        version, name, count, members, tieRuleText(Rule), &chosen);
                                    return saved.outcome;
                                },
                                words(name, count),
                                [&](const SaveOutcome& o) {
                                    return words(o.stored.value(QStringLiteral("NAZOV")).toString(),
                                                 o.stored.value(QStringLiteral("POCET")).toLongLong());
                                },
                                [this](const SaveOutcome& o) { NacitajUlozene(o.stored); }, typed))
            return;
        CurrentRecordId = QString::number(saved.id);
        noticeSaved();
        RecordSaved = true;
    } catch (const ServerUnreachable& e) {
        // The window stays with what was typed; saving again first asks whether this try
        // committed after all.
        MessageBox::error(this, e.message());
        return;
    } catch (const ServerRefused& e) {
        reportRefused(e, Action::ChangeCompetition, 0);
        return;
    } catch (const EditorData::SportChangeRefused& e) {
        // Nothing was written: the window stays for another sport or for mending the match.
        MessageBox::error(this, e.message());
        CBSport->setFocus();
        return;
    } catch (const std::exception&) {
        // Nothing was written: the list stays as it is.
        noticeNotSaved();
        RecordSaved = false;
    }
    // Reached after a successful save and after the general failure above; RecordSaved tells the
    // caller which it was. The other handlers return and keep the window open.
    accept();
}

void TfPriOprSutaz::btnHistoriaClick()
{
    // Uses the loaded name, not the one being typed, so the title matches the stored competition.
    // The button is disabled while adding, when there is no id to look up.
    TfHistoria(QStringLiteral("SUTAZ"), CurrentRecordId.toLongLong(),
               QStringLiteral("Súťaž %1").arg(LoadedName), this)
        .exec();
}

void TfPriOprSutaz::btnKoniecClick()
{
    // Work2 is shared through dm, so it is left closed and without SQL before the window goes.
    dm->Work2.close();
    dm->Work2.clearSql();
    reject();
}
