#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

#include "core/store/ServerStore.h"

struct sqlite3;
class FileUse;
class QCollatorSortKey;
class SlovakCollation;

// Name of the collation that orders and compares names as a Slovak reader expects
// (Č after C, Š after S, letter case ignored). Statements name it explicitly.
inline constexpr const char* kSlovakCollation = "SLOVAK";

// The computer account this program runs under: who changed the file, for its history.
QString computerAccount();

// One connection to the league's records: the encrypted database file, or a PostgreSQL server
// (ServerStore.h). Everything above this layer runs the same statements on both.
class Connection
{
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens an existing file with the given key and checks its tables and their columns at
    // once, so that a wrong key or a file that is not ours fails here. The key bytes are wiped
    // afterwards. A file of an older schema version is upgraded (SchemaVersions.h); one of a newer
    // program is refused. While another copy of the program replaces the file (FileUse.h), the
    // open waits for it. Any failure throws AppError, in words for the user, and leaves the
    // connection closed.
    void open(const QString& path, QByteArray key);
    // Connects to a server (a libpq connection string or "service=NAME"), checks its tables and
    // upgrades an older schema as open() does, failing as it does. The login prompt is asked when
    // the server wants a password that the setting and ~/.pgpass do not give.
    void openServer(const QString& conninfo);
    // Connects to a server without looking at its tables: for setting up an empty database.
    // Throws AppError when the server cannot be reached.
    void connectServer(const QString& conninfo);
    static void setLoginPrompt(ServerLoginPrompt prompt);
    bool isServer() const { return m_server != nullptr; }
    // Where the records live, for the status strip: the file's path or "user@host/database".
    QString location() const;
    // Creates a new file (it must not exist yet, mode 0600) protected by the key.
    void create(const QString& path, QByteArray key);
    void close();
    bool connected() const { return m_db != nullptr || m_server != nullptr; }
    // The file's handle; null on a server.
    sqlite3* handle() const { return m_db; }
    ServerStore* server() const { return m_server.get(); }
    // The key that orders a text as the file's SLOVAK collation does, from the keys the
    // collation keeps: rows already read sort by a lookup a row instead of two a comparison.
    QCollatorSortKey slovakKey(const QString& text) const;

    // Runs statements that return no rows; values are bound to the "?" placeholders.
    void execute(const QString& sql, const QVariantList& params = {});
    // The key of this connection's own last insert.
    qint64 lastInsertId() const;
    // Rows the last INSERT, UPDATE or DELETE of this connection touched (its triggers' not counted).
    qint64 lastChanges() const;
    // Who works on this connection, as the history records it: the server login, or the
    // computer account for the file.
    QString userName() const;

    void beginTransaction();
    void commit();
    void rollback();
    bool inTransaction() const;

    // Milliseconds a statement waits while another process holds the file locked.
    static constexpr int kBusyTimeoutMs = 10000;

private:
    void configure();
    static int waitWhileBusy(void* self, int attempt);
    sqlite3* m_db = nullptr;
    std::unique_ptr<FileUse> m_use; // the file's lock beside it, while it is open
    std::unique_ptr<ServerStore> m_server;
    SlovakCollation* m_slovak = nullptr; // owned by SQLite, which deletes it on closing
    qint64 m_busySince = 0;
};

// Runs a group of statements as one: rolled back unless commit() was reached. Inside another
// transaction it is a savepoint of it, so that a save made of smaller saves stays one.
class Transaction
{
public:
    explicit Transaction(Connection& c);
    ~Transaction();
    void commit();

private:
    Connection& m_conn;
    bool m_nested = false;
    bool m_done = false;
};

// A statement object with a client-side cursor: open() fetches all rows into memory.
//
// Cursor rules the lists and the search rely on: a freshly opened result has its end flag
// set only when it is empty; next() from the last row keeps the last row current and sets
// the end flag; first() clears the end flag when there are rows.
class Query : public QObject
{
    Q_OBJECT
public:
    using DisplayRule = std::function<QString(const Query&, int row)>;

    explicit Query(Connection& connection, QObject* parent = nullptr);
    ~Query() override;

    void close();
    void setSql(const QString& sql);
    const QString& sql() const { return m_sql; }
    void clearSql() { setSql(QString()); }
    // Values for the "?" placeholders, bound in order when the statement runs.
    void setParams(const QVariantList& params) { m_params = params; }
    void addParam(const QVariant& value) { m_params.append(value); }

    void open();
    void execSql();
    // Runs the statement and hands each row to `row` as it is read, in a buffer that is filled
    // again for the next row; the query keeps no rows. For a long result turned at once into
    // the caller's own records, without holding it twice.
    using RowSink = std::function<void(QVector<QVariant>& row)>;
    void forEachRow(const RowSink& row);
    // The same a few rows at a time, for a reader that does other work in between: openStream
    // runs the statement, each readRows hands over up to `rows` rows and says whether more are
    // left. The statement stays under way until its last row or close().
    void openStream();
    bool readRows(int rows, const RowSink& row);
    bool active() const { return m_active; }

    // Cursor.
    void first();
    void next();
    void last();
    bool eof() const { return m_eof; }
    bool isEmpty() const { return m_rows.isEmpty(); }
    int recordCount() const { return int(m_rows.size()); }
    int recNo() const { return m_row; } // 0-based current row, -1 when empty
    void setRecNo(int row);

    // Fields of the result, by name (case-insensitive) on the current row.
    int fieldCount() const { return int(m_names.size()); }
    const QStringList& fieldNames() const { return m_names; }
    int fieldIndex(const QString& name) const; // -1 when missing
    QVariant value(const QString& name) const;
    bool isNull(const QString& name) const;
    QString asString(const QString& name) const;
    qint64 asInteger(const QString& name) const;
    bool asBoolean(const QString& name) const;
    double asFloat(const QString& name) const;
    QDateTime asDateTime(const QString& name) const;
    // The day of a stored date, read without a trip through the local time zone.
    QDate asDate(const QString& name) const;

    // The same by row and column, for a grid model.
    QVariant cell(int row, int column) const;
    // The same without a copy, for a walk over many rows; a null value outside the result.
    const QVariant& cellRef(int row, int column) const;
    QString cellText(int row, int column) const;
    // Display text of a cell: the field's display rule when it has one, else its text.
    QString displayText(int row, int column) const;
    void setDisplayRule(const QString& fieldName, DisplayRule rule);

    Connection& connection() const { return m_conn; }

    static QString variantText(const QVariant& v);
    static qint64 variantInteger(const QVariant& v);
    static bool variantBoolean(const QVariant& v);
    static QDateTime variantDateTime(const QVariant& v);
    // The day of variantDateTime(v); invalid for an empty value, AppError for text that is no date.
    static QDate variantDate(const QVariant& v);
    // The day of a stored "yyyy-MM-dd" text; invalid when the text is not exactly that.
    static QDate isoDate(QStringView text);

Q_SIGNALS:
    void opened();
    void closed();
    void currentRowChanged(int row);

private:
    struct Stream;
    std::unique_ptr<Stream> start();
    void run(const RowSink* sink); // null: no result wanted
    void moveTo(int row);
    int column(const QString& name) const;

    Connection& m_conn;
    QString m_sql;
    QVariantList m_params;
    QStringList m_names;
    QVector<QVector<QVariant>> m_rows;
    QVector<DisplayRule> m_rules;
    int m_row = -1;
    bool m_eof = true;
    bool m_active = false;
    std::unique_ptr<Stream> m_stream; // a statement read a few rows at a time
};
