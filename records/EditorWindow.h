#pragma once

#include <QDialog>

class QKeyEvent;
class QShowEvent;

// An editor's window: centred on the desktop and set up anew each time it is shown; Esc does
// not close it.
class TEditorWindow : public QDialog
{
    Q_OBJECT
public:
    using QDialog::QDialog;
    virtual void FormShow() = 0;

protected:
    // A window with a default button leaves Enter to it; the others press only the focused button.
    virtual bool hasDefaultButton() const { return false; }
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};
