#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// All modal message boxes of the program go through here, so that tests can answer them.
namespace MessageBox {

enum Answer { NoAnswer, Ok, Yes, No };

// The buttons' texts; "&" marks the access key (Alt+Á, Alt+N, or the letter alone in a box).
inline const QString kYesText = QStringLiteral("&Áno");
inline const QString kNoText = QStringLiteral("&Nie");
inline const QString kOkText = QStringLiteral("OK");

// The text is shown as plain text, whatever it holds.
// Error icon, one OK button.
Answer error(QWidget* parent, const QString& text, const QString& caption = QStringLiteral("Chyba"));
// Confirmation icon, Yes (default) and No.
Answer question(QWidget* parent, const QString& text, const QString& caption = QStringLiteral("Potvrdenie"));

// Error icon and two buttons of the caller's own: Yes stands for the first (the default), No for
// the second (also Esc).
Answer choice(QWidget* parent, const QString& text, const QString& yesText, const QString& noText,
              const QString& caption = QStringLiteral("Chyba"));

// Warning icon and a button for each of `buttons` (their texts, "&" for the access key), left to
// right; `safe` is the one that is the default and answers Esc. Returns the index of the button
// pressed, `safe` when the box is closed otherwise or tests answer every box.
int options(QWidget* parent, const QString& text, const QStringList& buttons, int safe,
            const QString& caption);

// Tests: the next box is not shown and returns this answer. Every box is recorded.
void setNextAnswer(Answer answer);
// Tests: no box is ever shown; one without a next answer returns OK, or No for a question.
void setNonInteractive(bool on);
QString lastText();
QString lastCaption();
int count(); // boxes asked for since the last reset
void reset();

} // namespace MessageBox
