#include "records/SpinEdit.h"

#include "app/Edits.h"

TSpinEdit::TSpinEdit(QWidget* parent) : QSpinBox(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setSingleStep(1);
}

void TSpinEdit::focusInEvent(QFocusEvent* e)
{
    if (m_focusColour)
        setFocusColour(this, true);
    QSpinBox::focusInEvent(e);
    Q_EMIT entered();
}

void TSpinEdit::focusOutEvent(QFocusEvent* e)
{
    if (m_focusColour)
        setFocusColour(this, false);
    QSpinBox::focusOutEvent(e);
    Q_EMIT exited();
}

void TSpinEdit::keyPressEvent(QKeyEvent* e)
{
    Q_EMIT keyDown(e);
    QSpinBox::keyPressEvent(e);
}
