#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class Connection;
class QSocketNotifier;
class QTimer;

// A change that another program copy committed: its table (MUZSTVA, SUTAZ, SUTAZ_MUZSTVA,
// VYSLEDKY), its competition (0 for a team) and its record (the team for a membership). An empty
// table means that anything may have changed: the watcher lost track for a while.
struct RecordChange
{
    QString table;
    qint64 competition = 0;
    qint64 record = 0;

    bool anything() const { return table.isEmpty(); }
};

// Whether any of the changes touches one of `tables`, of the competition (0: of any) or of no
// competition (a team).
bool concerns(const QList<RecordChange>& changes, const QStringList& tables, qint64 competition = 0);
// Whether one of the changes is that record (or anything).
bool concernsRecord(const QList<RecordChange>& changes, const QString& table, qint64 record,
                    qint64 competition = 0);

// Tells the open windows what other copies of the program saved, without re-reading the data.
// On the server it listens for the notices the history's trigger sends at each commit, woken by
// the connection's socket; on the file it asks every kPollMs whether another connection committed
// (PRAGMA data_version, which this connection's own commits leave alone) and then reads only the
// history's new rows. The program's own saves are not announced: the window that saved reloads
// by itself. A lost server connection is made again by the watcher itself, without waiting for the
// server, first after kReconnectMs and then at growing pauses up to kMaxReconnectMs, until it is
// back; then everything counts as changed.
class ChangeWatcher : public QObject
{
    Q_OBJECT
public:
    explicit ChangeWatcher(Connection& connection, QObject* parent = nullptr);
    ~ChangeWatcher() override;

    // Watches the connection as it is now and whatever it is opened as later.
    void start();
    void stop();
    bool started() const;

    // Looks at once instead of at the next tick.
    void check();
    // False while the server's connection is lost: other copies' saves are not heard until it is
    // made again. Always true on the file.
    bool following() const { return m_following; }

    static constexpr int kPollMs = 500;
    // How often a lost server connection is tried again.
    static constexpr int kReconnectMs = 1000;
    static constexpr int kMaxReconnectMs = 8000;
    // Notices that arrive together are handed on as one batch after this pause.
    static constexpr int kGatherMs = 30;
    // More new rows of the history than this at once count as "anything changed".
    static constexpr int kMaxRows = 1000;

Q_SIGNALS:
    void changed(const QList<RecordChange>& changes);
    void followingChanged(bool following);

private:
    void arm();
    void disarm();
    void setFollowing(bool following);
    void pollFile();
    qint64 fileVersion() const;
    qint64 lastHistory() const;
    void readServer();
    void gather(const QList<RecordChange>& changes);
    void flush();

    Connection& m_conn;
    QTimer* m_tick;
    QTimer* m_gather;
    std::unique_ptr<QSocketNotifier> m_socket;
    QList<RecordChange> m_pending;
    // What the watcher is armed on: the file's handle or the server's connection number.
    const void* m_file = nullptr;
    int m_serverConnection = 0;
    QString m_schema;
    qint64 m_dataVersion = -1;
    qint64 m_lastHistory = 0;
    int m_ownChanges = 0;
    bool m_following = true;
    // Since the last failed attempt to connect again, and the pause before the next one.
    QElapsedTimer m_retry;
    int m_retryMs = kReconnectMs;
};
