#include "core/data/Formats.h"

#include <QLocale>

QString ShortDateText(const QDate& date)
{
    return QLocale::system().toString(date, QLocale::ShortFormat);
}
