#include "core/records/History.h"

#include "core/store/Database.h"

#include <QHash>

namespace History {

namespace {

// The history keeps times in UTC as "yyyy-MM-dd HH:mm:ss"; the user reads them in local time.
QDateTime localTime(const QString& stored)
{
    QDateTime t = QDateTime::fromString(stored, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    t.setTimeSpec(Qt::UTC);
    return t.toLocalTime();
}

QString storedTime(const QDateTime& local)
{
    return local.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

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

const QString kColumns = QStringLiteral("SELECT ID, KEDY, KTO, TABULKA, ZAZNAM, ID_SUTAZ, ZMENA, STARE, NOVE "
                                        "FROM HISTORIA ");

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
    };
    return labels.value(column, column);
}

} // namespace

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
            const qsizetype comma = stored.indexOf(QLatin1String(", "), i);
            const qsizetype end = comma < 0 ? n : comma;
            value = stored.mid(i, end - i);
            i = end;
            if (value == QLatin1String("NULL"))
                value.clear();
        }
        out.append({column, value});
        if (stored.mid(i, 2) == QLatin1String(", "))
            i += 2;
    }
    return out;
}

QString describeChange(const Entry& e)
{
    QStringList parts;
    const auto shown = [](const QString& v) { return v.isEmpty() ? QStringLiteral("–") : v; };
    if (!e.before.isEmpty() && !e.after.isEmpty()) {
        for (const auto& [column, after] : e.after) {
            if (column == QLatin1String("VERZIA"))
                continue;
            for (const auto& [was, before] : e.before) {
                if (was == column && before != after)
                    parts.append(
                        QStringLiteral("%1: %2 → %3").arg(columnLabel(column), shown(before), shown(after)));
            }
        }
        return parts.join(QStringLiteral(", "));
    }
    for (const auto& [column, value] : e.after.isEmpty() ? e.before : e.after) {
        // A match decided in regulation time and a competition with no points of its own say
        // nothing a reader needs.
        const bool nothingOwn =
            value.isEmpty() && (column == QLatin1String("ROZHODNUTIE") || column == QLatin1String("BODY"));
        if (column != QLatin1String("VERZIA") && !nothingOwn)
            parts.append(QStringLiteral("%1: %2").arg(columnLabel(column), shown(value)));
    }
    return parts.join(QStringLiteral(", "));
}

QList<Entry> recordHistory(Connection& c, const QString& table, qint64 record, qint64 competition)
{
    Query q(c);
    QVariantList params;
    q.setSql(kColumns + recordCondition(table, competition, params, record) + QStringLiteral(" ORDER BY ID"));
    q.setParams(params);
    q.open();
    return read(q);
}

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
        params.append(storedTime(QDateTime(since, QTime(0, 0))));
    }
    Query q(c);
    q.setSql(kColumns +
             (where.isEmpty() ? QString() : QStringLiteral("WHERE ") + where.join(QStringLiteral(" AND "))) +
             QStringLiteral(" ORDER BY ID"));
    q.setParams(params);
    q.open();
    return read(q);
}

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
