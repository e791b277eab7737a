/*
 * Shows one-line messages in three windows that createNotices makes, one for each kind. A caller's
 * text goes through notice(), which stores it and runs execute(); that sizes the window to the
 * line, centres it, alerts screen readers and starts the timer that hides it. Measuring and
 * painting share one font and the same margins, so they must change together. Keys that reach a
 * notice are sent on to the owner's window.
 */
#include "widgets/Notice.h"

#include "widgets/Fonts.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QStyle>

TNotice* DlgInfo = nullptr;
TNotice* DlgOK = nullptr;
TNotice* DlgError = nullptr;

namespace {
constexpr int kIcon = 32;
constexpr int kMargin = 14;

QFont noticeFont()
{
    return uiFont(QStringLiteral("Microsoft Sans Serif"), 13, true);
}

// A notice is an alert with its line as its name, so a screen reader reads it out as it does
// a message box; a plain widget would reach the reader as a nameless window.
QAccessibleInterface* noticeAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String("TNotice") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::AlertMessage);
    // Null leaves the object to Qt's other accessibility factories.
    return nullptr;
}
} // namespace

TNotice::TNotice(Kind kind, QWidget* owner)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                           Qt::WindowStaysOnTopHint),
      m_kind(kind), m_owner(owner)
{
    switch (kind) {
    case Info:
        m_colour = QColor(166, 202, 240);
        break;
    case Ok:
        m_colour = QColor(0, 255, 0);
        break;
    case Error:
        m_colour = QColor(255, 0, 0);
        break;
    }
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_X11DoNotAcceptFocus);
    setFocusPolicy(Qt::NoFocus);
    setObjectName(kind == Info ? QStringLiteral("DlgInfo")
                  : kind == Ok ? QStringLiteral("DlgOK")
                               : QStringLiteral("DlgError"));
    // The static is initialised once, so the factory is installed a single time although the
    // constructor runs for each notice.
    static const bool accessible = [] {
        QAccessible::installFactory(noticeAccessible);
        return true;
    }();
    Q_UNUSED(accessible);
    m_timer.setSingleShot(true);
    m_timer.setInterval(kDurationMs);
    connect(&m_timer, &QTimer::timeout, this, &QWidget::hide);
}

void TNotice::execute()
{
    const QFontMetrics fm(noticeFont());
    const int w = kMargin * 3 + kIcon + fm.horizontalAdvance(m_message);
    const int h = kIcon + 2 * kMargin;
    resize(w, h);
    QRect area = m_owner && m_owner->isVisible() ? m_owner->frameGeometry()
                                                 : (screen() ? screen()->availableGeometry() : QRect());
    move(area.center() - QPoint(w / 2, h / 2));
    // The name is set before the alert below, so that a screen reader answering it finds the new
    // line.
    setAccessibleName(m_message);
    show();
    raise();
    update();
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
    // Starting a running timer restarts it, so a notice shown again within the two seconds gets
    // its full time.
    m_timer.start();
}

bool TNotice::event(QEvent* event)
{
    QWidget* below = m_owner.isNull() ? nullptr : m_owner->window();
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
        if (below) {
            QWidget* target = below->focusWidget() ? below->focusWidget() : below;
            auto* key = static_cast<QKeyEvent*>(event);
            QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->nativeScanCode(),
                           key->nativeVirtualKey(), key->nativeModifiers(), key->text(), key->isAutoRepeat(),
                           key->count());
            QCoreApplication::sendEvent(target, &copy);
            // For a ShortcutOverride the accepted state tells Qt that the widget below wants the
            // key itself, so it has to go back to the original event.
            event->setAccepted(copy.isAccepted());
            return true;
        }
        break;
    case QEvent::WindowActivate:
        if (below && below->isVisible())
            below->activateWindow();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void TNotice::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QLinearGradient g(0, 0, width(), 0);
    g.setColorAt(0, Qt::white);
    g.setColorAt(1, m_colour);
    p.fillRect(rect(), g);
    p.setPen(QColor(90, 90, 90));
    // A one-pixel pen draws one pixel past the rectangle's right and bottom edge, so the rectangle
    // is shrunk to keep the border inside.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    const QStyle::StandardPixmap icon = m_kind == Info ? QStyle::SP_MessageBoxInformation
                                        : m_kind == Ok ? QStyle::SP_DialogApplyButton
                                                       : QStyle::SP_MessageBoxCritical;
    style()->standardIcon(icon).paint(&p, QRect(kMargin, kMargin, kIcon, kIcon));
    p.setFont(noticeFont());
    p.setPen(Qt::black);
    p.drawText(QRect(kMargin * 2 + kIcon, 0, width() - kMargin * 3 - kIcon, height()),
               Qt::AlignVCenter | Qt::AlignLeft, m_message);
}

void createNotices(QWidget* owner)
{
    // Deleting null does nothing on the first call; after a later one, pointers kept to the old
    // notices are invalid.
    delete DlgInfo;
    delete DlgOK;
    delete DlgError;
    DlgInfo = new TNotice(TNotice::Info, owner);
    DlgOK = new TNotice(TNotice::Ok, owner);
    DlgError = new TNotice(TNotice::Error, owner);
}

namespace {
void notice(TNotice* dlg, const QString& text)
{
    // Without a main window (a tool or a test that made no notices) there is nothing to show.
    if (!dlg)
        return;
    // The text must be in place first, since execute() takes the width from it.
    dlg->setMessage(text);
    dlg->execute();
}
} // namespace

void noticeSaved()
{
    notice(DlgOK, QStringLiteral("Záznam bol uložený"));
}

void noticeDone(const QString& text)
{
    notice(DlgOK, text);
}

void noticeNotSaved()
{
    notice(DlgError, QStringLiteral("Záznam sa nepodarilo uložiť"));
}
