// The search matching for any typed text, number and date.
#include "core/records/SearchMatch.h"
#include "fuzz/FuzzInput.h"

#include <cmath>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // value | typed | field name, then the bytes as numbers and days
    const QList<QByteArray> parts = fuzzParts(data, size, '\0', 3);
    const QString value = QString::fromUtf8(parts.at(0));
    const QString typed = QString::fromUtf8(parts.at(1));

    // The conversion has to keep the length, leave no letter from a to z and change nothing when
    // applied twice.
    const QString upper = upperAsciiLetters(typed);
    FUZZ_CHECK(upper.size() == typed.size() && upperAsciiLetters(upper) == upper);
    for (QChar ch : upper)
        FUZZ_CHECK(!(ch >= QLatin1Char('a') && ch <= QLatin1Char('z')));
    // The result depends on the input, so this call only has to return.
    textMatches(value, typed);
    FUZZ_CHECK(textMatches(value, QString()));
    FUZZ_CHECK(textMatches(value + typed, value));
    for (int mode = -1; mode <= 5; ++mode)
        searchInputFor(BrowseList(mode), QString::fromUtf8(parts.at(2)));

    // The doubles are raw input bytes, so NaN and infinities occur: symmetry must hold for them
    // too, a match with itself only for finite numbers.
    if (size >= 2 * sizeof(double)) {
        double a = 0, b = 0;
        std::memcpy(&a, data, sizeof a);
        std::memcpy(&b, data + sizeof a, sizeof b);
        FUZZ_CHECK(numberMatches(a, b) == numberMatches(b, a));
        if (std::isfinite(a))
            FUZZ_CHECK(numberMatches(a, a));
    }
    if (size >= 8) {
        qint64 days = 0;
        std::memcpy(&days, data + size - 8, 8);
        // The remainder keeps the day within -4999999 to 4999999. The time takes its remainder
        // unsigned, so negative days still give 0 to 86399999 ms.
        const QDate day = QDate::fromJulianDay(days % 5000000);
        const QDateTime moment(day, QTime::fromMSecsSinceStartOfDay(int(quint64(days) % 86400000)));
        if (day.isValid() && moment.isValid())
            FUZZ_CHECK(dateMatches(moment, day));
        dateMatches(moment, day.addDays(1));
    }
    return 0;
}
