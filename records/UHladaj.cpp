/*
 * Searches the browse list by the column selected in it. Each time the dialog is shown, FormShow
 * takes the column from the grid, chooses a text, number or date field for it and resets that
 * field; btnUlozClick then builds a matcher from the field's value and moves dm->Work1 to the row
 * found. The dialog stays open after a search, so pressing the button again continues with the
 * same value. One event filter on all the controls handles the keys and the focus colours.
 * SearchField and m_input are set together in FormShow and must agree when the search runs.
 */
#include "records/UHladaj.h"

#include "core/util/Clock.h"
#include "records/UBrowse.h"
#include "widgets/Edits.h"
#include "widgets/Images.h"
#include "widgets/Notice.h"
#include "widgets/Shared.h"
#include "widgets/SlotGuard.h"
#include "widgets/Udm.h"
#include "widgets/WindowMakeup.h"

#include <QApplication>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

// Written on each FormShow and read by btnUlozClick; empty when there is no grid to ask.
QString SearchField;
TfHladaj* fHladaj = nullptr;

namespace {

// The size is in pixels, so the text keeps its proportion to the fixed 360 by 100 window. The
// style hint picks a sans-serif substitute where Tahoma is not installed.
QFont tahoma(bool bold)
{
    QFont f(QStringLiteral("Tahoma"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(13);
    f.setBold(bold);
    return f;
}

QPushButton* makeSearchButton(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setFixedSize(90, 32);
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    return b;
}

// The two fields go back to the system's window colour, not to whatever they had: a field
// can receive the focus twice (set, then the window activated) without losing it between.
void paintBase(QWidget* w, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, colour);
    w->setPalette(p);
}

// Qt reports the main Enter key as Key_Return and the one on the numeric keypad as Key_Enter.
bool isEnter(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace

TfHladaj::TfHladaj(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fHladaj"));
    setWindowTitle(QStringLiteral("Vyhľadávanie"));
    setFixedSize(360, 100);
    setBackground(this, QColor(200, 220, 240));

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(tahoma(true));

    adpEdit1 = new TAdpEdit(this);
    adpEdit1->setObjectName(QStringLiteral("adpEdit1"));
    adpEdit1->setFont(tahoma(false));
    adpEdit1->setFixedWidth(208);
    adpEdit1->setMaxLength(40);
    adpEdit1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    PBNumEdit1 = new TNumEdit(this);
    PBNumEdit1->setObjectName(QStringLiteral("PBNumEdit1"));
    PBNumEdit1->setFixedWidth(145);
    // Fifteen digits either way. btnUlozClick turns the value into a double, which holds whole
    // numbers exactly up to about 9,007,000,000,000,000, so no digit is lost within this range.
    PBNumEdit1->setRange(-999999999999999, 999999999999999);
    PBNumEdit1->setThousands(true);

    DTPicker1 = new QDateEdit(this);
    DTPicker1->setObjectName(QStringLiteral("DTPicker1"));
    DTPicker1->setFixedWidth(112);
    // Up and down arrows rather than a calendar drop-down: the drop-down kind does not take
    // the focus colour once it has been painted.
    DTPicker1->setCalendarPopup(false);
    DTPicker1->setDisplayFormat(QLocale::system().dateFormat(QLocale::ShortFormat));

    btnUloz = makeSearchButton(this, "btnUloz", QStringLiteral("&Hľadaj"));
    btnKoniec = makeSearchButton(this, "btnKoniec", QStringLiteral("&Koniec"));
    connectGuarded(btnUloz, &QPushButton::clicked, this, &TfHladaj::btnUlozClick);
    connectGuarded(btnKoniec, &QPushButton::clicked, this, &TfHladaj::btnKoniecClick);

    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    line->addWidget(Label1);
    line->addStretch(1);
    line->addWidget(adpEdit1);
    line->addWidget(PBNumEdit1);
    line->addWidget(DTPicker1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnUloz);
    buttons->addSpacing(12);
    buttons->addWidget(btnKoniec);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 8);
    layout->addLayout(line);
    layout->addStretch(1);
    layout->addLayout(buttons);

    // The chain runs through all three fields although at most one is visible; Tab skips the
    // hidden ones, so the order is right for each kind of input.
    setTabOrder(adpEdit1, PBNumEdit1);
    setTabOrder(PBNumEdit1, DTPicker1);
    setTabOrder(DTPicker1, btnUloz);
    setTabOrder(btnUloz, btnKoniec);
    // The dialog sees the events of these controls before they do, and eventFilter tells them
    // apart by pointer. A new control that needs Esc or a focus colour has to be added here and
    // there.
    for (QWidget* w :
         {static_cast<QWidget*>(adpEdit1), static_cast<QWidget*>(PBNumEdit1),
          static_cast<QWidget*>(DTPicker1), static_cast<QWidget*>(btnUloz), static_cast<QWidget*>(btnKoniec)})
        w->installEventFilter(this);

    // Sets icons on the buttons, so it can run only after they are created.
    FormCreate();
}

void TfHladaj::FormCreate()
{
    btnUloz->setIcon(ImageList1(7));
    btnKoniec->setIcon(ImageList1(1));
    setWindowIcon(ImageList1(7));
}

void TfHladaj::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Running FormShow for them would wipe what the user has typed.
    if (!event->spontaneous()) {
        centreOnDesktop(this);
        guarded([this] { FormShow(); });
    }
}

void TfHladaj::FormShow()
{
    // m_grid is a QPointer and turns null when its window is destroyed, so the global grid then
    // takes over, as it does when none was set.
    TBrowseGrid* grid = m_grid ? m_grid.data() : BrowseGrid;
    Label1->setText(grid ? grid->selectedTitle() : QString());
    SearchField = grid ? grid->selectedField() : QString();
    // The kind of input depends on the list as well as on the field, so the same dialog can show
    // another control the next time it opens.
    m_input = searchInputFor(BrowseMode, SearchField);

    // With SearchInput::None all three fields stay hidden and none gets the focus.
    adpEdit1->setVisible(m_input == SearchInput::Text);
    PBNumEdit1->setVisible(m_input == SearchInput::Number);
    DTPicker1->setVisible(m_input == SearchInput::Date);
    switch (m_input) {
    case SearchInput::Text:
        adpEdit1->clear();
        adpEdit1->setFocus();
        break;
    case SearchInput::Number:
        PBNumEdit1->setMaxLength(15);
        PBNumEdit1->setValue(0);
        PBNumEdit1->setFocus();
        break;
    case SearchInput::Date:
        // The date starts at today as Clock gives it, not at the date of the previous search.
        DTPicker1->setDate(Clock::now().date());
        DTPicker1->setFocus();
        break;
    case SearchInput::None:
        break;
    }
}

void TfHladaj::btnUlozClick()
{
    const QString field = SearchField;
    RowMatcher matches;
    if (m_input == SearchInput::Text)
        matches = textMatcher(dm->Work1, field, adpEdit1->text());
    else if (m_input == SearchInput::Number)
        matches = numberMatcher(dm->Work1, field, double(PBNumEdit1->value()));
    else
        matches = dateMatcher(dm->Work1, field, DTPicker1->date());
    bool found = false;
    {
        // The grid follows the list once, to where the search stops, not row by row.
        const QSignalBlocker quiet(&dm->Work1);
        // While the blocker lives, no signal of Work1 reaches anyone, so the grid does not follow
        // the steps in between.
        found = searchStep(dm->Work1, matches);
    }
    // Sent by hand for the move that was kept quiet, and outside the block above, because the
    // blocker would swallow it too. It is sent even when nothing was found, so that the grid
    // agrees with wherever the query now stands.
    Q_EMIT dm->Work1.currentRowChanged(dm->Work1.recNo());
    // Without DlgError the failed search ends with no message.
    if (!found && DlgError) {
        DlgError->setMessage(QStringLiteral("Nenašiel som !"));
        DlgError->execute();
    }
}

void TfHladaj::btnKoniecClick()
{
    reject();
}

// In the key handlers, true means the key is used up and the control never sees it; false lets the
// control handle it as usual.
bool TfHladaj::adpEdit1KeyDown(QKeyEvent* key)
{
    if (key->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return false; // Enter and Shift+Enter: the field moves the focus itself
}

bool TfHladaj::PBNumEdit1KeyDown(QKeyEvent* key)
{
    if (key->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    // Enter is used up here. Passed on, it could reach QDialog, which answers it by pressing the
    // default button, and the search would start instead of the focus moving.
    if (isEnter(key)) {
        moveFocus(PBNumEdit1, true);
        return true;
    }
    return false;
}

bool TfHladaj::DTPicker1KeyDown(QKeyEvent* key)
{
    if (key->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    if (isEnter(key)) {
        moveFocus(DTPicker1, true);
        return true;
    }
    return false;
}

bool TfHladaj::btnUlozKeyDown(QKeyEvent* key)
{
    if (key->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return false; // Enter and Space press the button
}

void TfHladaj::PBNumEdit1Enter()
{
    paintBase(PBNumEdit1, kFocusColour);
}

void TfHladaj::PBNumEdit1Exit()
{
    // The colour is read from the application each time, so a change of the system palette is
    // followed.
    paintBase(PBNumEdit1, QApplication::palette().color(QPalette::Base));
}

void TfHladaj::DTPicker1Enter()
{
    paintBase(DTPicker1, kFocusColour);
}

void TfHladaj::DTPicker1Exit()
{
    paintBase(DTPicker1, QApplication::palette().color(QPalette::Base));
}

bool TfHladaj::eventFilter(QObject* watched, QEvent* event)
{
    // For the controls with a key handler, its answer is final and the base class is not asked.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == adpEdit1)
            return adpEdit1KeyDown(key);
        if (watched == PBNumEdit1)
            return PBNumEdit1KeyDown(key);
        if (watched == DTPicker1)
            return DTPicker1KeyDown(key);
        if (watched == btnUloz)
            return btnUlozKeyDown(key);
        // Esc on "Koniec" is left alone, as on any control without a key handler of its own.
        if (watched == btnKoniec && key->key() == Qt::Key_Escape)
            return true;
    } else if (event->type() == QEvent::FocusIn) {
        // Focus events are only observed: after the colour is set they go on to the base class, so
        // the field still gets its focus change, cursor included.
        if (watched == PBNumEdit1)
            PBNumEdit1Enter();
        else if (watched == DTPicker1)
            DTPicker1Enter();
    } else if (event->type() == QEvent::FocusOut) {
        if (watched == PBNumEdit1)
            PBNumEdit1Exit();
        else if (watched == DTPicker1)
            DTPicker1Exit();
    }
    return QDialog::eventFilter(watched, event);
}
