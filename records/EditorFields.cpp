#include "records/EditorFields.h"

#include "core/records/EditorData.h"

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
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) {
        Q_EMIT keyDown(e);
        QSpinBox::keyPressEvent(e);
        return;
    }
    // The spin box takes the typed value and selects it on Enter; done after a handler had
    // moved the focus on, that would leave the field selected with its caret, looking focused.
    QSpinBox::keyPressEvent(e);
    Q_EMIT keyDown(e);
    if (!hasFocus())
        lineEdit()->deselect();
    e->accept();
}

QValidator::State TNameValidator::validate(QString& input, int& pos) const
{
    const QString kept = EditorData::withoutControlCharacters(input);
    if (kept.size() != input.size()) {
        pos -= int(input.left(pos).size() - EditorData::withoutControlCharacters(input.left(pos)).size());
        input = kept;
    }
    return Acceptable;
}
