#include "records/EditorFields.h"

#include <QKeyEvent>

TSpinEdit::TSpinEdit(QWidget* parent) : QSpinBox(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setSingleStep(1);
}

void TSpinEdit::focusInEvent(QFocusEvent* e)
{
    QSpinBox::focusInEvent(e);
    if (m_inside)
        return;
    m_inside = true;
    if (m_focusColour)
        setFocusColour(this, true);
    Q_EMIT entered();
}

void TSpinEdit::focusOutEvent(QFocusEvent* e)
{
    QSpinBox::focusOutEvent(e);
    if (!m_inside)
        return;
    m_inside = false;
    if (m_focusColour)
        setFocusColour(this, false);
    Q_EMIT exited();
}

void TSpinEdit::keyPressEvent(QKeyEvent* e)
{
    Q_EMIT keyDown(e);
    QSpinBox::keyPressEvent(e);
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        e->accept();
}

TDatePicker::TDatePicker(QWidget* parent) : QDateEdit(parent)
{
    setCalendarPopup(true);
}

bool TDatePicker::focusNextPrevChild(bool next)
{
    // QDateTimeEdit's own version moves Tab between day, month and year; Tab leaves the field.
    return QWidget::focusNextPrevChild(next); // NOLINT(bugprone-parent-virtual-call): skips it on purpose
}
