/*
 * Gives the record editors' dialogs a shared frame, button row and handling of Enter. The handling
 * of Enter has two halves: makeButtonsPlain takes away the default button, so that QDialog has
 * nothing to press by itself, and handleEnter, called from a window's key handler, clicks the push
 * button that has the focus.
 */
#include "records/EditorMakeup.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QShowEvent>
#include <QVBoxLayout>

#include "widgets/Notice.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>

void makeFixedWindow(QDialog* window)
{
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    window->setSizeGripEnabled(false);
}

void setBold(QWidget* w)
{
    QFont f = w->font();
    f.setBold(true);
    w->setFont(f);
}

void makeButtonsPlain(QDialog* window)
{
    // The search covers children at every depth but finds just the buttons that exist now, so call
    // this after the window is built.
    for (QPushButton* b : window->findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
}

bool handleEnter(QKeyEvent* e)
{
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter)
        return false;
    if (auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget()); button && button->isEnabled())
        button->click();
    // Used up even when no button was clicked, so that Enter does not travel on to QDialog or a
    // parent.
    e->accept();
    return true;
}

std::pair<QPushButton*, QPushButton*> layOutSaveAndClose(QDialog* window, QWidget* frame)
{
    auto* save = new QPushButton(QStringLiteral("&Ulož"), window);
    save->setObjectName(QStringLiteral("btnUloz"));
    auto* close = new QPushButton(QStringLiteral("&Koniec"), window);
    close->setObjectName(QStringLiteral("btnKoniec"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {save, close}) {
        b->setMinimumSize(105, 33);
        buttons->addWidget(b);
    }
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    // The window stays at the layout's size hint: the user cannot resize it, yet it grows when a
    // hidden child of the layout is shown.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    return {save, close};
}
