#pragma once

#include <QFont>

// "MS Sans Serif", or the system's sans-serif where it is not installed.
inline QFont msSansSerif(int pointSize, bool bold = false)
{
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSize(pointSize);
    f.setBold(bold);
    return f;
}

// The same with a character height given in pixels.
inline QFont msSansSerifPixels(int pixels)
{
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(pixels);
    return f;
}
