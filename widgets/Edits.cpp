#include "widgets/Edits.h"

#include "widgets/SlovakTexts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTimer>
#include <QValidator>

TEnterAsTab::TEnterAsTab(QWidget* window) : QObject(window)
{
    qApp->installEventFilter(this);
}

bool TEnterAsTab::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    auto* window = qobject_cast<QWidget*>(parent());
    // Buttons take Enter as a press, and the menu bar as the choice of its entry.
    if (!w || !window || w->window() != window || qobject_cast<QAbstractButton*>(w) ||
        qobject_cast<QMenuBar*>(w))
        return false;
    auto* k = static_cast<QKeyEvent*>(event);
    if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter)
        return false;
    moveFocus(w, !(k->modifiers() & Qt::ShiftModifier));
    return true;
}

void moveFocus(QWidget* from, bool forward)
{
    QWidget* w = from;
    do {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (w->window() == from->window() && w->isVisible() && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy()) {
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    } while (w != from);
}

void setFocusColour(QWidget* w, bool focused)
{
    // A window that opens may tell its first field twice that it has the focus: the colour
    // to give back is the one from before the first time.
    const bool coloured = w->property("ligovkaFocused").toBool();
    if (focused == coloured)
        return;
    QPalette p = w->palette();
    if (focused) {
        w->setProperty("ligovkaBase", p.color(QPalette::Base));
        p.setColor(QPalette::Base, kFocusColour);
    } else {
        const QVariant before = w->property("ligovkaBase");
        p.setColor(QPalette::Base,
                   before.isValid() ? before.value<QColor>() : QApplication::palette().color(QPalette::Base));
    }
    w->setProperty("ligovkaFocused", focused);
    w->setPalette(p);
}

TAdpEdit::TAdpEdit(QWidget* parent) : QLineEdit(parent) {}

void TAdpEdit::focusInEvent(QFocusEvent* e)
{
    setFocusColour(this, true);
    QLineEdit::focusInEvent(e);
}

void TAdpEdit::focusOutEvent(QFocusEvent* e)
{
    setFocusColour(this, false);
    QLineEdit::focusOutEvent(e);
}

void TAdpEdit::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        moveFocus(this, !(e->modifiers() & Qt::ShiftModifier));
        return;
    }
    QLineEdit::keyPressEvent(e);
}

namespace {

// Digits with blanks anywhere between them, an optional leading minus sign, and at most
// `length` characters that are not blanks.
class TNumValidator : public QValidator
{
public:
    TNumValidator(bool sign, int length, QObject* parent) : QValidator(parent), m_sign(sign), m_length(length)
    {
    }

    State validate(QString& input, int&) const override
    {
        int counted = 0;
        for (qsizetype i = 0; i < input.size(); ++i) {
            const QChar c = input.at(i);
            if (c.isSpace())
                continue;
            if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) &&
                !(m_sign && c == QLatin1Char('-') && counted == 0))
                return Invalid;
            ++counted;
        }
        return counted <= m_length ? Acceptable : Invalid;
    }

private:
    bool m_sign;
    int m_length;
};

} // namespace

TNumEdit::TNumEdit(QWidget* parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setRange(0, 999);
    setMaxLength(3);
    setText(QStringLiteral("0"));
}

void TNumEdit::setRange(qint64 minimum, qint64 maximum)
{
    m_min = minimum;
    m_max = maximum;
    updateValidator();
}

void TNumEdit::setAcceptSign(bool on)
{
    m_sign = on;
    updateValidator();
}

void TNumEdit::setMaxLength(int length)
{
    m_maxLength = length;
    // Room for a blank after every digit; the validator keeps the real limit.
    QLineEdit::setMaxLength(2 * length);
    updateValidator();
}

void TNumEdit::updateValidator()
{
    delete validator();
    setValidator(new TNumValidator(m_sign || m_min < 0, m_maxLength, this));
}

void TNumEdit::setThousands(bool on)
{
    m_thousands = on;
    setValue(value());
}

qint64 TNumEdit::value() const
{
    QString t = text();
    t.remove(QRegularExpression(QStringLiteral("[\\s\\x{00A0}]")));
    if (t.isEmpty() || t == QLatin1String("-"))
        return 0;
    return t.toLongLong();
}

void TNumEdit::setValue(qint64 v)
{
    v = std::clamp(v, m_min, m_max); // the field never shows what it would not accept
    QString text = QString::number(v);
    if (m_thousands) {
        // The program's thousands separator is a blank, whatever the locale's.
        const int firstDigit = v < 0 ? 1 : 0;
        for (qsizetype i = text.size() - 3; i > firstDigit; i -= 3)
            text.insert(i, QLatin1Char(' '));
    }
    setText(text);
}

bool TNumEdit::validateValue()
{
    const qint64 v = value();
    const qint64 fixed = std::clamp(v, m_min, m_max);
    if (fixed == v)
        return false;
    QApplication::beep();
    setValue(fixed);
    return true;
}

void TNumEdit::focusInEvent(QFocusEvent* e)
{
    if (m_focusColour)
        setFocusColour(this, true);
    QLineEdit::focusInEvent(e);
}

void TNumEdit::focusOutEvent(QFocusEvent* e)
{
    if (m_focusColour)
        setFocusColour(this, false);
    QLineEdit::focusOutEvent(e);
    const bool corrected = validateValue();
    if (m_thousands)
        setValue(value()); // typed digits shown in groups too
    if (corrected && m_keepFocus)
        QTimer::singleShot(0, this, [this] { setFocus(); });
}

void TNumEdit::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        Q_EMIT enterPressed();
    QLineEdit::keyPressEvent(e);
}

TDatePicker::TDatePicker(QWidget* parent) : QDateEdit(parent)
{
    setCalendarPopup(true);
    // The day reads as everywhere else in the program, Slovak whatever the system's locale: under
    // C.UTF-8 the system's own would be "2 Aug 2026".
    setLocale(slovakLocale());
    setDisplayFormat(displayFormatOfLocale());
    calendarWidget()->setLocale(slovakLocale());
    calendarWidget()->setFirstDayOfWeek(Qt::Monday);
}

QString TDatePicker::displayFormatOfLocale()
{
    QString format = slovakLocale().dateFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

bool TDatePicker::focusNextPrevChild(bool next)
{
    // QDateTimeEdit's own version moves Tab between day, month and year; Tab leaves the field.
    return QWidget::focusNextPrevChild(next); // NOLINT(bugprone-parent-virtual-call): skips it on purpose
}
