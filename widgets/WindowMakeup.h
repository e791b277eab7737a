#pragma once

class QColor;
class QRect;
class QWidget;

// Puts a window in the middle of the screen it is on. A window larger than the screen's
// available area (a small screen, a large scale factor) is first made to fit, and no part of
// it is left outside the area: its title bar and its buttons can always be reached.
void centreOnDesktop(QWidget* window);

// The same within a given area.
void fitAndCentre(QWidget* window, const QRect& available);

// Tests: the area the windows are fitted into in place of the screen's (empty: the screen's).
void overrideAvailableArea(const QRect& area);

// Fills a window or panel with a colour of its own.
void setBackground(QWidget* w, const QColor& colour);
