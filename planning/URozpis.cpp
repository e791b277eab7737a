/*
 * Shows the dialog that plans a competition's matches, and handles the case without stages itself.
 * exec refuses a competition that cannot be planned; once the window is shown, showEvent calls
 * FormShow, which sets the defaults and then loads the stages. Pressing the create button gathers
 * the fields into options, prepares the list, asks the user, and writes that same list. When a
 * stage is chosen, the work goes to vytvorFazu instead. m_members, the number of teams the second
 * part's default date is based on, is set by exec and FormShow and again whenever a stage is
 * selected.
 */
#include "planning/URozpis.h"

#include "core/util/Clock.h"
#include "core/util/DateFormats.h"
#include "core/util/Error.h"
#include "widgets/Edits.h"
#include "widgets/MessageBox.h"
#include "widgets/Notice.h"
#include "widgets/Shared.h"
#include "widgets/SlotGuard.h"
#include "widgets/Udm.h"
#include "widgets/WindowMakeup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QShowEvent>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

TfRozpis* fRozpis = nullptr;

namespace {

QLabel* boldLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

// Enter on the check box moves on as in every other field. It must be used up here: passed
// on, it would reach the panel, and the panel's Enter moves from the panel, not from the box.
class TRozpisCheck : public QCheckBox
{
public:
    using QCheckBox::QCheckBox;

protected:
    // Both the main and the keypad Enter count, and Shift turns the direction round. Every other
    // key, Space among them, keeps the normal check box behaviour.
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            moveFocus(this, !(e->modifiers() & Qt::ShiftModifier));
            e->accept();
            return;
        }
        QCheckBox::keyPressEvent(e);
    }
};

} // namespace

TfRozpis::TfRozpis(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fRozpis"));
    setWindowTitle(QStringLiteral("Rozpis zápasov"));
    // CustomizeWindowHint switches off the default title bar hints, so only the ones listed here
    // appear.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setBackground(this, QColor(0, 128, 128));

    Panel1 = new QFrame(this);
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setFrameShadow(QFrame::Raised);
    setBackground(Panel1, QColor(255, 255, 225));
    Label0 = boldLabel(QString(), Panel1);
    Label0->setTextFormat(Qt::PlainText); // a name is shown as typed, never as markup
    Label0->setAlignment(Qt::AlignCenter);
    Label0->setMinimumWidth(320);
    // A long name goes on a second line rather than be cut.
    Label0->setWordWrap(true);
    Label1 = boldLabel(QStringLiteral("Prvé kolo:"), Panel1);
    DateTimePicker1 = new TDatePicker(Panel1);
    Label2 = boldLabel(QStringLiteral("Kolá po dňoch:"), Panel1);
    SpinEdit1 = new QSpinBox(Panel1);
    SpinEdit1->setRange(Fixtures::kMinDays, Fixtures::kMaxDays);
    Label3 = boldLabel(QStringLiteral("Počet kôl každý s každým:"), Panel1);
    SpinEdit2 = new QSpinBox(Panel1);
    // Only 1 or 2 can be entered, so the tests for 2 elsewhere fully decide whether there is a
    // second part.
    SpinEdit2->setRange(1, 2);
    for (QSpinBox* s : {SpinEdit1, SpinEdit2}) {
        s->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        s->setFixedWidth(60);
    }
    Label4 = boldLabel(QStringLiteral("Začiatok odvetnej časti:"), Panel1);
    DateTimePicker2 = new TDatePicker(Panel1);
    for (TDatePicker* d : {DateTimePicker1, DateTimePicker2}) {
        d->setMinimumDate(QDate(2000, 1, 1));
        d->setMaximumDate(QDate(2099, 12, 31));
    }
    CHB1 = new TRozpisCheck(QStringLiteral("Náhodný žreb"), Panel1);
    Label5 = boldLabel(QStringLiteral("Fáza:"), Panel1);
    CB1 = new QComboBox(Panel1);
    CB1->setMinimumWidth(180);
    Label5->setBuddy(CB1);
    Label6 = new QLabel(Panel1);
    Label6->setTextFormat(Qt::PlainText);
    Label6->setWordWrap(true);
    Label1->setBuddy(DateTimePicker1);
    Label2->setBuddy(SpinEdit1);
    Label3->setBuddy(SpinEdit2);
    Label4->setBuddy(DateTimePicker2);

    auto* grid = new QGridLayout(Panel1);
    grid->setContentsMargins(16, 12, 16, 16);
    grid->setVerticalSpacing(8);
    grid->addWidget(Label0, 0, 0, 1, 2);
    // The stage comes first because the other fields depend on it. Rows whose widgets are hidden
    // take no height, so CB1Change can drop rows without rebuilding the grid.
    const QList<std::pair<QLabel*, QWidget*>> rows = {{Label5, CB1},
                                                      {Label1, DateTimePicker1},
                                                      {Label2, SpinEdit1},
                                                      {Label3, SpinEdit2},
                                                      {Label4, DateTimePicker2}};
    int row = 1;
    for (const auto& [label, field] : rows) {
        grid->addWidget(label, row, 0, Qt::AlignRight);
        grid->addWidget(field, row, 1, Qt::AlignLeft);
        ++row;
    }
    grid->addWidget(CHB1, row, 1);
    grid->addWidget(Label6, row + 1, 0, 1, 2);

    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton), QStringLiteral("Vytvoriť"),
                              this);
    BitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("Späť"), this);
    BitBtn3 = new QPushButton(style()->standardIcon(QStyle::SP_BrowserReload), QStringLiteral("Žreb"), this);
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3})
        b->setMinimumSize(105, 33);
    BitBtn1->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn3);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Panel1);
    layout->addLayout(buttons);
    // The window is held at its size hint: it cannot be dragged to another size, but follows the
    // fields that CB1Change shows and hides.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    const QList<std::pair<QWidget*, const char*>> names = {
        {Panel1, "Panel1"},   {Label0, "Label0"},
        {Label1, "Label1"},   {DateTimePicker1, "DateTimePicker1"},
        {Label2, "Label2"},   {SpinEdit1, "SpinEdit1"},
        {Label3, "Label3"},   {SpinEdit2, "SpinEdit2"},
        {Label4, "Label4"},   {DateTimePicker2, "DateTimePicker2"},
        {CHB1, "CHB1"},       {BitBtn1, "BitBtn1"},
        {BitBtn2, "BitBtn2"}, {Label5, "Label5"},
        {CB1, "CB1"},         {Label6, "Label6"},
        {BitBtn3, "BitBtn3"}};
    for (const auto& [w, name] : names)
        w->setObjectName(QLatin1String(name));
    // Without this Tab would follow the order of creation, in which CB1 comes after the check box
    // and BitBtn3 comes last. Each call places the second widget after the first, so the pairs
    // must run from front to back.
    const QList<QWidget*> tabOrder = {CB1,  DateTimePicker1, SpinEdit1, SpinEdit2, DateTimePicker2,
                                      CHB1, BitBtn3,         BitBtn1,   BitBtn2};
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder.at(i - 1), tabOrder.at(i));

    new TEnterAsTab(this);
    connectGuarded(BitBtn1, &QPushButton::clicked, this, &TfRozpis::BitBtn1Click);
    connectGuarded(BitBtn2, &QPushButton::clicked, this, &TfRozpis::BitBtn2Click);
    connectGuarded(DateTimePicker1, &QDateEdit::dateChanged, this, &TfRozpis::ZmenaTerminu);
    connectGuarded(SpinEdit1, &QSpinBox::valueChanged, this, &TfRozpis::ZmenaTerminu);
    connectGuarded(SpinEdit2, &QSpinBox::valueChanged, this, &TfRozpis::SpinEdit2Change);
    connectGuarded(CB1, &QComboBox::currentIndexChanged, this, &TfRozpis::CB1Change);
    connectGuarded(BitBtn3, &QPushButton::clicked, this, &TfRozpis::BitBtn3Click);
}

// Checks before anything is shown and returns Rejected with a message when there is nothing to
// plan. The competition number is tested first, so the store is not asked about a competition that
// is not there. A first stage with id 0 marks a competition without stages.
int TfRozpis::exec()
{
    QString refusal;
    if (ActiveCompetitionId <= 0) {
        refusal = Fixtures::noCompetitionText();
    } else if (StageStore(dm->Work2).stages(ActiveCompetitionId).constFirst().id == 0) {
        // A competition of stages is checked stage by stage, once the window shows them.
        m_members = int(Fixtures::competitionMembers(dm->Work2, ActiveCompetitionId).size());
        // Existing matches are reported ahead of too few members, as only one refusal is shown.
        if (Fixtures::competitionMatchCount(dm->Work2, ActiveCompetitionId) > 0)
            refusal = Fixtures::hasMatchesText();
        else if (m_members < 2)
            refusal = Fixtures::tooFewMembersText();
    }
    if (!refusal.isEmpty()) {
        // The message belongs to the parent, since this window is not visible yet.
        MessageBox::error(parentWidget(), refusal);
        return Rejected;
    }
    return QDialog::exec();
}

void TfRozpis::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Running FormShow for those would throw away what the user has set. The size is
    // settled before centring, because FormShow may have hidden rows.
    if (!e->spontaneous()) {
        guarded([this] { FormShow(); });
        adjustSize();
        centreOnDesktop(this);
    }
}

// Sets every field afresh, so a window object that is shown again does not keep the choices of the
// previous competition.
void TfRozpis::FormShow()
{
    setWindowTitle(QStringLiteral("Rozpis zápasov - ") + ActiveCompetitionName);
    Label0->setText(ActiveCompetitionName);
    m_members = int(Fixtures::competitionMembers(dm->Work2, ActiveCompetitionId).size());
    // Each setter below would otherwise run ZmenaTerminu while the other fields still hold old
    // values. The signals stay blocked to the end of the method, so the two handlers are called by
    // hand once everything is set.
    const QSignalBlocker first(DateTimePicker1);
    const QSignalBlocker days(SpinEdit1);
    const QSignalBlocker legs(SpinEdit2);
    DateTimePicker1->setDate(Fixtures::nextSaturday(Clock::now().date()));
    SpinEdit1->setValue(7);
    SpinEdit2->setValue(2);
    CHB1->setChecked(true);
    ZmenaTerminu();
    SpinEdit2Change(SpinEdit2->value());
    // Must come before nacitajFazy, which moves the focus to the stage list when there are stages.
    DateTimePicker1->setFocus();
    nacitajFazy();
}

void TfRozpis::ZmenaTerminu()
{
    // m_members can be 0, as for a group stage whose groups have no teams yet, so the date is
    // worked out for at least two.
    DateTimePicker2->setDate(
        Fixtures::defaultSecondStart(DateTimePicker1->date(), SpinEdit1->value(), std::max(m_members, 2)));
}

void TfRozpis::SpinEdit2Change(int legs)
{
    // With a single leg there is no second part, so its date and label are greyed out; the date
    // itself is kept and comes back with the second leg.
    DateTimePicker2->setEnabled(legs == 2);
    Label4->setEnabled(legs == 2);
}

// Take the options once for each plan and pass them on: without a fixed seed every call holds a
// new draw. secondStart is filled in even for one leg, when its field is disabled.
Fixtures::Options TfRozpis::volby() const
{
    Fixtures::Options o;
    o.start = DateTimePicker1->date();
    o.days = SpinEdit1->value();
    o.legs = SpinEdit2->value();
    o.secondStart = DateTimePicker2->date();
    o.draw = CHB1->isChecked();
    o.seed = zreb();
    return o;
}

quint64 TfRozpis::zreb() const
{
    // A seed set through setSeed is returned on every call; otherwise two calls give two different
    // numbers.
    return m_seed ? *m_seed : QRandomGenerator::global()->generate64();
}

// Expects the list in order of play: the last match's round is taken as the number of rounds, and
// the first and last matches give the dates. Twelve matches ending in round 6 read "12 zápasov v 6
// kolách". The first and last elements exist only in a list that is not empty, hence the early
// return.
QString TfRozpis::otazka(const QList<Fixtures::Fixture>& list)
{
    if (list.isEmpty())
        return QString();
    return QStringLiteral("Vytvoriť %1 zápasov v %2 kolách (od %3 do %4) ?")
        .arg(list.size())
        .arg(list.constLast().round)
        .arg(ShortDateText(list.constFirst().date), ShortDateText(list.constLast().date));
}

// Preparing and writing are separate steps, with the question between them. The list the user
// confirmed is the one written; preparing it again could give another draw. Any answer but Yes
// leaves the window open and nothing written.
void TfRozpis::BitBtn1Click()
{
    if (const std::optional<StageRecord> stage = faza()) {
        vytvorFazu(*stage);
        return;
    }
    QList<Fixtures::Fixture> list;
    try {
        list = Fixtures::prepareFixtures(dm->Work2, ActiveCompetitionId, volby());
    } catch (const AppError& e) {
        MessageBox::error(this, e.message());
        // The error does not say which field caused it, so the dates are compared again to put the
        // focus there. If the first part ends on 9 May, a second start on 9 May is too early and
        // 10 May is not. Every other refusal leads to the first date.
        const bool secondTooEarly =
            SpinEdit2->value() == 2 &&
            DateTimePicker2->date() <=
                Fixtures::firstPartEnd(DateTimePicker1->date(), SpinEdit1->value(), m_members);
        (secondTooEarly ? DateTimePicker2 : DateTimePicker1)->setFocus();
        return;
    }
    if (MessageBox::question(this, otazka(list)) != MessageBox::Yes)
        return;
    try {
        Fixtures::writeFixtures(dm->Work2, ActiveCompetitionId, list);
    } catch (const AppError& e) {
        // Nothing was written; the window stays open with what the user chose. A database's
        // own words are not for the user, a refusal is.
        QString text = QStringLiteral("Rozpis sa nepodarilo uložiť, nezapísal sa žiadny zápas.");
        // Refusals are recognised by their exact text, so these comparisons must use the same
        // functions that supply the messages. Anything else is left out and the user sees only the
        // general sentence.
        if (e.message() == Fixtures::hasMatchesText() || e.message() == Fixtures::membersChangedText())
            text += QLatin1Char('\n') + e.message();
        MessageBox::error(this, text);
        return;
    }
    noticeDone(Fixtures::createdText(list));
    accept();
}

void TfRozpis::BitBtn2Click()
{
    reject();
}

void TfRozpis::keyPressEvent(QKeyEvent* e)
{
    // Esc must not throw away what was set, as in the editors.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        // QDialog would answer Esc with reject, so the key is used up here and the base class does
        // not see it. The window can still be closed by its button or title bar.
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}
