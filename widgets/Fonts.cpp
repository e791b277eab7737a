/*
 * Builds fonts from one shared fallback list, so the pixel-sized and the point-sized variants
 * differ only in the unit of their size.
 */
#include "widgets/Fonts.h"

#include <QStringList>

namespace {
QFont withFallbacks(const QString& family, bool bold)
{
    QFont f;
    // Qt goes down this list in order; the style hint below matters only when no listed family is
    // found.
    f.setFamilies(QStringList{family, QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    f.setStyleHint(QFont::SansSerif);
    f.setBold(bold);
    return f;
}
} // namespace

QFont uiFont(const QString& family, int pixelSize, bool bold)
{
    QFont f = withFallbacks(family, bold);
    f.setPixelSize(pixelSize);
    return f;
}

QFont uiFontPoints(const QString& family, int pointSize, bool bold)
{
    QFont f = withFallbacks(family, bold);
    f.setPointSize(pointSize);
    return f;
}

QFont boldSans(int pixelSize)
{
    return uiFont(QStringLiteral("MS Sans Serif"), pixelSize, true);
}
