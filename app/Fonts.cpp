/*
 * Builds a sans-serif font of a given pixel size, with Arial and Liberation Sans as fallbacks.
 */
#include "app/Fonts.h"

#include <QStringList>

QFont uiFont(const QString& family, int pixelSize, bool bold)
{
    QFont f;
    f.setFamilies(QStringList{family, QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}
