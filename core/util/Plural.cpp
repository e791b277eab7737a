#include "core/util/Plural.h"

QString countText(qint64 n, const QString& one, const QString& twoToFour, const QString& many)
{
    // The form follows the whole number, not its last digit: "21 súťaží", "22 súťaží".
    const qint64 size = n < 0 ? -n : n;
    const QString& noun = size == 1 ? one : (size >= 2 && size <= 4 ? twoToFour : many);
    return QString::number(n) + QLatin1Char(' ') + noun;
}
