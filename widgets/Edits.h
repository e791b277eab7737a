#pragma once

#include <QDateEdit>
#include <QLineEdit>
#include <QObject>
#include <QPalette>

// Makes Enter move the focus on, as Tab does (Shift+Enter moves back), for every control of
// the window it is installed on, except buttons, which Enter presses.
class TEnterAsTab : public QObject
{
    Q_OBJECT
public:
    explicit TEnterAsTab(QWidget* window);
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Moves the focus from a control to the next (or previous) one in the window's tab order.
void moveFocus(QWidget* from, bool forward);

// Paints a control light yellow while it has the focus and gives back its colour after.
void setFocusColour(QWidget* w, bool focused);
inline const QColor kFocusColour(255, 255, 190);

// One-line text field: focus colour, Enter to the next control, Shift+Enter to the previous.
class TAdpEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TAdpEdit(QWidget* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

// Whole-number entry field. An empty text, or a lone minus sign, is the value 0. A value
// outside the range is set to the nearer limit with a beep when the field is left.
class TNumEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TNumEdit(QWidget* parent = nullptr);

    void setRange(qint64 minimum, qint64 maximum);
    // The most characters a value may have, its sign included; the grouping blanks never
    // count, so a grouped value is never cut. (Hides QLineEdit's limit, which counts them.)
    void setMaxLength(int length);
    int maxLength() const { return m_maxLength; }
    qint64 minimum() const { return m_min; }
    qint64 maximum() const { return m_max; }
    // A minus sign may be typed even when the range has no negative values.
    void setAcceptSign(bool on);
    // Digits shown in groups of three with the locale's separator.
    void setThousands(bool on);
    // Keep the focus in the field when its value had to be corrected on leaving.
    void setKeepFocusOnCorrection(bool on) { m_keepFocus = on; }
    // Paint the focus colour while focused.
    void setFocusColourOn(bool on) { m_focusColour = on; }

    qint64 value() const;
    void setValue(qint64 v);
    // Brings the value into range; true when it had to change (the beep sounds then).
    bool validateValue();

Q_SIGNALS:
    void enterPressed();

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void updateValidator();
    qint64 m_min = 0;
    qint64 m_max = 999;
    int m_maxLength = 3;
    bool m_sign = false;
    bool m_thousands = false;
    bool m_keepFocus = false;
    bool m_focusColour = false;
};

// Date field with a drop-down calendar in Slovak, Monday first, whatever the system speaks,
// shown in the locale's short format with a four-digit year. Tab leaves the field as any
// other field; the arrow keys and typing move between day, month and year.
class TDatePicker : public QDateEdit
{
    Q_OBJECT
public:
    explicit TDatePicker(QWidget* parent = nullptr);

    // The Slovak short date ("2. 8. 2026") with a four-digit year.
    static QString displayFormatOfLocale();

protected:
    bool focusNextPrevChild(bool next) override;
};
