#pragma once

#include "widgets/Edits.h"

#include <QSpinBox>
#include <QValidator>

// Entry fields of the record editors.

// Whole-number spin field: right-aligned, step 1. It reports entering and leaving, and each
// key before handling it (Enter after it has taken the typed value), so that a window can
// colour it or let Enter move on. With the focus
// colour on, it paints itself light yellow while focused. Enter never reaches the window, so
// it cannot press a button by accident.
class TSpinEdit : public QSpinBox
{
    Q_OBJECT
public:
    explicit TSpinEdit(QWidget* parent = nullptr);

    void setFocusColourOn(bool on) { m_focusColour = on; }

Q_SIGNALS:
    void entered();
    void exited();
    void keyDown(QKeyEvent* event);

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool m_focusColour = false;
    bool m_inside = false;
};

// Keeps control characters out of a name field: they cannot be typed, and a pasted one
// (a line break copied along with a name) is removed.
class TNameValidator : public QValidator
{
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};
