#include "core/store/Database.h"

#include "core/store/FileChecks.h"
#include "core/store/FileUse.h"
#include "core/store/SchemaVersions.h"
#include "core/util/Error.h"

#include <QCollator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <openssl/crypto.h>
#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace {

// SQLite words its errors in English; the user gets the cause in Slovak.
AppError dbError(sqlite3* db, int rc)
{
    const char* file = db ? sqlite3_db_filename(db, "main") : nullptr;
    return AppError(sqliteFailureText(db, rc, file ? QFile::decodeName(file) : QString()));
}

} // namespace

// The Slovak order through the collator's sort keys, made once per distinct name: a sort calls
// the comparison n log n times on the same few thousand names, and turning both sides into
// text and collating them anew on every call was most of what a sorted list cost.
class SlovakCollation
{
public:
    SlovakCollation() : m_collator(QLocale(QLocale::Slovak, QLocale::Slovakia))
    {
        m_collator.setCaseSensitivity(Qt::CaseInsensitive);
    }

    const QCollatorSortKey& key(const QByteArray& utf8) { return key(utf8.constData(), int(utf8.size())); }

    int compare(const char* a, int lenA, const char* b, int lenB)
    {
        // Cleared before the lookups, never between them: the nodes of the map stay where they
        // are while it grows, so the first reference survives the second insert.
        if (m_keys.size() >= kMaxKeys)
            m_keys.clear();
        const QCollatorSortKey& first = key(a, lenA);
        const QCollatorSortKey& second = key(b, lenB);
        return first.compare(second);
    }

private:
    // Enough for every name of a large archive; a file with more only makes more keys.
    static constexpr size_t kMaxKeys = 200000;

    struct Hash
    {
        size_t operator()(const QByteArray& bytes) const { return qHash(bytes); }
    };

    const QCollatorSortKey& key(const char* s, int len)
    {
        // A view on SQLite's bytes for the lookup; only a new entry copies them.
        const QByteArray probe = QByteArray::fromRawData(s, len);
        auto it = m_keys.find(probe);
        if (it == m_keys.end())
            it = m_keys.emplace(QByteArray(s, len), m_collator.sortKey(QString::fromUtf8(s, len))).first;
        return it->second;
    }

    QCollator m_collator;
    std::unordered_map<QByteArray, QCollatorSortKey, Hash> m_keys;
};

namespace {

int compareSlovak(void* collation, int len1, const void* s1, int len2, const void* s2)
{
    return static_cast<SlovakCollation*>(collation)->compare(static_cast<const char*>(s1), len1,
                                                             static_cast<const char*>(s2), len2);
}

void deleteCollator(void* collation)
{
    delete static_cast<SlovakCollation*>(collation);
}

void bindValue(sqlite3* db, sqlite3_stmt* st, int index, const QVariant& v)
{
    int rc = SQLITE_OK;
    if (v.isNull() || !v.isValid()) {
        rc = sqlite3_bind_null(st, index);
    } else {
        switch (v.typeId()) {
        case QMetaType::Bool:
            rc = sqlite3_bind_int(st, index, v.toBool() ? 1 : 0);
            break;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            rc = sqlite3_bind_int64(st, index, v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(st, index, v.toDouble());
            break;
        case QMetaType::QDate: {
            const QByteArray iso = v.toDate().toString(Qt::ISODate).toUtf8();
            rc = sqlite3_bind_text(st, index, iso.constData(), int(iso.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray text = v.toString().toUtf8();
            rc = sqlite3_bind_text(st, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            break;
        }
        }
    }
    if (rc != SQLITE_OK)
        throw dbError(db, rc);
}

QVariant columnValue(sqlite3_stmt* st, int col)
{
    switch (sqlite3_column_type(st, col)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(st, col)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, col));
    case SQLITE_NULL:
        return QVariant();
    default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(st, col)));
    }
    }
}

// Prepared statement that finalises itself.
struct Statement
{
    sqlite3_stmt* st = nullptr;
    ~Statement() { sqlite3_finalize(st); }
};

} // namespace

Connection::Connection() = default;

Connection::~Connection()
{
    close();
}

namespace {

// The file holds the league's records: only its owner may read it, whatever the umask was
// or whoever made it wider. SQLite gives its side files the mode of the database file.
// A side file left by a run on a file that was read-only then keeps that mode and would fail
// every later open: it gets the file's own mode back.
void keepPrivate(const QByteArray& file)
{
    restrictToOwner(file);
    struct stat db
    {
    };
    if (::stat(file.constData(), &db) != 0)
        return;
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const QByteArray path = file + suffix;
        struct stat st
        {
        };
        if (::stat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            (st.st_mode & 0777) != (db.st_mode & 0700))
            ::chmod(path.constData(), db.st_mode & 0700);
    }
}

constexpr const char* kSideFiles[] = {"-wal", "-shm", "-journal"};

// Which side files are there before an open, so that a failed open removes only its own.
QList<bool> sideFilesPresent(const QByteArray& file)
{
    QList<bool> present;
    for (const char* suffix : kSideFiles) {
        struct stat st
        {
        };
        present.append(::lstat((file + suffix).constData(), &st) == 0);
    }
    return present;
}

// Whether another process has the file open through SQLite: in WAL mode every connection holds
// a shared lock on its byte range for as long as it is open.
bool usedByOthers(const QByteArray& file)
{
    const int fd = ::open(file.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return true;
    struct flock lock
    {
    };
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0x40000000; // SQLite's pending byte, the reserved byte, then the shared range
    lock.l_len = 512 + 2;
    const bool used = ::fcntl(fd, F_GETLK, &lock) != 0 || lock.l_type != F_UNLCK;
    ::close(fd);
    return used;
}

// A failed open (a full disk, a wrong key) must not leave side files that block the next one.
// Nothing another process may be using is touched.
void removeSideFilesMadeSince(const QByteArray& file, const QList<bool>& before)
{
    const QList<bool> now = sideFilesPresent(file);
    bool made = false;
    for (int i = 0; i < now.size(); ++i)
        made = made || (now.at(i) && !before.at(i));
    if (!made || usedByOthers(file))
        return;
    for (int i = 0; i < now.size(); ++i) {
        if (now.at(i) && !before.at(i))
            ::unlink((file + kSideFiles[i]).constData());
    }
}

// The tables and columns the program reads and writes. A file that lacks one would let the
// program start and fail later with a field it cannot find.
const QList<QPair<QString, QStringList>>& expectedColumns()
{
    static const QList<QPair<QString, QStringList>> tables{
        {QStringLiteral("MUZSTVA"), {QStringLiteral("ID_MUZSTVO"), QStringLiteral("NAZOV")}},
        {QStringLiteral("SUTAZ"),
         {QStringLiteral("ID_SUTAZ"), QStringLiteral("NAZOV"), QStringLiteral("POCET")}},
        {QStringLiteral("SUTAZ_MUZSTVA"),
         {QStringLiteral("ID_SUTAZ"), QStringLiteral("ID_MUZSTVO"), QStringLiteral("KOREKCIA")}},
        {QStringLiteral("VYSLEDKY"),
         {QStringLiteral("ID"), QStringLiteral("ID_SUTAZ"), QStringLiteral("DATUM"), QStringLiteral("HOME"),
          QStringLiteral("AWAY"), QStringLiteral("HOME_GOAL"), QStringLiteral("AWAY_GOAL"),
          QStringLiteral("KONTUMACIA")}},
    };
    return tables;
}

// Only a first page that does not decipher may mean a wrong key; a full disk, a failing disk or
// a missing right is said as such.
QString openFailure(sqlite3* db, int rc)
{
    if (rc == SQLITE_NOTADB)
        return wrongKeyText();
    const char* file = sqlite3_db_filename(db, "main");
    return sqliteFailureText(db, rc, file ? QFile::decodeName(file) : QString());
}

// Reads every page once: a file cut short or spoiled after its first page is found at the
// open, not in the middle of the user's work. Throws AppError.
void checkPages(sqlite3* db)
{
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr);
    bool ok = false;
    if (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW)
        ok = qstricmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok") == 0;
    sqlite3_finalize(st);
    if (ok)
        return;
    const char* file = sqlite3_db_filename(db, "main");
    const QString path = file ? QFile::decodeName(file) : QString();
    if (rc == SQLITE_ROW)
        throw AppError(damagedDatabaseText(path));
    throw AppError(rc == SQLITE_NOTADB ? damagedDatabaseText(path) : sqliteFailureText(db, rc, path));
}

// Reads the schema: a wrong key shows only when the first page is read. Throws AppError unless
// every table and column is there.
void checkTables(sqlite3* db)
{
    for (const auto& [table, columns] : expectedColumns()) {
        const QByteArray sql = QStringLiteral("PRAGMA table_info(\"%1\")").arg(table).toUtf8();
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
        QStringList found;
        if (rc == SQLITE_OK) {
            while ((rc = sqlite3_step(st)) == SQLITE_ROW)
                found.append(
                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))).toUpper());
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE)
            throw AppError(openFailure(db, rc));
        if (found.isEmpty())
            throw AppError(QStringLiteral("V databáze chýba tabuľka %1.").arg(table));
        for (const QString& column : columns) {
            if (!found.contains(column))
                throw AppError(QStringLiteral("V databáze chýba stĺpec %1.%2.").arg(table, column));
        }
    }
}

// Readers no longer wait for a writer, and a crash leaves a log that the next open replays.
// A file still in the old journal mode is switched only when no other copy has it open.
void useWriteAheadLog(sqlite3* db, bool waitForOthers)
{
    sqlite3_stmt* st = nullptr;
    bool wal = false;
    if (sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        wal = qstricmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal") == 0;
    sqlite3_finalize(st);
    if (wal)
        return;
    if (!waitForOthers)
        sqlite3_busy_timeout(db, 0);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
}

} // namespace

int Connection::waitWhileBusy(void* self, int attempt)
{
    auto* c = static_cast<Connection*>(self);
    const qint64 now = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now().time_since_epoch())
                           .count();
    if (attempt == 0)
        c->m_busySince = now;
    if (now - c->m_busySince >= kBusyTimeoutMs)
        return 0;
    // Short naps of uneven length: when two copies write flat out, SQLite's own naps that grow
    // to 100 ms can lose every race for the lock until the wait runs out.
    sqlite3_sleep(1 + int(QRandomGenerator::global()->bounded(4)));
    return 1;
}

namespace {

// LIGOVKA_KTO(): the account the history's triggers write down as the one who changed a record.
// Only this program registers it; the plain sqlcipher shell still reads the file.
void whoFunction(sqlite3_context* context, int, sqlite3_value**)
{
    const QByteArray who = computerAccount().toUtf8();
    sqlite3_result_text(context, who.constData(), int(who.size()), SQLITE_TRANSIENT);
}

} // namespace

QString computerAccount()
{
    static const QString account = [] {
        if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_name && *pw->pw_name)
            return QString::fromLocal8Bit(pw->pw_name);
        const QString user = qEnvironmentVariable("USER");
        return user.isEmpty() ? QStringLiteral("?") : user;
    }();
    return account;
}

void Connection::configure()
{
    sqlite3_busy_handler(m_db, &Connection::waitWhileBusy, this);
    sqlite3_create_function(m_db, "LIGOVKA_KTO", 0, SQLITE_UTF8, nullptr, whoFunction, nullptr, nullptr);
    m_slovak = new SlovakCollation;
    sqlite3_create_collation_v2(m_db, kSlovakCollation, SQLITE_UTF8, m_slovak, compareSlovak, deleteCollator);
}

void Connection::open(const QString& path, QByteArray key)
{
    close();
    const QByteArray file = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    keepPrivate(file);
    // Refused before SQLite sees the file: a FIFO would block the open, and a read-only file
    // would get side files that only its owner's hands remove.
    if (const QString trouble = databaseFileTrouble(path); !trouble.isEmpty()) {
        OPENSSL_cleanse(key.data(), size_t(key.size()));
        throw AppError(trouble);
    }
    try {
        m_use = std::make_unique<FileUse>(path, FileUse::Mode::Shared);
    } catch (const AppError&) {
        OPENSSL_cleanse(key.data(), size_t(key.size()));
        throw;
    }
    const QList<bool> sideFiles = sideFilesPresent(file);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_key(db, key.constData(), int(key.size()));
    OPENSSL_cleanse(key.data(), size_t(key.size()));
    try {
        if (rc != SQLITE_OK)
            throw AppError(sqliteFailureText(db, rc, path));
        // Another copy may be writing right now: the first read waits for it too.
        sqlite3_busy_handler(db, &Connection::waitWhileBusy, this);
        checkTables(db);
        checkPages(db);
    } catch (const AppError&) {
        sqlite3_close_v2(db);
        removeSideFilesMadeSince(file, sideFiles);
        m_use.reset();
        throw;
    }
    useWriteAheadLog(db, false);
    m_db = db;
    configure();
    // A file of an older release gains what this program needs before anything reads it.
    try {
        upgradeSchema(*this);
    } catch (const AppError&) {
        close();
        throw;
    }
}

void Connection::create(const QString& path, QByteArray key)
{
    close();
    const QByteArray file = QFileInfo(path).absoluteFilePath().toUtf8();
    // Made here, owner-only and only when it is not there yet, before SQLite sees it.
    const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int err = errno;
        OPENSSL_cleanse(key.data(), size_t(key.size()));
        if (err == EEXIST)
            throw AppError(QStringLiteral("Súbor %1 už existuje.").arg(path));
        throw AppError(
            QStringLiteral("Súbor %1 sa nedá vytvoriť: %2").arg(path, QString::fromLocal8Bit(strerror(err))));
    }
    ::close(fd);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_key(db, key.constData(), int(key.size()));
    OPENSSL_cleanse(key.data(), size_t(key.size()));
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        AppError e = dbError(db, rc);
        sqlite3_close_v2(db);
        ::unlink(file.constData());
        throw e;
    }
    m_db = db;
    configure();
}

namespace {

ServerLoginPrompt& loginPrompt()
{
    static ServerLoginPrompt prompt;
    return prompt;
}

// The server's side of checkTables: the same tables and columns, read from its catalogue.
void checkServerTables(Connection& c)
{
    Query q(c);
    q.setSql(QStringLiteral(
        "SELECT UPPER(table_name) AS T, UPPER(column_name) AS C FROM information_schema.columns "
        "WHERE table_schema = current_schema()"));
    q.open();
    QHash<QString, QStringList> found;
    for (; !q.eof(); q.next())
        found[q.asString(QStringLiteral("T"))].append(q.asString(QStringLiteral("C")));
    for (const auto& [table, columns] : expectedColumns()) {
        if (!found.contains(table))
            throw AppError(QStringLiteral("V databáze na serveri chýba tabuľka %1. Pripravte ju príkazom "
                                          "„ligovka-admin server init“.")
                               .arg(table));
        for (const QString& column : columns) {
            if (!found.value(table).contains(column))
                throw AppError(QStringLiteral("V databáze chýba stĺpec %1.%2.").arg(table, column));
        }
    }
}

} // namespace

void Connection::setLoginPrompt(ServerLoginPrompt prompt)
{
    loginPrompt() = std::move(prompt);
}

void Connection::connectServer(const QString& conninfo)
{
    close();
    auto store = std::make_unique<ServerStore>();
    store->open(conninfo, loginPrompt());
    m_server = std::move(store);
}

void Connection::openServer(const QString& conninfo)
{
    try {
        connectServer(conninfo);
        checkServerTables(*this);
        upgradeSchema(*this);
    } catch (const AppError&) {
        close();
        throw;
    }
}

QString Connection::location() const
{
    if (m_server)
        return m_server->location();
    const char* file = m_db ? sqlite3_db_filename(m_db, "main") : nullptr;
    return file ? QFile::decodeName(file) : QString();
}

void Connection::close()
{
    m_server.reset();
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        m_slovak = nullptr;
    }
    m_use.reset();
}

QCollatorSortKey Connection::slovakKey(const QString& text) const
{
    if (m_slovak)
        return m_slovak->key(text.toUtf8());
    return SlovakCollation().key(text.toUtf8());
}

namespace {

// Runs a prepared statement to its end. A statement that writes outside a transaction gets
// one of its own begun with BEGIN IMMEDIATE: it waits for the write lock at its start, while
// it holds nothing, instead of failing when it upgrades a read lock that another copy blocks.
bool controlsTransaction(sqlite3_stmt* st)
{
    // BEGIN IMMEDIATE counts as writing for SQLite; it and its kin run as they are.
    const QByteArray word = QByteArray(sqlite3_sql(st)).trimmed().split(' ').value(0).toUpper();
    static const QList<QByteArray> words{"BEGIN",   "COMMIT", "END",    "ROLLBACK", "SAVEPOINT",
                                         "RELEASE", "PRAGMA", "VACUUM", "ATTACH",   "DETACH"};
    return words.contains(word);
}

int stepToEnd(sqlite3* db, sqlite3_stmt* st)
{
    const bool own = sqlite3_get_autocommit(db) && !sqlite3_stmt_readonly(st) && !controlsTransaction(st);
    if (own) {
        const int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            throw dbError(db, rc);
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    if (!own)
        return rc;
    if (rc == SQLITE_DONE) {
        sqlite3_reset(st);
        rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK)
            return SQLITE_DONE;
    }
    // The statement's own message is the one to report; the roll-back only tidies up.
    const AppError e = dbError(db, rc);
    sqlite3_reset(st);
    if (!sqlite3_get_autocommit(db))
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    throw e;
}

} // namespace

void Connection::execute(const QString& sql, const QVariantList& params)
{
    if (m_server)
        return m_server->execute(sql, params);
    if (!m_db)
        throw AppError(QStringLiteral("Databáza nie je pripojená."));
    const QByteArray text = sql.toUtf8();
    const char* tail = text.constData();
    const char* end = text.constData() + text.size();
    int bound = 0;
    while (tail < end) {
        Statement s;
        int rc = sqlite3_prepare_v2(m_db, tail, int(end - tail), &s.st, &tail);
        if (rc != SQLITE_OK)
            throw dbError(m_db, rc);
        if (!s.st)
            continue; // white space or a comment
        const int n = sqlite3_bind_parameter_count(s.st);
        for (int i = 1; i <= n; ++i)
            bindValue(m_db, s.st, i, bound < params.size() ? params.at(bound++) : QVariant());
        rc = stepToEnd(m_db, s.st);
        if (rc != SQLITE_DONE)
            throw dbError(m_db, rc);
    }
}

qint64 Connection::lastChanges() const
{
    if (m_server)
        return m_server->changes();
    return m_db ? sqlite3_changes(m_db) : 0;
}

QString Connection::userName() const
{
    if (m_server) {
        QStringList names;
        QVector<QVector<QVariant>> rows;
        m_server->query(QStringLiteral("SELECT session_user"), {}, names, rows);
        return rows.isEmpty() ? QString() : rows.first().value(0).toString();
    }
    return computerAccount();
}

qint64 Connection::lastInsertId() const
{
    if (m_server)
        return m_server->lastInsertId();
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

void Connection::beginTransaction()
{
    if (m_server)
        return m_server->begin();
    execute(QStringLiteral("BEGIN IMMEDIATE"));
}

void Connection::commit()
{
    if (m_server)
        return m_server->commit();
    execute(QStringLiteral("COMMIT"));
}

void Connection::rollback()
{
    if (m_server)
        return m_server->rollback();
    if (m_db && !sqlite3_get_autocommit(m_db))
        execute(QStringLiteral("ROLLBACK"));
}

bool Connection::inTransaction() const
{
    if (m_server)
        return m_server->inTransaction();
    return m_db && !sqlite3_get_autocommit(m_db);
}

Transaction::Transaction(Connection& c) : m_conn(c), m_nested(c.inTransaction())
{
    if (m_nested)
        m_conn.execute(QStringLiteral("SAVEPOINT ligovka_cast"));
    else
        m_conn.beginTransaction();
}

Transaction::~Transaction()
{
    if (!m_done) {
        try {
            if (m_nested)
                m_conn.execute(
                    QStringLiteral("ROLLBACK TO SAVEPOINT ligovka_cast; RELEASE SAVEPOINT ligovka_cast"));
            else
                m_conn.rollback();
        } catch (...) {
            // The failure that brought us here is the one worth reporting.
        }
    }
}

void Transaction::commit()
{
    if (m_nested)
        m_conn.execute(QStringLiteral("RELEASE SAVEPOINT ligovka_cast"));
    else
        m_conn.commit();
    m_done = true;
}

Query::Query(Connection& connection, QObject* parent) : QObject(parent), m_conn(connection) {}

void Query::close()
{
    m_stream.reset();
    const bool was = m_active;
    m_active = false;
    m_names.clear();
    m_rows.clear();
    m_rules.clear();
    m_row = -1;
    m_eof = true;
    if (was)
        Q_EMIT closed();
}

void Query::setSql(const QString& sql)
{
    m_sql = sql;
    m_params.clear();
}

void Query::open()
{
    close();
    QVector<QVector<QVariant>> rows;
    const RowSink keep = [&rows](QVector<QVariant>& row) { rows.append(std::move(row)); };
    run(&keep);
    m_rows = std::move(rows);
    m_active = true;
    m_row = m_rows.isEmpty() ? -1 : 0;
    m_eof = m_rows.isEmpty();
    Q_EMIT opened();
}

void Query::execSql()
{
    close();
    run(nullptr);
}

void Query::forEachRow(const RowSink& row)
{
    close();
    run(&row);
    m_rules.clear();
}

// A statement under way: its rows are handed over as they are stepped to, a few at a time if
// the reader wants. On a server the rows come all at once and are handed over from memory.
struct Query::Stream
{
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    int columns = 0;
    QVector<QVector<QVariant>> fetched; // from a server
    qsizetype next = 0;
    // A list repeats the same few names, days and scores down its rows: each distinct text is
    // made once per column and shared, instead of one allocation per cell. A column whose first
    // rows hardly repeat (the names of a list of teams) is read plainly: looking every cell up
    // would only add to its cost.
    struct Shared
    {
        QHash<QByteArray, QVariant> known;
        int lookups = 0;
        int hits = 0;
        bool worth = true;
    };
    std::vector<Shared> seen;
    // One row's buffer: a sink that keeps the row takes it away, one that does not leaves it
    // to be filled again.
    QVector<QVariant> row;

    Stream() = default;
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;
    ~Stream() { sqlite3_finalize(st); }

    void readText(int c)
    {
        constexpr qsizetype kMaxShared = 4096;
        constexpr int kTrial = 64;
        Shared& shared = seen[size_t(c)];
        const auto* chars = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
        const QByteArray bytes = QByteArray::fromRawData(chars, sqlite3_column_bytes(st, c));
        if (!shared.worth) {
            row[c] = QVariant(QString::fromUtf8(bytes));
            return;
        }
        const auto it = shared.known.constFind(bytes);
        const bool hit = it != shared.known.cend();
        shared.hits += hit ? 1 : 0;
        if (++shared.lookups == kTrial)
            shared.worth = shared.hits * 4 >= kTrial;
        if (hit) {
            row[c] = *it;
            return;
        }
        row[c] = QVariant(QString::fromUtf8(bytes));
        if (shared.known.size() < kMaxShared)
            shared.known.insert(QByteArray(bytes.constData(), bytes.size()), row[c]);
    }

    // Hands up to `rows` rows to the sink; false once the last one was handed over.
    bool read(qsizetype rows, const RowSink& sink)
    {
        if (!db) {
            for (; next < fetched.size() && rows > 0; ++next, --rows)
                sink(fetched[next]);
            return next < fetched.size();
        }
        int rc = SQLITE_ROW;
        for (; rows > 0 && (rc = sqlite3_step(st)) == SQLITE_ROW; --rows) {
            if (row.size() != columns)
                row.resize(columns);
            for (int c = 0; c < columns; ++c) {
                if (sqlite3_column_type(st, c) == SQLITE_TEXT)
                    readText(c);
                else
                    row[c] = columnValue(st, c);
            }
            sink(row);
        }
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            throw dbError(db, rc);
        return rc == SQLITE_ROW;
    }
};

Query::~Query() = default;

std::unique_ptr<Query::Stream> Query::start()
{
    auto stream = std::make_unique<Stream>();
    if (ServerStore* server = m_conn.server()) {
        server->query(m_sql, m_params, m_names, stream->fetched);
        m_rules = QVector<DisplayRule>(m_names.size());
        return stream;
    }
    sqlite3* db = m_conn.handle();
    if (!db)
        throw AppError(QStringLiteral("Databáza nie je pripojená."));
    stream->db = db;
    sqlite3_stmt*& st = stream->st;
    const QByteArray text = m_sql.toUtf8();
    const int rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &st, nullptr);
    if (rc != SQLITE_OK)
        throw dbError(db, rc);
    if (!st)
        throw AppError(QStringLiteral("Prázdny príkaz databázy."));
    const int n = sqlite3_bind_parameter_count(st);
    for (int i = 1; i <= n; ++i)
        bindValue(db, st, i, i - 1 < m_params.size() ? m_params.at(i - 1) : QVariant());
    stream->columns = sqlite3_column_count(st);
    stream->seen.resize(size_t(stream->columns));
    QStringList names;
    for (int c = 0; c < stream->columns; ++c)
        names.append(QString::fromUtf8(sqlite3_column_name(st, c)));
    m_names = names;
    m_rules = QVector<DisplayRule>(stream->columns);
    return stream;
}

void Query::run(const RowSink* sink)
{
    if (sink) {
        start()->read(std::numeric_limits<qsizetype>::max(), *sink);
        return;
    }
    if (ServerStore* server = m_conn.server()) {
        server->execute(m_sql, m_params);
        return;
    }
    const std::unique_ptr<Stream> stream = start();
    const int rc = stepToEnd(stream->db, stream->st);
    if (rc != SQLITE_DONE)
        throw dbError(stream->db, rc);
}

void Query::openStream()
{
    close();
    m_stream = start();
}

bool Query::readRows(int rows, const RowSink& row)
{
    if (!m_stream)
        return false;
    try {
        if (m_stream->read(rows, row))
            return true;
    } catch (...) {
        m_stream.reset();
        throw;
    }
    m_stream.reset();
    return false;
}

void Query::moveTo(int row)
{
    if (row != m_row) {
        m_row = row;
        Q_EMIT currentRowChanged(row);
    }
}

void Query::first()
{
    if (m_rows.isEmpty()) {
        m_eof = true;
        return;
    }
    m_eof = false;
    moveTo(0);
}

void Query::next()
{
    if (m_row + 1 < m_rows.size()) {
        m_eof = false;
        moveTo(m_row + 1);
    } else {
        m_eof = true;
    }
}

void Query::last()
{
    if (m_rows.isEmpty()) {
        m_eof = true;
        return;
    }
    m_eof = false;
    moveTo(int(m_rows.size()) - 1);
}

void Query::setRecNo(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    m_eof = false;
    moveTo(row);
}

int Query::fieldIndex(const QString& name) const
{
    for (int i = 0; i < m_names.size(); ++i)
        if (m_names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int Query::column(const QString& name) const
{
    const int c = fieldIndex(name);
    if (c < 0)
        throw AppError(QStringLiteral("Pole %1 sa nenašlo").arg(name));
    return c;
}

QVariant Query::value(const QString& name) const
{
    const int c = column(name);
    if (m_row < 0)
        throw AppError(QStringLiteral("Nie je evidovaný žiaden záznam"));
    return m_rows.at(m_row).at(c);
}

bool Query::isNull(const QString& name) const
{
    return value(name).isNull();
}

QString Query::asString(const QString& name) const
{
    return variantText(value(name));
}

qint64 Query::asInteger(const QString& name) const
{
    return variantInteger(value(name));
}

bool Query::asBoolean(const QString& name) const
{
    return variantBoolean(value(name));
}

double Query::asFloat(const QString& name) const
{
    const QVariant v = value(name);
    return v.isNull() ? 0.0 : v.toDouble();
}

QDateTime Query::asDateTime(const QString& name) const
{
    return variantDateTime(value(name));
}

QDate Query::asDate(const QString& name) const
{
    return variantDate(value(name));
}

QVariant Query::cell(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_names.size())
        return {};
    return m_rows.at(row).at(column);
}

const QVariant& Query::cellRef(int row, int column) const
{
    static const QVariant none;
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_names.size())
        return none;
    return m_rows.at(row).at(column);
}

QString Query::cellText(int row, int column) const
{
    return variantText(cell(row, column));
}

QString Query::displayText(int row, int column) const
{
    if (column >= 0 && column < m_rules.size() && m_rules.at(column))
        return m_rules.at(column)(*this, row);
    return cellText(row, column);
}

void Query::setDisplayRule(const QString& fieldName, DisplayRule rule)
{
    m_rules[column(fieldName)] = std::move(rule);
}

QString Query::variantText(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

qint64 Query::variantInteger(const QVariant& v)
{
    if (v.isNull())
        return 0;
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    if (ok)
        return n;
    const double d = v.toString().toDouble(&ok);
    // Outside this range the conversion is undefined: such a number was never the program's.
    if (ok && d >= -9.2e18 && d <= 9.2e18)
        return qint64(d);
    throw AppError(QStringLiteral("'%1' nie je celé číslo").arg(v.toString()));
}

bool Query::variantBoolean(const QVariant& v)
{
    if (v.isNull())
        return false;
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
    }
    return variantInteger(v) != 0;
}

QDateTime Query::variantDateTime(const QVariant& v)
{
    if (v.isNull())
        return {};
    const QString s = v.toString().trimmed();
    if (s.size() == 10) {
        const QDate d = QDate::fromString(s, Qt::ISODate);
        if (d.isValid())
            return QDateTime(d, QTime(0, 0));
    }
    QDateTime dt = QDateTime::fromString(s, Qt::ISODate);
    if (!dt.isValid())
        dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid())
        throw AppError(QStringLiteral("'%1' nie je platný dátum").arg(s));
    return dt;
}

QDate Query::isoDate(QStringView text)
{
    if (text.size() != 10 || text[4] != QLatin1Char('-') || text[7] != QLatin1Char('-'))
        return {};
    int part[3] = {0, 0, 0};
    int n = 0;
    for (qsizetype i = 0; i < 10; ++i) {
        if (i == 4 || i == 7) {
            ++n;
            continue;
        }
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return {};
        part[n] = part[n] * 10 + (c - u'0');
    }
    return QDate(part[0], part[1], part[2]); // invalid for a day that does not exist
}

QDate Query::variantDate(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QString) {
        const QString& s = *static_cast<const QString*>(v.constData());
        const QDate d = isoDate(s);
        if (d.isValid())
            return d;
    }
    // Anything but the plain ISO day (a time of day, blanks around it) the long way.
    return variantDateTime(v).date();
}
