#include "core/store/ServerCopy.h"

#include "core/store/Database.h"
#include "core/store/Installation.h"
#include "core/store/LeagueStore.h"
#include "core/store/SchemaVersions.h"
#include "core/util/Error.h"
#include "core/util/Plural.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <openssl/crypto.h>

#include <unistd.h>

namespace {

struct CopiedTable
{
    const char* name;
    const char* key; // empty for the membership table, which has none
};

// Parents before the rows that name them. The version table is not copied: both sides have the
// same version before the copy starts.
constexpr CopiedTable kTables[] = {
    {"MUZSTVA", "ID_MUZSTVO"},
    {"SUTAZ", "ID_SUTAZ"},
    {"SUTAZ_MUZSTVA", ""},
    {"FAZA", "ID_FAZA"},
    {"SKUPINA", "ID_SKUPINA"},
    {"SKUPINA_MUZSTVA", ""},
    {"DVOJICA", "ID_DVOJICA"},
    {"VYSLEDKY", "ID"},
    // Last: the copy's own inserts above were written into it by the triggers, and give way to
    // the history the source kept.
    {"HISTORIA", "ID"},
};

// "25 mužstiev": the rows of a copied table as the user knows them.
QString recordsText(const CopiedTable& t, qint64 n)
{
    const auto is = [&t](const char* name) { return qstrcmp(t.name, name) == 0; };
    if (is("MUZSTVA"))
        return countText(n, QStringLiteral("mužstvo"), QStringLiteral("mužstvá"), QStringLiteral("mužstiev"));
    if (is("SUTAZ"))
        return countText(n, QStringLiteral("súťaž"), QStringLiteral("súťaže"), QStringLiteral("súťaží"));
    if (is("SUTAZ_MUZSTVA"))
        return countText(n, QStringLiteral("člen súťaže"), QStringLiteral("členovia súťaží"),
                         QStringLiteral("členov súťaží"));
    if (is("VYSLEDKY"))
        return countText(n, QStringLiteral("zápas"), QStringLiteral("zápasy"), QStringLiteral("zápasov"));
    if (is("FAZA"))
        return countText(n, QStringLiteral("fáza súťaže"), QStringLiteral("fázy súťaží"),
                         QStringLiteral("fáz súťaží"));
    if (is("SKUPINA"))
        return countText(n, QStringLiteral("skupina"), QStringLiteral("skupiny"), QStringLiteral("skupín"));
    if (is("SKUPINA_MUZSTVA"))
        return countText(n, QStringLiteral("člen skupiny"), QStringLiteral("členovia skupín"),
                         QStringLiteral("členov skupín"));
    if (is("DVOJICA"))
        return countText(n, QStringLiteral("dvojica"), QStringLiteral("dvojice"), QStringLiteral("dvojíc"));
    return countText(n, QStringLiteral("záznam histórie"), QStringLiteral("záznamy histórie"),
                     QStringLiteral("záznamov histórie"));
}

// Tables of one store only, never copied: the officers' rights belong to the server, and the keys
// of saves to the store they were made in.
constexpr const char* kOwnTables[] = {"NASTAVENIE", "PRAVA", "ROLY", "ULOZENIA"};

// SQLite reads at most 999 values into one statement.
constexpr int kMaxValuesPerStatement = 900;

qint64 single(Connection& c, const QString& sql, const QVariantList& params = {})
{
    Query q(c);
    q.setSql(sql);
    q.setParams(params);
    q.open();
    return q.isEmpty() ? 0 : Query::variantInteger(q.cell(0, 0));
}

qint64 rowCount(Connection& c, const char* table)
{
    return single(c, QStringLiteral("SELECT COUNT(*) AS N FROM %1").arg(QLatin1String(table)));
}

// A table the copy does not know would stay behind without a word: refused instead.
void checkKnownTables(Connection& c)
{
    Query q(c);
    q.setSql(c.isServer()
                 ? QStringLiteral("SELECT UPPER(table_name) AS T FROM information_schema.tables "
                                  "WHERE table_schema = current_schema()")
                 : QStringLiteral("SELECT UPPER(name) AS T FROM sqlite_master WHERE type = 'table'"));
    q.open();
    for (; !q.eof(); q.next()) {
        const QString table = q.asString(QStringLiteral("T"));
        bool known = table == QLatin1String("VERZIA") || table.startsWith(QLatin1String("SQLITE_"));
        for (const CopiedTable& t : kTables)
            known = known || table == QLatin1String(t.name);
        for (const char* own : kOwnTables)
            known = known || table == QLatin1String(own);
        if (!known)
            throw AppError(QStringLiteral("Databáza %1 obsahuje tabuľku %2, ktorú Ligovka nepozná; nič sa "
                                          "neskopírovalo.")
                               .arg(c.location(), table));
    }
}

void checkSameVersion(Connection& from, Connection& to)
{
    const int source = schemaVersion(from);
    const int target = schemaVersion(to);
    if (source != target)
        throw AppError(
            QStringLiteral("Databázy majú rôznu verziu (%1 má verziu %2, %3 verziu %4). Otvorte "
                           "obe touto verziou Ligovky, aby sa upravili, a skúste to znova.")
                .arg(from.location(), QString::number(source), to.location(), QString::number(target)));
}

// The membership rows keep the order the file gave them; the server knows no other order than
// where the rows lie.
QString rowOrder(Connection& c, const CopiedTable& t)
{
    if (*t.key)
        return QLatin1String(t.key);
    return c.isServer() ? QStringLiteral("ctid") : QStringLiteral("rowid");
}

void copyRows(Connection& from, Connection& to, const CopiedTable& t)
{
    Query q(from);
    q.setSql(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(QLatin1String(t.name), rowOrder(from, t)));
    q.open();
    const int columns = q.fieldCount();
    const QString head = QStringLiteral("INSERT INTO %1 (%2) VALUES ")
                             .arg(QLatin1String(t.name), q.fieldNames().join(QStringLiteral(", ")));
    QStringList marks;
    marks.fill(QStringLiteral("?"), columns);
    const QString row = QStringLiteral("(%1)").arg(marks.join(QStringLiteral(", ")));
    const int perStatement = qMax(1, kMaxValuesPerStatement / qMax(1, columns));
    for (int start = 0; start < q.recordCount(); start += perStatement) {
        const int end = qMin(q.recordCount(), start + perStatement);
        QStringList rows;
        QVariantList values;
        values.reserve(qsizetype(end - start) * columns);
        for (int r = start; r < end; ++r) {
            rows.append(row);
            for (int c = 0; c < columns; ++c)
                values.append(q.cell(r, c));
        }
        to.execute(head + rows.join(QStringLiteral(", ")), values);
    }
}

// The highest key the store has handed out for the table, also one whose row is gone since. The
// history names every record ever saved, deleted ones too; the server's counter, which an editor
// or a reader may not be allowed to read, adds only keys whose save never committed.
qint64 keysHandedOut(Connection& c, const CopiedTable& t)
{
    const QString table = QLatin1String(t.name);
    const QString key = QLatin1String(t.key);
    qint64 handed = single(c, QStringLiteral("SELECT MAX(%1) AS N FROM %2").arg(key, table));
    if (qstrcmp(t.name, "HISTORIA") != 0)
        handed =
            qMax(handed, single(c, QStringLiteral("SELECT MAX(ZAZNAM) AS N FROM HISTORIA WHERE TABULKA = ?"),
                                {table}));
    const qint64 counter =
        c.isServer()
            ? single(c,
                     QStringLiteral("SELECT CASE WHEN has_sequence_privilege(S, 'SELECT, USAGE') "
                                    "THEN COALESCE(pg_sequence_last_value(S), 0) ELSE 0 END AS N "
                                    "FROM (SELECT pg_get_serial_sequence(?, ?)::regclass AS S) K"),
                     {table, key.toLower()})
            : single(c, QStringLiteral("SELECT seq AS N FROM sqlite_sequence WHERE name = ?"), {table});
    return qMax(handed, counter);
}

// Makes the store hand out keys above `used` only.
void reserveKeys(Connection& c, const CopiedTable& t, qint64 used)
{
    const QString table = QLatin1String(t.name);
    if (c.isServer()) {
        const QString key = QString::fromLatin1(t.key).toLower();
        if (used > 0)
            c.execute(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, ?), ?, true)"),
                      {table, key, used});
        else
            c.execute(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, ?), 1, false)"), {table, key});
        return;
    }
    c.execute(QStringLiteral("UPDATE sqlite_sequence SET seq = ? WHERE name = ? AND seq < ?"),
              {used, table, used});
    c.execute(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) SELECT ?, ? "
                             "WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = ?)"),
              {table, used, table});
}

// Every record of `from` into the empty tables of `to`, inside the caller's transactions.
void copyRecords(Connection& from, Connection& to)
{
    for (const CopiedTable& t : kTables) {
        if (const qint64 there = rowCount(to, t.name); there > 0)
            throw AppError(QStringLiteral("Databáza %1 už obsahuje záznamy (%2); kopíruje sa len do "
                                          "prázdnej databázy.")
                               .arg(to.location(), recordsText(t, there)));
    }
    for (const CopiedTable& t : kTables) {
        if (qstrcmp(t.name, "HISTORIA") == 0)
            to.execute(QStringLiteral("DELETE FROM HISTORIA"));
        copyRows(from, to, t);
        if (*t.key)
            reserveKeys(to, t, keysHandedOut(from, t));
    }
    for (const CopiedTable& t : kTables) {
        const qint64 source = rowCount(from, t.name);
        const qint64 target = rowCount(to, t.name);
        if (source != target)
            throw AppError(QStringLiteral("Kópia nesedí: pôvodná databáza má %1, kópia %2. Nič sa neuložilo.")
                               .arg(recordsText(t, source), recordsText(t, target)));
    }
}

// The server's records as one moment saw them, even while others keep writing.
void beginReading(Connection& server)
{
    server.execute(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY"));
}

} // namespace

void uploadToServer(Connection& file, Connection& server, const Scoring& points)
{
    if (file.isServer() || !server.isServer())
        throw AppError(QStringLiteral("Nahrať sa dá len miestny súbor na server."));
    checkKnownTables(file);
    checkSameVersion(file, server);
    Transaction reading(file);
    Transaction writing(server);
    copyRecords(file, server);
    Query q(server);
    LeagueStore(q).saveServerPoints(points);
    writing.commit();
    reading.commit();
}

void downloadFromServer(Connection& server, const QString& folder, QByteArray password)
{
    const auto wipe = qScopeGuard([&password] { OPENSSL_cleanse(password.data(), size_t(password.size())); });
    if (!server.isServer())
        throw AppError(QStringLiteral("Stiahnuť sa dá len databáza zo servera."));
    checkKnownTables(server);
    const int version = schemaVersion(server);
    if (version != currentSchemaVersion())
        throw AppError(
            QStringLiteral("Databáza na serveri %1 má verziu %2, tento program zapisuje verziu %3. "
                           "Použite Ligovku tej istej verzie.")
                .arg(server.location(), QString::number(version), QString::number(currentSchemaVersion())));

    // Built under temporary names and put in place whole, as a new installation is: a copy
    // killed halfway leaves no settings beside half a database.
    // The copy is a file installation, whose football tables follow its settings file: it gets the
    // server's points, so that its tables are the server's.
    Scoring points;
    createInstallation(folder, std::move(password), [&server, &points](Connection& file) {
        Transaction reading(server);
        beginReading(server);
        copyRecords(server, file);
        Query q(server);
        points = LeagueStore(q).footballPoints();
        reading.commit();
    });
    writeScoring(QDir(folder).absolutePath() + QLatin1Char('/'), points);
}
