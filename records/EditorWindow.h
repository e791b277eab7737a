#pragma once

#include <QColor>

class QDialog;
class QKeyEvent;
class QLabel;
class QWidget;

// Make-up and notices shared by the record editors.
inline const QColor kEditorBackground(200, 220, 240);

// A fixed-size window with a single border and only the close and minimise buttons.
void makeFixedWindow(QDialog* window);
void setBackground(QWidget* w, const QColor& colour);
void setBold(QWidget* w);
void centreOnDesktop(QWidget* window);

// The main window's notices after a save: "Záznam bol uložený" / "Záznam sa nepodarilo uložiť".
void noticeSaved();
void noticeNotSaved();

// An Enter that no field used. These windows have no default button, so it presses none;
// the event is accepted and true returned.
bool isUnusedEnter(QKeyEvent* e);
