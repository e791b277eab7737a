/*
 * Makes iCalendar feeds out of match lines. matchEvents turns the dated matches into events, and
 * calendarFeed writes them out as properties. Each property goes through foldedLine, which ends
 * and folds it, while free text is first escaped by calendarText. Nothing reads the clock, so the
 * output depends on the input alone.
 */
#include "core/publish/CalendarRenderer.h"

#include "core/publish/SiteRenderer.h"

namespace {

QString dateValue(const QDate& d)
{
    return d.toString(QStringLiteral("yyyyMMdd"));
}

} // namespace

// Match 12 of competition 3 becomes "zapas-12-sutaz-3@", the league's slug and ".ligovka".
// Changing this pattern, or the slug, makes subscribed calendars take every match for a new one.
QString matchUid(qint64 match, int competition, const QString& league)
{
    return QStringLiteral("zapas-%1-sutaz-%2@%3.ligovka")
        .arg(match)
        .arg(competition)
        .arg(siteSlug(league, QStringLiteral("liga")));
}

QList<CalendarEvent> matchEvents(const QList<MatchLine>& matches, int competition,
                                 const QString& competitionName, const QString& league)
{
    QList<CalendarEvent> events;
    for (const MatchLine& m : matches) {
        // An event needs its day; a match stored without one is on the pages only.
        if (!m.date.isValid())
            continue;
        CalendarEvent e;
        e.uid = matchUid(m.id, competition, league);
        e.date = m.date;
        e.time = m.time;
        e.summary = m.home + QStringLiteral(" – ") + m.away;
        e.description = competitionName;
        if (!m.score.isEmpty()) {
            e.summary += QLatin1Char(' ') + m.score;
            e.description += QStringLiteral(", výsledok ") + m.score;
            // An event starts at 0 and goes to 1 once its match has a score, which tells a
            // calendar that this is the newer state.
            e.sequence = 1;
        }
        events.append(e);
    }
    return events;
}

QString calendarText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        // Each character is looked at once, so a backslash added here is never escaped again. The
        // line break needs its own case because it is a control character too, which the default
        // would turn into a blank.
        switch (ch.unicode()) {
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case ';':
            out += QStringLiteral("\\;");
            break;
        case ',':
            out += QStringLiteral("\\,");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        default:
            // No other control character may stand in a value.
            out += ch.category() == QChar::Other_Control ? QChar(QLatin1Char(' ')) : ch;
        }
    }
    return out;
}

QByteArray foldedLine(const QString& line)
{
    const QByteArray bytes = line.toUtf8();
    QByteArray out;
    // Each fold adds three octets and the end two. A piece is never shorter than 71 octets, so
    // dividing by 70 reserves enough.
    out.reserve(bytes.size() + bytes.size() / 70 * 3 + 2);
    qsizetype start = 0;
    qsizetype room = 75; // the first line's octets; a continuation's leading blank takes one of them
    while (bytes.size() - start > room) {
        // The loop condition keeps end inside the bytes. 160 plain letters are cut into 75, 74 and
        // 11; with the leading blank no line exceeds 75 octets.
        qsizetype end = start + room;
        // Back to the first octet of a character: continuation octets are 10xxxxxx.
        while (end > start && (quint8(bytes.at(end)) & 0xC0) == 0x80)
            --end;
        out.append(bytes.mid(start, end - start)).append("\r\n ");
        start = end;
        room = 74;
    }
    out.append(bytes.mid(start)).append("\r\n");
    return out;
}

QByteArray calendarFeed(const QString& name, const QList<CalendarEvent>& events)
{
    QByteArray out;
    const auto line = [&out](const QString& l) { out.append(foldedLine(l)); };
    line(QStringLiteral("BEGIN:VCALENDAR"));
    line(QStringLiteral("VERSION:2.0"));
    line(QStringLiteral("PRODID:-//Ligovka//Ligovka//SK"));
    line(QStringLiteral("CALSCALE:GREGORIAN"));
    line(QStringLiteral("METHOD:PUBLISH"));
    line(QStringLiteral("X-WR-CALNAME:") + calendarText(name));
    for (const CalendarEvent& e : events) {
        line(QStringLiteral("BEGIN:VEVENT"));
        line(QStringLiteral("UID:") + e.uid);
        // The time of making would change every feed on every publish: the stamp comes from
        // the match's own day.
        line(QStringLiteral("DTSTAMP:%1T000000Z").arg(dateValue(e.date)));
        if (e.time.isValid()) {
            // Local time of the place, as the league states it.
            line(QStringLiteral("DTSTART:%1T%2")
                     .arg(dateValue(e.date), e.time.toString(QStringLiteral("HHmmss"))));
            line(QStringLiteral("DURATION:PT2H"));
        } else {
            // A match without a time takes the whole day. DTEND is the first day no longer
            // included, so a match on the 14th ends on the 15th.
            line(QStringLiteral("DTSTART;VALUE=DATE:") + dateValue(e.date));
            line(QStringLiteral("DTEND;VALUE=DATE:") + dateValue(e.date.addDays(1)));
        }
        line(QStringLiteral("SEQUENCE:%1").arg(e.sequence));
        line(QStringLiteral("SUMMARY:") + calendarText(e.summary));
        if (!e.description.isEmpty())
            line(QStringLiteral("DESCRIPTION:") + calendarText(e.description));
        line(e.cancelled ? QStringLiteral("STATUS:CANCELLED") : QStringLiteral("STATUS:CONFIRMED"));
        line(QStringLiteral("TRANSP:TRANSPARENT"));
        line(QStringLiteral("END:VEVENT"));
    }
    line(QStringLiteral("END:VCALENDAR"));
    return out;
}
