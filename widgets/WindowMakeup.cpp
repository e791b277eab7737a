#include "widgets/WindowMakeup.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {
QRect& overriddenArea()
{
    static QRect area;
    return area;
}

// The frame the window manager adds, as far as it is known yet.
QSize frameExtra(const QWidget* window)
{
    return (window->frameGeometry().size() - window->size()).expandedTo(QSize(0, 0));
}

// Room for the frame when fitting: until the window manager has framed the window (also in
// the show event, before it has, when the frame known is none or a thin border), room for a
// title bar and borders is kept, and the framed window still fits.
QSize frameRoom(const QWidget* window)
{
    const QSize extra = frameExtra(window);
    if (window->windowFlags().testFlag(Qt::FramelessWindowHint))
        return extra;
    return extra.expandedTo(QSize(16, 48));
}
} // namespace

void overrideAvailableArea(const QRect& area)
{
    overriddenArea() = area;
}

void fitAndCentre(QWidget* window, const QRect& available)
{
    const QSize room = (available.size() - frameRoom(window)).expandedTo(QSize(1, 1));
    if (window->width() > room.width() || window->height() > room.height()) {
        // A window of fixed size gives up as much as it must; its layout then shares the
        // smaller room, and the buttons stay on the screen.
        window->setMinimumSize(window->minimumSize().boundedTo(room));
        window->resize(window->size().boundedTo(room));
    }
    QRect frame(window->pos(), window->size() + frameExtra(window));
    frame.moveCenter(available.center());
    // Never above or left of the area: that is where the title bar is. Nor so low that the
    // frame still to come pushes the bottom off the screen.
    const QSize framed = window->size() + frameRoom(window);
    frame.moveLeft(qMax(available.left(), qMin(frame.left(), available.right() - framed.width() + 1)));
    frame.moveTop(qMax(available.top(), qMin(frame.top(), available.bottom() - framed.height() + 1)));
    window->move(frame.topLeft());
}

void centreOnDesktop(QWidget* window)
{
    if (!overriddenArea().isEmpty()) {
        fitAndCentre(window, overriddenArea());
        return;
    }
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    fitAndCentre(window, screen->availableGeometry());
}

void setBackground(QWidget* w, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}
