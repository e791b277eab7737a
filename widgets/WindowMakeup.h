#pragma once

class QColor;
class QWidget;

// Puts a window in the middle of the screen it is on.
void centreOnDesktop(QWidget* window);

// Fills a window or panel with a colour of its own.
void setBackground(QWidget* w, const QColor& colour);
