#pragma once

#include <QFont>

// A font of the given family, falling back to the metric-compatible Arial/Liberation Sans
// and then to the system's sans-serif where the family is absent.
QFont uiFont(const QString& family, int pixelSize, bool bold = false);
// The same with the size in points.
QFont uiFontPoints(const QString& family, int pointSize, bool bold = false);
// The dialogs' bold sans-serif ("MS Sans Serif") at the given pixel size.
QFont boldSans(int pixelSize);
