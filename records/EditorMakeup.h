#pragma once

#include "widgets/Notice.h" // noticeSaved, noticeNotSaved

#include <QColor>
#include <QDialog>
#include <utility>

class QKeyEvent;
class QLabel;
class QPushButton;
class QWidget;

// Make-up and notices shared by the record editors.
inline const QColor kEditorBackground(200, 220, 240);

// A fixed-size window with a single border and only the close and minimise buttons.
void makeFixedWindow(QDialog* window);
void setBold(QWidget* w);

// These windows have no default button: Enter presses the focused button and no other.
// Turns off the toolkit's choice of a default among the window's buttons.
void makeButtonsPlain(QDialog* window);
// An Enter that reached the window: presses the focused button, if any, and is used up.
bool handleEnter(QKeyEvent* e);

// Puts the frame with the fields above a right-aligned row of "&Ulož" and "&Koniec" and
// returns the two buttons (object names btnUloz and btnKoniec).
std::pair<QPushButton*, QPushButton*> layOutSaveAndClose(QDialog* window, QWidget* frame);
