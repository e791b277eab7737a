#include "core/util/DateFormats.h"

#include <QLocale>

namespace {

// Dates read Slovak whatever the system's language, as every other text the program shows
// ("15. 2. 2025"). The locale and its format are built once: building them is what costs when
// a list formats a date per row.
struct ShortDate
{
    QLocale locale = QLocale(QLocale::Slovak, QLocale::Slovakia);
    QString format = locale.dateFormat(QLocale::ShortFormat);
};

const ShortDate& shortDate()
{
    static const ShortDate d;
    return d;
}

} // namespace

QString ShortDateText(const QDate& date)
{
    const ShortDate& d = shortDate();
    return d.locale.toString(date, d.format);
}

bool ShortDateIsWholeDate()
{
    // Day, month and a four-digit year: then two different days never read the same.
    const QString& f = shortDate().format;
    return f.contains(QLatin1String("yyyy")) && f.contains(QLatin1Char('M')) && f.contains(QLatin1Char('d'));
}
