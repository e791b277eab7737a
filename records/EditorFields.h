#pragma once

#include <QSpinBox>

// Whole-number spin field of the editors: right-aligned, step 1. It reports entering and
// leaving, and each key before handling it, so that a window can colour it or let Enter
// move on. With the focus colour on, it paints itself light yellow while focused.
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
};
