/*
 * Shows the program's modal boxes, and records each one in file-level state before deciding
 * whether it appears at all. The boxes with fixed answers share ask(), which looks first for a
 * prepared answer, then at the non-interactive switch, and only then opens a real box. Boxes with
 * a free list of buttons take their own path through options() and return an index instead of an
 * Answer. The state is plain globals, so calls belong on the GUI thread.
 */
#include "widgets/MessageBox.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>

namespace {
// NoAnswer doubles as "nothing prepared", so it cannot itself be prepared as an answer.
MessageBox::Answer g_next = MessageBox::NoAnswer;
QString g_lastText;
QString g_lastCaption;
int g_shown = 0;
bool g_nonInteractive = false;

MessageBox::Answer ask(QWidget* parent, QMessageBox::Icon icon, const QString& text, const QString& caption,
                       bool yesNo, const QString& yesText = MessageBox::kYesText,
                       const QString& noText = MessageBox::kNoText)
{
    // Recorded before any return, so answered and suppressed boxes count too; the text is kept as
    // passed, with its line ends unchanged.
    g_lastText = text;
    g_lastCaption = caption;
    ++g_shown;
    if (g_next != MessageBox::NoAnswer) {
        const MessageBox::Answer a = g_next;
        // A prepared answer serves one box only; it is cleared here so that the next box is asked
        // normally.
        g_next = MessageBox::NoAnswer;
        return a;
    }
    if (g_nonInteractive)
        return yesNo ? MessageBox::No : MessageBox::Ok;
    // A team or competition name may hold "<B>" or "<U>": the text is never taken for markup.
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QMessageBox box(icon, caption, shown, yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok,
                    parent);
    box.setTextFormat(Qt::PlainText);
    // Qt's own button texts come from a translation context that the Slovak catalogue lacks.
    if (yesNo) {
        box.button(QMessageBox::Yes)->setText(yesText);
        box.button(QMessageBox::No)->setText(noText);
    } else {
        box.button(QMessageBox::Ok)->setText(MessageBox::kOkText);
    }
    box.setDefaultButton(yesNo ? QMessageBox::Yes : QMessageBox::Ok);
    if (yesNo)
        box.setEscapeButton(QMessageBox::No);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return MessageBox::Yes;
    case QMessageBox::No:
        return MessageBox::No;
    case QMessageBox::Ok:
        return MessageBox::Ok;
    default:
        return MessageBox::NoAnswer;
    }
}
} // namespace

MessageBox::Answer MessageBox::error(QWidget* parent, const QString& text, const QString& caption)
{
    return ask(parent, QMessageBox::Critical, text, caption, false);
}

MessageBox::Answer MessageBox::question(QWidget* parent, const QString& text, const QString& caption)
{
    return ask(parent, QMessageBox::Question, text, caption, true);
}

MessageBox::Answer MessageBox::choice(QWidget* parent, const QString& text, const QString& yesText,
                                      const QString& noText, const QString& caption)
{
    return ask(parent, QMessageBox::Critical, text, caption, true, yesText, noText);
}

int MessageBox::options(QWidget* parent, const QString& text, const QStringList& buttons, int safe,
                        const QString& caption)
{
    g_lastText = text;
    g_lastCaption = caption;
    ++g_shown;
    if (g_nonInteractive)
        return safe;
    QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    QList<QAbstractButton*> shown;
    for (const QString& b : buttons)
        shown.append(box.addButton(b, QMessageBox::ActionRole));
    // An index outside the list, such as -1, leaves the choice of default and Esc button to Qt
    // instead of reading past the end.
    if (safe >= 0 && safe < shown.size()) {
        box.setDefaultButton(qobject_cast<QPushButton*>(shown.at(safe)));
        box.setEscapeButton(shown.at(safe));
    }
    box.exec();
    // The buttons were appended in the caller's order, so the position is the caller's index; a
    // box closed without one of them gives -1 and therefore `safe`.
    const qsizetype pressed = shown.indexOf(box.clickedButton());
    return pressed < 0 ? safe : int(pressed);
}

void MessageBox::setNextAnswer(Answer answer)
{
    g_next = answer;
}

QString MessageBox::lastText()
{
    return g_lastText;
}

QString MessageBox::lastCaption()
{
    return g_lastCaption;
}

int MessageBox::count()
{
    return g_shown;
}

void MessageBox::setNonInteractive(bool on)
{
    g_nonInteractive = on;
}

void MessageBox::reset()
{
    // Clears the prepared answer and the records; the non-interactive switch keeps its setting.
    g_next = NoAnswer;
    g_lastText.clear();
    g_lastCaption.clear();
    g_shown = 0;
}
