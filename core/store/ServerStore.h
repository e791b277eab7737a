#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

#include "core/util/Error.h"

struct pg_conn;

// What the user types when the server asks for a login. The password never reaches a file.
struct ServerLogin
{
    QString user;
    QByteArray password;
};

// Asked when the server wants a password that neither the setting nor ~/.pgpass gives: the
// server's name, why it asks again (empty the first time) and the user it would use. No answer
// (the user cancelled) ends the attempt.
using ServerLoginPrompt = std::function<bool(const QString& server, const QString& why, ServerLogin& login)>;

// How the windows wait for a server that has not answered a statement within a second
// (widgets/ServerWait.h): they show that they wait, stay drawn, and let the user give up.
// `answered` reads what came and says whether the whole answer is there; `cancel` asks the server
// to stop the statement, which then ends in an error. Returns once `answered` says so. Without
// one (the tool) a statement just waits for its answer, at most the lock wait it sets.
using ServerWaiter =
    std::function<void(const std::function<bool()>& answered, const std::function<void()>& cancel)>;

// The server cannot be reached (down, or the network gone): nothing of the statement, nor of the
// transaction it belonged to, was kept, and the same work may be tried again once it is back.
class ServerUnreachable : public AppError
{
public:
    using AppError::AppError;
};

// The server refused a statement (its SQLSTATE says so): nothing of the transaction it belonged to
// was kept. The message says why in Slovak. A missing right (42501, also a refusal of row-level
// security) is told apart: the login's rights may have changed since the program read them.
class ServerRefused : public AppError
{
public:
    ServerRefused(QString message, QByteArray code) : AppError(std::move(message)), m_code(std::move(code)) {}
    const QByteArray& code() const { return m_code; }
    bool noRight() const { return m_code == "42501"; }

private:
    QByteArray m_code;
};

// The league's records on a PostgreSQL server, reached through libpq. It runs the statements the
// program writes for the file: "?" placeholders become "$n", values are bound by type, and the
// rows come back as the file gives them (whole numbers as integers, days as ISO text, column
// names in capitals as they are written in the statements).
class ServerStore
{
public:
    ServerStore() = default;
    ~ServerStore();
    ServerStore(const ServerStore&) = delete;
    ServerStore& operator=(const ServerStore&) = delete;

    // Connects with a libpq connection string or "service=NAME". A TCP host is reached over TLS
    // with its certificate checked unless the setting says otherwise. Throws AppError saying why
    // not, in Slovak, naming the server.
    void open(const QString& conninfo, const ServerLoginPrompt& prompt);
    void close();
    bool connected() const { return m_conn != nullptr; }
    // The libpq connection, for measuring a bare statement beside the store's own work.
    pg_conn* handle() const { return m_conn; }

    // Runs statements without a result; several separated by ";" only when nothing is bound.
    void execute(const QString& sql, const QVariantList& params);
    // Runs one statement and takes its rows.
    void query(const QString& sql, const QVariantList& params, QStringList& names,
               QVector<QVector<QVariant>>& rows);
    qint64 lastInsertId();
    // Rows the last statement inserted, changed or deleted.
    qint64 changes() const { return m_changes; }
    // A name or a text written into a statement that cannot bind it (CREATE ROLE, GRANT):
    // quoted by libpq for this connection's encoding.
    QString quoteIdentifier(const QString& name) const { return quoted(name, true); }
    QString quoteLiteral(const QString& text) const { return quoted(text, false); }
    // A login's password as the server stores it (a SCRAM verifier), made here, so that the
    // password itself never travels in a statement the server could log.
    QString passwordVerifier(const QByteArray& password, const QString& user) const;

    void begin();
    void commit();
    void rollback();
    bool inTransaction() const;

    // Listens for the notices sent on `channel` (NOTIFY), on this connection and again on every
    // connection made after a loss.
    void listen(const QString& channel);
    // Makes a lost connection again without waiting for the server: each call moves the attempt
    // on by what the server has answered (waiting a few milliseconds at most) and starts a new
    // one after a failed one. True once connected again, as a statement would have connected
    // (connectionNumber() grows, the notices are listened to again); false while the server cannot
    // be reached yet. Never inside a transaction, whose roll-back comes first.
    bool reconnectWithoutWaiting();
    // Whether an attempt of reconnectWithoutWaiting is under way.
    bool reconnecting() const { return m_resetting || m_lookup; }
    // The connection's socket to wait on for notices; -1 without a connection.
    int socket() const;
    // Grows with each connection made, so that a watcher knows its socket and what it listened
    // to are gone.
    int connectionNumber() const { return m_connectionNumber; }
    // Reads what the server sent, without waiting, and hands over the payloads of the notices that
    // other sessions sent. False when the connection is lost: nothing more comes until a
    // statement connects again.
    bool takeNotices(QList<QByteArray>& payloads);

    // "user@host/database", as the status strip shows it.
    QString location() const;
    // The host for messages: a socket folder is shown as "localhost".
    QString host() const;
    // "user@host/database" as a setting names them, without connecting and never with its password;
    // "služba NAME" for a setting that names a service.
    static QString describe(const QString& conninfo);

    // The statement as the server reads it: placeholders numbered, nothing else changed.
    static QByteArray serverText(const QString& sql);

    // The one waiter of the program's windows, for every server connection.
    static void setWaiter(ServerWaiter waiter);

private:
    struct Result;
    Result run(const QString& sql, const QVariantList& params);
    // The answer to the statement just sent, waited for as the waiter shows it.
    Result answer();
    void ensureConnected();
    // Prepares a connection made again as a new one is: the session's settings and the notices.
    void madeAgain();
    // Whether the resolver has answered for the server's names (on a thread of its own, looked
    // at for a few milliseconds): libpq asks it while starting a connection, waiting.
    bool resolverAnswered();
    struct HostLookup;
    [[noreturn]] void fail(const Result& r, bool reading = false);
    QString quoted(const QString& text, bool identifier) const;

    pg_conn* m_conn = nullptr;
    // A connection lost inside a transaction must not let the rest of it run on a new one:
    // until the roll-back, every statement is refused.
    bool m_transaction = false;
    bool m_lostInTransaction = false;
    qint64 m_changes = 0;
    // The table of the last INSERT, whose own key counter tells its new key: lastval() would
    // give the history's key that the insert's trigger drew afterwards.
    QString m_insertTable;
    QHash<QString, QString> m_keyCounters; // table -> its sequence
    QString m_listening;                   // the channel, empty when nobody listens
    int m_connectionNumber = 0;
    // A statement is on its way: while a window waits for it, nothing else may use the connection.
    bool m_waiting = false;
    // A reconnection without waiting under way: what libpq waits for next and since when.
    bool m_resetting = false;
    int m_resetWants = 0;
    QElapsedTimer m_resetSince;
    std::shared_ptr<HostLookup> m_lookup;           // a look-up of the names before an attempt, under way
    static constexpr int kConnectTimeoutMs = 10000; // the connect_timeout a connection is opened with
    static constexpr int kReconnectStepMs = 50;
};
