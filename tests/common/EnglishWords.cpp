/*
 * Finds leftover English in a Qt interface by cutting texts into words and comparing them with a
 * fixed list. onWindow walks the widget tree and passes texts to check, which adds the place to a
 * hit; menus go through onMenu, which calls itself for submenus, and calendars go back through
 * onWindow. For context menus, fieldsWithContextMenu picks the widgets and inContextMenu opens the
 * menu of one of them and reads it through onMenu. An empty result means that no listed word was
 * met in the texts read.
 */
#include "tests/common/EnglishWords.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabBar>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

namespace {

// The question mark keeps a hit readable for an unnamed widget, as in QLabel(?).
QString describe(const QWidget* w)
{
    const QString name = w->objectName().isEmpty() ? QStringLiteral("?") : w->objectName();
    return QString::fromLatin1(w->metaObject()->className()) + QLatin1Char('(') + name + QLatin1Char(')');
}

void check(QStringList& hits, const QString& where, const QString& text)
{
    // A text gives one hit however many listed words it holds: "Save All" matches twice but is
    // added once.
    if (!EnglishWords::in(text).isEmpty())
        hits << where + QStringLiteral(": ") + text;
}

void checkModel(QStringList& hits, const QAbstractItemView* view, const QString& where)
{
    const QAbstractItemModel* m = view->model();
    if (!m)
        return;
    for (int c = 0; c < m->columnCount(); ++c)
        check(hits, where + QStringLiteral(" header"), m->headerData(c, Qt::Horizontal).toString());
    // The calendar's day names are cells of its grid; a long list is records, not Qt's texts.
    const int rows = std::min(m->rowCount(), 50);
    // The indexes have no parent, so only top-level rows are read, not the children in a tree.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            check(hits, where, m->data(m->index(r, c)).toString());
}

// A closed popup calendar is not visible to its window, so the walk in onWindow would skip it.
// Passed as the root it is exempt from that test, and its own children are judged relative to it.
void checkCalendar(QStringList& hits, QCalendarWidget* calendar, const QString& where)
{
    // The month names are in the month button's menu, the day names in the grid's first row.
    for (const QString& hit : EnglishWords::onWindow(calendar))
        hits << where + QStringLiteral(" calendar ") + hit;
}

} // namespace

// Entries have to be single words, since in() compares one run of letters at a time. A phrase such
// as "Step up" is covered by its parts "Step" and "up".
const QStringList& EnglishWords::words()
{
    static const QStringList list = {
        // standard buttons
        "Yes",
        "No",
        "Cancel",
        "Close",
        "Open",
        "Save",
        "Apply",
        "Help",
        "Reset",
        "Abort",
        "Retry",
        "Ignore",
        "Discard",
        "All",
        // context menus of the fields and text areas
        "Undo",
        "Redo",
        "Cut",
        "Copy",
        "Paste",
        "Delete",
        "Select",
        "Step",
        "up",
        "down",
        "Link",
        "Location",
        // the calendar (August, September, November and December are Slovak month names too)
        "Today",
        "Previous",
        "Next",
        "Month",
        "Year",
        "January",
        "February",
        "March",
        "April",
        "June",
        "July",
        "October",
        "Monday",
        "Tuesday",
        "Wednesday",
        "Thursday",
        "Friday",
        "Saturday",
        "Sunday",
        "Mon",
        "Tue",
        "Wed",
        "Thu",
        "Fri",
        "Sat",
        "Sun",
        // Qt's own dialogs
        "Show",
        "Details",
        "Hide",
        "File",
        "Name",
        "Error",
        "Warning",
        "Question",
        "Information",
    };
    return list;
}

QStringList EnglishWords::in(const QString& text)
{
    QString visible = text.section(QLatin1Char('\t'), 0, 0); // a shortcut's keys are no words
    // The mark has to go before the split: "Can&cel" would otherwise fall into "Can" and "cel" and
    // match nothing.
    visible.remove(QLatin1Char('&'));
    QStringList found;
    // Accented letters belong to the word, so "Upíš" stays whole and its first two letters are not
    // taken for "up". Digits and punctuation end a word.
    static const QRegularExpression word(QStringLiteral("[\\p{L}]+"));
    for (auto it = word.globalMatch(visible); it.hasNext();) {
        const QString w = it.next().captured();
        // Whole words are compared without regard to case. The result keeps the spelling of the
        // text and lists a repeated word again.
        for (const QString& english : words())
            if (w.compare(english, Qt::CaseInsensitive) == 0)
                found << w;
    }
    return found;
}

// The path grows with the depth, so a hit two levels down reads like "where > first > second:
// text". A submenu's title is checked again inside the recursive call, so one English title can
// give two hits. Hidden actions are left out together with their submenus.
QStringList EnglishWords::onMenu(const QMenu* menu, const QString& where)
{
    QStringList hits;
    check(hits, where, menu->title());
    for (const QAction* a : menu->actions()) {
        if (!a->isVisible())
            continue;
        check(hits, where, a->text());
        if (a->menu())
            hits << onMenu(a->menu(), where + QStringLiteral(" > ") + a->text());
    }
    return hits;
}

QStringList EnglishWords::onWindow(QWidget* window)
{
    QStringList hits;
    check(hits, describe(window) + QStringLiteral(" caption"), window->windowTitle());
    QList<QWidget*> all = window->findChildren<QWidget*>();
    // findChildren does not return the window itself, whose own tool tip and text count as well.
    all.prepend(window);
    // The root is exempt from both conditions, so it is read even when it is hidden or is itself a
    // child of something else.
    for (QWidget* w : std::as_const(all)) {
        // Only what is shown (or would be, were the window on screen) and is no window of its own.
        if (w != window && (w->isWindow() || !w->isVisibleTo(window)))
            continue;
        const QString where = describe(w);
        check(hits, where + QStringLiteral(" tip"), w->toolTip());
        // The first matching kind decides which text is read. For an entry field that is only the
        // placeholder, because its content is data and not a text of the interface.
        if (auto* l = qobject_cast<QLabel*>(w))
            check(hits, where, l->text());
        else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            check(hits, where, b->text());
            if (auto* tb = qobject_cast<QToolButton*>(b); tb && tb->menu())
                hits << onMenu(tb->menu(), where);
        } else if (auto* g = qobject_cast<QGroupBox*>(w))
            check(hits, where, g->title());
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            check(hits, where + QStringLiteral(" placeholder"), e->placeholderText());
        else if (auto* c = qobject_cast<QComboBox*>(w)) {
            // All items are read, not just the current one, since the user sees them when the list
            // drops down.
            for (int i = 0; i < c->count(); ++i)
                check(hits, where, c->itemText(i));
        } else if (auto* t = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < t->count(); ++i)
                check(hits, where, t->tabText(i));
        } else if (auto* v = qobject_cast<QAbstractItemView*>(w))
            checkModel(hits, v, where);
        else if (auto* bar = qobject_cast<QMenuBar*>(w)) {
            for (const QAction* a : bar->actions()) {
                check(hits, where, a->text());
                if (a->menu())
                    hits << onMenu(a->menu(), where + QStringLiteral(" > ") + a->text());
            }
        }
        // This stands outside the chain because a date field is a spin box, which no branch above
        // handles. calendarWidget() creates the calendar on demand and gives null when the field
        // shows no date part, hence the last condition.
        if (auto* d = qobject_cast<QDateTimeEdit*>(w); d && d->calendarPopup() && d->calendarWidget())
            checkCalendar(hits, d->calendarWidget(), where);
    }
    return hits;
}

QStringList EnglishWords::inContextMenu(QWidget* field, bool* opened)
{
    QStringList hits;
    bool seen = false;
    // Runs from the timer while a menu blocks in exec(), and once more directly at the end.
    // Closing the menu is what lets exec() return. A menu without actions does not count as seen.
    auto read = [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            seen = seen || !menu->actions().isEmpty();
            hits << onMenu(menu, describe(field) + QStringLiteral(" context menu"));
            menu->close();
        }
    };
    // A field may open its menu with exec(), which waits until the menu closes, or with popup().
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, read);
    poll.start();
    const QPoint at = field->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, at, field->mapToGlobal(at));
    // With exec() this call does not return until the menu is closed, so the timer has to be
    // running beforehand.
    QApplication::sendEvent(field, &event);
    poll.stop();
    // With popup() the event returns at once, before the timer had a chance to fire, and the menu
    // is read here. After exec() the menu is already closed and this finds nothing more.
    read();
    if (opened)
        *opened = seen;
    return hits;
}

QList<QWidget*> EnglishWords::fieldsWithContextMenu(QWidget* window)
{
    QList<QWidget*> fields;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // A disabled field opens no menu for the user either; the window's other states walk it.
        if (!w->isVisibleTo(window) || !w->isEnabled() || w->contextMenuPolicy() == Qt::NoContextMenu)
            continue;
        // Date and time fields come in as spin boxes. The entry field inside a spin box is dropped
        // so that the same menu is not opened twice; the one inside a combo box is dropped as
        // well, and combo boxes themselves are not returned.
        if (qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
            qobject_cast<QTextEdit*>(w))
            fields << w;
        else if (qobject_cast<QLineEdit*>(w) && !qobject_cast<QAbstractSpinBox*>(w->parentWidget()) &&
                 !qobject_cast<QComboBox*>(w->parentWidget()))
            fields << w;
    }
    return fields;
}
