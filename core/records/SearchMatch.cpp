/*
 * Decides how a records list is searched and walks it for the next hit. searchInputFor picks the
 * kind of input, and one of the three matcher makers then turns the typed value into a test of the
 * list's current row. searchStep moves the list and applies that test. Each maker finds its column
 * once and falls back to the plain rule, reading by field name, when there is none, so the fast
 * and plain forms must give the same answers.
 */
#include "core/records/SearchMatch.h"

#include "core/store/Database.h"
#include "core/util/DateFormats.h"

#include <cmath>

SearchInput searchInputFor(BrowseList mode, const QString& field)
{
    const auto is = [&field](const char* name) {
        return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
    };
    switch (mode) {
    case BrowseList::Teams:
        return SearchInput::Text;
    case BrowseList::Competitions:
    case BrowseList::Corrections:
        return is("POCET") || is("KOREKCIA") ? SearchInput::Number : SearchInput::Text;
    case BrowseList::Matches:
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
    // A value shorter than the typed text stays short after left() and so cannot be equal: "Sl"
    // fails for "slo", while "Slovan" passes.
    return upperAsciiLetters(value.left(typed.size())) == upperAsciiLetters(typed);
}

bool numberMatches(double value, double typed)
{
    // Comparing the written form hides binary rounding: 0.1 + 0.2 and 0.3 differ as doubles, but
    // both read "0.3".
    return QString::number(value, 'g', 15) == QString::number(typed, 'g', 15);
}

bool dateMatches(const QDateTime& value, const QDate& typed)
{
    if (!value.isValid() || !typed.isValid())
        return false;
    return ShortDateText(value.date()) == ShortDateText(typed);
}

namespace {

char16_t upperAscii(char16_t c)
{
    return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c;
}

// Whole numbers that QString::number(.., 'g', 15) writes out in full, digit by digit.
bool plainWhole(double x)
{
    // From 1e15 on a whole number needs 16 digits, so the text is rounded and different numbers
    // can read the same.
    return std::isfinite(x) && std::abs(x) < 1e15 && std::trunc(x) == x;
}

} // namespace

RowMatcher textMatcher(const Query& list, const QString& field, const QString& typed)
{
    const int column = list.fieldIndex(field);
    if (column < 0)
        return [field, typed](const Query& q) { return textMatches(q.asString(field), typed); };
    const QString wanted = upperAsciiLetters(typed);
    return [column, wanted](const Query& q) {
        const QVariant& v = q.cellRef(q.recNo(), column);
        // The stored text itself, read in place: a search walks every row.
        QString converted;
        // The converted text is kept in a variable outside the expression, so the reference stays
        // valid and a stored string is not copied.
        const QString& text = v.typeId() == QMetaType::QString ? *static_cast<const QString*>(v.constData())
                                                               : (converted = Query::variantText(v));
        // This also keeps the loop below from reading past the end of the value.
        if (text.size() < wanted.size())
            return false;
        const QChar* a = text.constData();
        const QChar* b = wanted.constData();
        for (qsizetype i = 0; i < wanted.size(); ++i)
            if (upperAscii(a[i].unicode()) != b[i].unicode())
                return false;
        return true;
    };
}

RowMatcher numberMatcher(const Query& list, const QString& field, double typed)
{
    const int column = list.fieldIndex(field);
    if (column < 0)
        return [field, typed](const Query& q) { return numberMatches(q.asFloat(field), typed); };
    return [column, typed](const Query& q) {
        const QVariant& v = q.cellRef(q.recNo(), column);
        // A null counts as 0, so typing 0 finds rows without a number too.
        const double value = v.isNull() ? 0.0
                             : v.typeId() == QMetaType::LongLong
                                 ? double(*static_cast<const qint64*>(v.constData()))
                                 : v.toDouble();
        // Two whole numbers read the same exactly when they are equal (0 and -0 aside).
        if (plainWhole(value) && plainWhole(typed) && (value != 0 || typed != 0))
            return value == typed;
        // Fractions and large numbers still go through text: 1e15 and 1e15 + 1 both read "1e+15"
        // and match.
        return numberMatches(value, typed);
    };
}

RowMatcher dateMatcher(const Query& list, const QString& field, const QDate& typed)
{
    const int column = list.fieldIndex(field);
    if (column < 0 || !typed.isValid())
        return [field, typed](const Query& q) { return dateMatches(q.asDateTime(field), typed); };
    // The format is looked at once, when the matcher is made; a matcher kept across a format
    // change would go on using the old one.
    const bool wholeDate = ShortDateIsWholeDate();
    const QString typedText = ShortDateText(typed);
    return [column, typed, wholeDate, typedText](const Query& q) {
        const QDate day = Query::variantDate(q.cellRef(q.recNo(), column));
        if (!day.isValid())
            return false;
        if (day == typed)
            return true;
        // A short format without the whole year lets two days read the same.
        return !wholeDate && ShortDateText(day) == typedText;
    };
}

bool searchStep(Query& list, const std::function<bool(const Query&)>& matches)
{
    bool found = false;
    while (!found && !list.eof()) {
        // Moving comes before testing, so a repeated search goes on past the row just found.
        list.next();
        found = matches(list);
    }
    if (!found && list.eof())
        list.first();
    return found;
}
