#include "core/data/Formats.h"

#include <QLocale>

QString ShortDateText(const QDate& date)
{
    // Slovak whatever the system's language, as every other text the program shows: "15. 2. 2025".
    return QLocale(QLocale::Slovak, QLocale::Slovakia).toString(date, QLocale::ShortFormat);
}
