#include "records/EditorWindow.h"

#include "records/EditorMakeup.h"
#include "widgets/SlotGuard.h"
#include "widgets/WindowMakeup.h"

#include <QKeyEvent>
#include <QShowEvent>

void TEditorWindow::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous()) {
        adjustSize();
        centreOnDesktop(this);
        guarded([this] { FormShow(); });
    }
}

void TEditorWindow::keyPressEvent(QKeyEvent* e)
{
    // No editor binds a button to Esc: a stray key must not throw away what was typed.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        e->accept();
        return;
    }
    if (!hasDefaultButton() && handleEnter(e))
        return;
    QDialog::keyPressEvent(e);
}
