#include "core/records/SearchMatch.h"

#include "core/data/Database.h"
#include "core/data/Formats.h"

SearchInput searchInputFor(int mode, const QString& field)
{
    const auto is = [&field](const char* name) {
        return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
    };
    switch (mode) {
    case 1:
        return SearchInput::Text;
    case 2:
    case 4:
        return is("POCET") || is("KOREKCIA") ? SearchInput::Number : SearchInput::Text;
    case 3:
        return is("DATUM") ? SearchInput::Date : SearchInput::Text;
    default:
        return SearchInput::None;
    }
}

QString upperAsciiLetters(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return out;
}

bool textMatches(const QString& value, const QString& typed)
{
    return upperAsciiLetters(value.left(typed.size())) == upperAsciiLetters(typed);
}

bool numberMatches(double value, double typed)
{
    return QString::number(value, 'g', 15) == QString::number(typed, 'g', 15);
}

bool dateMatches(const QDateTime& value, const QDate& typed)
{
    if (!value.isValid() || !typed.isValid())
        return false;
    return ShortDateText(value.date()) == ShortDateText(typed);
}

bool searchStep(Query& list, const std::function<bool(const Query&)>& matches)
{
    bool found = false;
    while (!found && !list.eof()) {
        list.next();
        found = matches(list);
    }
    if (!found && list.eof())
        list.first();
    return found;
}
