#include "core/records/ChangeWatcher.h"

#include "core/store/Database.h"
#include "core/store/ServerSchema.h"
#include "core/store/ServerStore.h"
#include "core/util/Error.h"

#include <QSocketNotifier>
#include <QTimer>
#include <sqlite3.h>

#include <algorithm>
#include <utility>

namespace {

bool sameCompetition(const RecordChange& c, qint64 competition)
{
    return competition == 0 || c.competition == 0 || c.competition == competition;
}

} // namespace

bool concerns(const QList<RecordChange>& changes, const QStringList& tables, qint64 competition)
{
    for (const RecordChange& c : changes) {
        if (c.anything() || (tables.contains(c.table) && sameCompetition(c, competition)))
            return true;
    }
    return false;
}

bool concernsRecord(const QList<RecordChange>& changes, const QString& table, qint64 record,
                    qint64 competition)
{
    for (const RecordChange& c : changes) {
        if (c.anything() || (c.table == table && c.record == record && sameCompetition(c, competition)))
            return true;
    }
    return false;
}

ChangeWatcher::ChangeWatcher(Connection& connection, QObject* parent)
    : QObject(parent), m_conn(connection), m_tick(new QTimer(this)), m_gather(new QTimer(this))
{
    m_tick->setInterval(kPollMs);
    m_gather->setSingleShot(true);
    m_gather->setInterval(kGatherMs);
    connect(m_tick, &QTimer::timeout, this, &ChangeWatcher::check);
    connect(m_gather, &QTimer::timeout, this, &ChangeWatcher::flush);
}

ChangeWatcher::~ChangeWatcher() = default;

void ChangeWatcher::start()
{
    m_tick->start();
    check();
}

void ChangeWatcher::stop()
{
    m_tick->stop();
    m_gather->stop();
    m_pending.clear();
    disarm();
    setFollowing(true);
}

bool ChangeWatcher::started() const
{
    return m_tick->isActive();
}

void ChangeWatcher::check()
{
    // Called from the event loop: nothing may leave it. What failed is tried again at the next tick.
    try {
        if (!m_conn.connected()) {
            disarm();
            return;
        }
        if (ServerStore* server = m_conn.server()) {
            // A lost connection is made again here, without waiting, so that the notices come
            // again without the program's next statement; while it cannot be, nobody hears them.
            if (server->socket() < 0 && !server->inTransaction()) {
                setFollowing(false);
                // An attempt under way goes on at every look; a new one waits longer after each
                // that failed, so that a server refusing the login is not asked every second.
                if (server->reconnecting() || !m_retry.isValid() || m_retry.hasExpired(m_retryMs)) {
                    if (!server->reconnectWithoutWaiting() && !server->reconnecting()) {
                        m_retry.start();
                        m_retryMs = qMin(2 * m_retryMs, kMaxReconnectMs);
                    }
                }
            }
            if (server->connectionNumber() != m_serverConnection) {
                // LISTEN inside a transaction would wait for its end, and die with a roll-back; a
                // connection still lost is listened on once it is made again.
                if (server->inTransaction() || server->socket() < 0)
                    return;
                const bool again = m_serverConnection != 0;
                arm();
                // Whatever was saved while the connection was down was never announced.
                if (again)
                    gather({RecordChange{}});
            }
            setFollowing(server->socket() >= 0);
            readServer();
            return;
        }
        if (m_conn.handle() != m_file) {
            const bool again = m_file != nullptr;
            arm();
            if (again)
                gather({RecordChange{}});
        }
        pollFile();
    } catch (const AppError& e) {
        qWarning("changes: %s", qPrintable(e.message()));
    }
}

void ChangeWatcher::arm()
{
    disarm();
    if (ServerStore* server = m_conn.server()) {
        Query q(m_conn);
        q.setSql(QStringLiteral("SELECT current_schema() AS S"));
        q.open();
        m_schema = q.asString(QStringLiteral("S"));
        server->listen(QLatin1String(kChangeChannel));
        m_serverConnection = server->connectionNumber();
        if (server->socket() >= 0) {
            m_socket = std::make_unique<QSocketNotifier>(server->socket(), QSocketNotifier::Read);
            connect(m_socket.get(), &QSocketNotifier::activated, this, &ChangeWatcher::readServer);
        }
        return;
    }
    m_ownChanges = sqlite3_total_changes(m_conn.handle());
    m_dataVersion = fileVersion();
    m_lastHistory = lastHistory();
    m_file = m_conn.handle();
}

void ChangeWatcher::setFollowing(bool following)
{
    if (following == m_following)
        return;
    m_following = following;
    if (following) {
        m_retry.invalidate();
        m_retryMs = kReconnectMs;
    }
    m_tick->setInterval(following ? kPollMs : kReconnectMs);
    Q_EMIT followingChanged(following);
}

void ChangeWatcher::disarm()
{
    m_socket.reset();
    m_file = nullptr;
    m_serverConnection = 0;
}

qint64 ChangeWatcher::fileVersion() const
{
    Query q(m_conn);
    q.setSql(QStringLiteral("PRAGMA data_version"));
    q.open();
    return q.cell(0, 0).toLongLong();
}

qint64 ChangeWatcher::lastHistory() const
{
    Query q(m_conn);
    q.setSql(QStringLiteral("SELECT COALESCE(MAX(ID), 0) AS N FROM HISTORIA"));
    q.open();
    return q.asInteger(QStringLiteral("N"));
}

void ChangeWatcher::pollFile()
{
    // This connection's own writes, counted by SQLite without touching the file.
    const int own = sqlite3_total_changes(m_conn.handle());
    const qint64 version = fileVersion();
    if (version == m_dataVersion) {
        if (own != m_ownChanges) {
            // Only this copy wrote: its history rows are no news to it. Read between two looks
            // at the version, so that another copy's commit in between is never skipped.
            const qint64 last = lastHistory();
            if (fileVersion() == version) {
                m_lastHistory = last;
                m_ownChanges = own;
            }
        }
        return;
    }
    Query q(m_conn);
    q.setSql(QStringLiteral(
        "SELECT ID, TABULKA, ID_SUTAZ, ZAZNAM FROM HISTORIA WHERE ID > ? ORDER BY ID LIMIT ?"));
    q.setParams({m_lastHistory, kMaxRows + 1});
    q.open();
    QList<RecordChange> changes;
    if (q.recordCount() > kMaxRows) {
        changes.append(RecordChange{});
        m_lastHistory = lastHistory();
    } else {
        // Rows this copy wrote since the last look come along when another copy committed too:
        // one list read for both.
        for (; !q.eof(); q.next()) {
            changes.append(RecordChange{q.asString(QStringLiteral("TABULKA")),
                                        q.asInteger(QStringLiteral("ID_SUTAZ")),
                                        q.asInteger(QStringLiteral("ZAZNAM"))});
            m_lastHistory = q.asInteger(QStringLiteral("ID"));
        }
    }
    // The version was read before the rows: a commit in between is among them, never lost.
    m_dataVersion = version;
    m_ownChanges = own;
    if (!changes.isEmpty())
        gather(changes);
}

void ChangeWatcher::readServer()
{
    ServerStore* server = m_conn.server();
    if (!server || server->connectionNumber() != m_serverConnection)
        return;
    QList<QByteArray> payloads;
    if (!server->takeNotices(payloads)) {
        // A closed socket reads as always ready: the notifier goes until the connection is made
        // again, which the next look starts.
        m_socket.reset();
        setFollowing(false);
        return;
    }
    QList<RecordChange> changes;
    for (const QByteArray& payload : payloads) {
        // "TABLE COMPETITION RECORD SCHEMA"; the schema's name may hold blanks.
        const QString text = QString::fromUtf8(payload);
        const QStringList parts = text.split(QLatin1Char(' '));
        if (parts.size() < 4 || parts.mid(3).join(QLatin1Char(' ')) != m_schema)
            continue;
        changes.append(RecordChange{parts.at(0), parts.at(1).toLongLong(), parts.at(2).toLongLong()});
    }
    if (!changes.isEmpty())
        gather(changes);
}

void ChangeWatcher::gather(const QList<RecordChange>& changes)
{
    if (m_pending.size() + changes.size() > kMaxRows)
        m_pending = {RecordChange{}};
    for (const RecordChange& c : changes) {
        if (!m_pending.isEmpty() && m_pending.first().anything())
            break;
        const bool known = std::any_of(m_pending.cbegin(), m_pending.cend(), [&](const RecordChange& p) {
            return p.table == c.table && p.competition == c.competition && p.record == c.record;
        });
        if (!known)
            m_pending.append(c);
    }
    if (!m_gather->isActive())
        m_gather->start();
}

void ChangeWatcher::flush()
{
    if (m_pending.isEmpty())
        return;
    const QList<RecordChange> changes = std::exchange(m_pending, {});
    Q_EMIT changed(changes);
}
