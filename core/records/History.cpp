/*
 * Reads the rows of HISTORIA and turns them into text a user can read; nothing here writes to the
 * database. The three query functions put their condition behind the shared column list and hand
 * the opened query to one reader, which converts the times and splits the stored old and new
 * values into column and value pairs. The text for an entry is made separately, from those pairs
 * alone, with bare numbers or with names looked up beforehand, so one set of names can serve a
 * whole list of entries.
 */
#include "core/records/History.h"

#include "core/store/Database.h"
#include "core/util/DateFormats.h"

namespace History {

namespace {

// The history keeps times in UTC as "yyyy-MM-dd HH:mm:ss"; the user reads them in local time.
QDateTime localTime(const QString& stored)
{
    // The parsed value is taken as local time at first. Setting the spec relabels it as UTC
    // without moving the clock, and the conversion then shifts it: at UTC+2 a stored 10:00:00
    // reads 12:00:00. Without the relabelling it would stay 10:00:00.
    QDateTime t = QDateTime::fromString(stored, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    t.setTimeSpec(Qt::UTC);
    return t.toLocalTime();
}

// The inverse of localTime, for comparing with KEDY. Every part has a fixed width and the largest
// unit comes first, so such texts sort in the order of time.
QString storedTime(const QDateTime& local)
{
    return local.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Expects a query that is already open with the columns of kColumns. The rows are copied out, so
// the entries outlive the query.
QList<Entry> read(Query& q)
{
    QList<Entry> out;
    for (q.first(); !q.eof(); q.next()) {
        Entry e;
        e.id = q.asInteger(QStringLiteral("ID"));
        e.when = localTime(q.asString(QStringLiteral("KEDY")));
        e.who = q.asString(QStringLiteral("KTO"));
        e.table = q.asString(QStringLiteral("TABULKA"));
        e.record = q.asInteger(QStringLiteral("ZAZNAM"));
        e.competition = q.asInteger(QStringLiteral("ID_SUTAZ"));
        e.change = q.asString(QStringLiteral("ZMENA"));
        e.before = parseValues(q.asString(QStringLiteral("STARE")));
        e.after = parseValues(q.asString(QStringLiteral("NOVE")));
        out.append(e);
    }
    return out;
}

// The trailing space lets a WHERE or ORDER BY clause follow directly. Every column that read looks
// up by name has to be listed here.
const QString kColumns = QStringLiteral("SELECT ID, KEDY, KTO, TABULKA, ZAZNAM, ID_SUTAZ, ZMENA, STARE, NOVE "
                                        "FROM HISTORIA ");

// Replaces whatever params held, in the order of the placeholders. The record of a membership is
// its team, which may play in several competitions, so SUTAZ_MUZSTVA needs the competition as
// well; for other tables it is ignored.
QString recordCondition(const QString& table, qint64 competition, QVariantList& params, qint64 record)
{
    params = {table, record};
    QString where = QStringLiteral("WHERE TABULKA = ? AND ZAZNAM = ?");
    if (table == QLatin1String("SUTAZ_MUZSTVA")) {
        where += QStringLiteral(" AND ID_SUTAZ = ?");
        params.append(competition);
    }
    return where;
}

// What a user reads for a column the history names.
QString columnLabel(const QString& column)
{
    static const QHash<QString, QString> labels{
        {QStringLiteral("ID_MUZSTVO"), QStringLiteral("mužstvo č.")},
        {QStringLiteral("NAZOV"), QStringLiteral("názov")},
        {QStringLiteral("ID_SUTAZ"), QStringLiteral("súťaž č.")},
        {QStringLiteral("POCET"), QStringLiteral("počet mužstiev")},
        {QStringLiteral("PORADIE"), QStringLiteral("poradie pri rovnosti bodov")},
        {QStringLiteral("KOREKCIA"), QStringLiteral("korekcia")},
        {QStringLiteral("ID"), QStringLiteral("zápas č.")},
        {QStringLiteral("DATUM"), QStringLiteral("dátum")},
        {QStringLiteral("HOME"), QStringLiteral("domáci č.")},
        {QStringLiteral("AWAY"), QStringLiteral("hostia č.")},
        {QStringLiteral("HOME_GOAL"), QStringLiteral("góly domácich")},
        {QStringLiteral("AWAY_GOAL"), QStringLiteral("góly hostí")},
        {QStringLiteral("KONTUMACIA"), QStringLiteral("kontumácia")},
        {QStringLiteral("SPORT"), QStringLiteral("šport")},
        {QStringLiteral("BODY"), QStringLiteral("body")},
        {QStringLiteral("ROZHODNUTIE"), QStringLiteral("rozhodnutie")},
        {QStringLiteral("SETY"), QStringLiteral("skóre setov")},
        {QStringLiteral("NAJVIAC_SETOV"), QStringLiteral("najviac setov")},
        {QStringLiteral("ID_FAZA"), QStringLiteral("fáza č.")},
        {QStringLiteral("ID_SKUPINA"), QStringLiteral("skupina č.")},
        {QStringLiteral("ID_DVOJICA"), QStringLiteral("dvojica č.")},
        {QStringLiteral("HOME_GOAL_PP"), QStringLiteral("góly domácich po predĺžení")},
        {QStringLiteral("AWAY_GOAL_PP"), QStringLiteral("góly hostí po predĺžení")},
        {QStringLiteral("HOME_PK"), QStringLiteral("pokutové kopy domácich")},
        {QStringLiteral("AWAY_PK"), QStringLiteral("pokutové kopy hostí")},
        {QStringLiteral("W"), QStringLiteral("body za výhru")},
        {QStringLiteral("T"), QStringLiteral("body za remízu")},
        {QStringLiteral("L"), QStringLiteral("body za prehru")},
        {QStringLiteral("PLUSMINUS"), QStringLiteral("+/- body")},
    };
    // A column without a label appears under its own name instead of vanishing.
    return labels.value(column, column);
}

// A column that names a team or a competition, said without its number once it shows a name.
QString namedLabel(const QString& column)
{
    static const QHash<QString, QString> labels{
        {QStringLiteral("ID_MUZSTVO"), QStringLiteral("mužstvo")},
        {QStringLiteral("ID_SUTAZ"), QStringLiteral("súťaž")},
        {QStringLiteral("HOME"), QStringLiteral("domáci")},
        {QStringLiteral("AWAY"), QStringLiteral("hostia")},
    };
    return labels.value(column, columnLabel(column));
}

QString namedValue(const QString& column, const QString& value, const Names& names)
{
    // Must come before the lookups: an empty team would otherwise turn into "č. " without a
    // number, and an empty KONTUMACIA into "áno".
    if (value.isEmpty())
        return value;
    const QHash<qint64, QString>* known = nullptr;
    if (column == QLatin1String("ID_MUZSTVO") || column == QLatin1String("HOME") ||
        column == QLatin1String("AWAY"))
        known = &names.teams;
    else if (column == QLatin1String("ID_SUTAZ"))
        known = &names.competitions;
    if (known) {
        const auto it = known->constFind(value.toLongLong());
        // A number with no name in the lookup, such as that of a team deleted since, stays
        // readable: 12 becomes "č. 12".
        return it != known->constEnd() ? *it : QStringLiteral("č. %1").arg(value);
    }
    if (column == QLatin1String("DATUM")) {
        // The first ten characters are the day, so a time after it does no harm; text that is no
        // date is shown as stored.
        const QDate day = QDate::fromString(value.left(10), Qt::ISODate);
        return day.isValid() ? ShortDateText(day) : value;
    }
    if (column == QLatin1String("KONTUMACIA"))
        return value == QLatin1String("0") ? QStringLiteral("nie") : QStringLiteral("áno");
    return value;
}

} // namespace

// Splits text such as NAZOV='O''Neil', POCET=NULL into NAZOV with O'Neil and POCET with an empty
// value. The pairs keep their stored order. A rest without an equals sign ends the parsing, and
// what was read before it is kept.
Values parseValues(const QString& stored)
{
    Values out;
    qsizetype i = 0;
    const qsizetype n = stored.size();
    while (i < n) {
        const qsizetype eq = stored.indexOf(QLatin1Char('='), i);
        if (eq < 0)
            break;
        const QString column = stored.mid(i, eq - i).trimmed();
        i = eq + 1;
        QString value;
        if (i < n && stored.at(i) == QLatin1Char('\'')) {
            // A quoted text: '' stands for one quote.
            ++i;
            // Commas and equals signs inside the quotes belong to the value. If the closing quote
            // is missing, the value runs to the end of the text.
            while (i < n) {
                if (stored.at(i) == QLatin1Char('\'')) {
                    if (i + 1 < n && stored.at(i + 1) == QLatin1Char('\'')) {
                        value.append(QLatin1Char('\''));
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value.append(stored.at(i++));
            }
        } else {
            // Only a comma followed by a space separates values, so an unquoted 12,5 stays whole.
            const qsizetype comma = stored.indexOf(QLatin1String(", "), i);
            const qsizetype end = comma < 0 ? n : comma;
            value = stored.mid(i, end - i);
            i = end;
            // Applies to the unquoted word alone: a text stored as 'NULL' went through the quoted
            // branch and keeps its letters. NULL and an empty text both end up empty.
            if (value == QLatin1String("NULL"))
                value.clear();
        }
        out.append({column, value});
        if (stored.mid(i, 2) == QLatin1String(", "))
            i += 2;
    }
    return out;
}

// The names as they are now, not as they were at the time of a change: after a rename, older
// entries show the new name too.
Names currentNames(Connection& c)
{
    Names out;
    Query q(c);
    q.setSql(QStringLiteral("SELECT ID_MUZSTVO, NAZOV FROM MUZSTVA"));
    q.open();
    // There is no call to first() here; the loop relies on open() having placed the query on the
    // first row.
    for (; !q.eof(); q.next())
        out.teams.insert(q.asInteger(QStringLiteral("ID_MUZSTVO")), q.asString(QStringLiteral("NAZOV")));
    q.close();
    q.setSql(QStringLiteral("SELECT ID_SUTAZ, NAZOV FROM SUTAZ"));
    q.open();
    for (; !q.eof(); q.next())
        out.competitions.insert(q.asInteger(QStringLiteral("ID_SUTAZ")), q.asString(QStringLiteral("NAZOV")));
    return out;
}

// Without names, teams and competitions appear by number and values as stored. An entry in which
// nothing but VERZIA differs gives an empty text.
QString describeChange(const Entry& e, const Names* names)
{
    QStringList parts;
    const auto label = [names](const QString& column) {
        return names ? namedLabel(column) : columnLabel(column);
    };
    const auto shown = [names](const QString& column, const QString& stored) {
        const QString v = names ? namedValue(column, stored, *names) : stored;
        return v.isEmpty() ? QStringLiteral("–") : v;
    };
    // Both sides filled means a changed record. Columns are paired by name, and one found on a
    // single side is left out. POCET=8 before and POCET=10 after give "počet mužstiev: 8 → 10".
    if (!e.before.isEmpty() && !e.after.isEmpty()) {
        for (const auto& [column, after] : e.after) {
            if (column == QLatin1String("VERZIA"))
                continue;
            for (const auto& [was, before] : e.before) {
                // Compares the parsed values, not the shown ones, so NULL becoming an empty text
                // is no change. The three texts go into one arg() call, so a percent sign and
                // digit in a name are not taken for a placeholder.
                if (was == column && before != after)
                    parts.append(QStringLiteral("%1: %2 → %3")
                                     .arg(label(column), shown(column, before), shown(column, after)));
            }
        }
        return parts.join(QStringLiteral(", "));
    }
    // One side is empty here: a new record lists its new values, a deleted one its old values.
    for (const auto& [column, value] : e.after.isEmpty() ? e.before : e.after) {
        // A match decided in regulation time, without set scores, of no stage, without extra time
        // or penalties, and a competition with no points of its own say nothing a reader needs,
        // nor does a match of five sets at most.
        static const QStringList saidWhenSet{QStringLiteral("ROZHODNUTIE"),  QStringLiteral("BODY"),
                                             QStringLiteral("SETY"),         QStringLiteral("ID_FAZA"),
                                             QStringLiteral("ID_SKUPINA"),   QStringLiteral("ID_DVOJICA"),
                                             QStringLiteral("HOME_GOAL_PP"), QStringLiteral("AWAY_GOAL_PP"),
                                             QStringLiteral("HOME_PK"),      QStringLiteral("AWAY_PK")};
        // Other empty columns still appear, with a dash. This applies to whole records only; a
        // change of NAJVIAC_SETOV from 5 to 3 is reported above.
        const bool nothingOwn = (value.isEmpty() && saidWhenSet.contains(column)) ||
                                (column == QLatin1String("NAJVIAC_SETOV") && value == QLatin1String("5"));
        if (column != QLatin1String("VERZIA") && !nothingOwn)
            parts.append(QStringLiteral("%1: %2").arg(label(column), shown(column, value)));
    }
    return parts.join(QStringLiteral(", "));
}

// Oldest change first. The competition matters for SUTAZ_MUZSTVA alone.
QList<Entry> recordHistory(Connection& c, const QString& table, qint64 record, qint64 competition)
{
    Query q(c);
    QVariantList params;
    // recordCondition fills params while the statement is being built, so setParams has to come
    // after this line.
    q.setSql(kColumns + recordCondition(table, competition, params, record) + QStringLiteral(" ORDER BY ID"));
    q.setParams(params);
    q.open();
    return read(q);
}

// A competition of 0 or less means all of them, and an invalid date means from the beginning.
QList<Entry> entries(Connection& c, qint64 competition, const QDate& since)
{
    QStringList where;
    QVariantList params;
    if (competition > 0) {
        where.append(QStringLiteral("ID_SUTAZ = ?"));
        params.append(competition);
    }
    if (since.isValid()) {
        where.append(QStringLiteral("KEDY >= ?"));
        // The day starts at the user's local midnight: at UTC+2 the limit is 22:00:00 of the day
        // before in stored time.
        params.append(storedTime(QDateTime(since, QTime(0, 0))));
    }
    Query q(c);
    // The conditions were added together with their parameters, so the placeholders and values
    // stay in step whichever of the two are present.
    q.setSql(kColumns +
             (where.isEmpty() ? QString() : QStringLiteral("WHERE ") + where.join(QStringLiteral(" AND "))) +
             QStringLiteral(" ORDER BY ID"));
    q.setParams(params);
    q.open();
    return read(q);
}

// The newest entry is the one with the highest ID; KEDY plays no part. Gives nullopt when the
// record has no history.
std::optional<Entry> lastChange(Connection& c, const QString& table, qint64 record, qint64 competition)
{
    Query q(c);
    QVariantList params;
    q.setSql(kColumns + recordCondition(table, competition, params, record) +
             QStringLiteral(" ORDER BY ID DESC LIMIT 1"));
    q.setParams(params);
    q.open();
    const QList<Entry> found = read(q);
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

} // namespace History
