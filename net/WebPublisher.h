#pragma once

#include "net/CurlUploader.h"
#include "net/SiteSync.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QThread;
class QTimer;

// One publish, with everything the worker thread needs copied into it.
struct PublishJob
{
    PublishPlace place;
    HostLogin login;
    QList<SiteFile> files;
    QString localManifest;
};

struct PublishOutcome
{
    bool ok = false;
    PublishFailure failure = PublishFailure::Refused; // when not ok
    QString message;                                  // when not ok: why, for the user
    SyncReport report;
};

// Runs a job to its end; every failure is an outcome, never an exception.
PublishOutcome runPublish(const PublishJob& job);

// Publishes the site in the background after saves: saves in quick succession are gathered into
// one publish, which starts at the latest `latestMs` after the first of them; the network is only
// ever waited for on a worker thread. A failed publish is tried again after `retryMs`, and a save
// made while a publish runs gets a publish of its own after it, so no change is left out.
class WebPublisher : public QObject
{
    Q_OBJECT
public:
    // `prepare` runs on this object's thread when a publish is due: it builds the site from the
    // records and says where it goes. None, with the reason in `why`, when nothing is to be published.
    using Prepare = std::function<std::optional<PublishJob>(QString& why)>;
    explicit WebPublisher(Prepare prepare, QObject* parent = nullptr);
    // Waits for a publish under way to end.
    ~WebPublisher() override;

    void setDelays(int quietMs, int latestMs, int retryMs);
    // Asked on this object's thread when a new host shows its key's fingerprint.
    void setHostQuestion(std::function<bool(const QString& host, const QString& fingerprint)> ask);
    // Keeps a second program copy from publishing at the same time: `acquire` is asked before a
    // publish starts (false: another copy publishes now, tried again later), `release` after it.
    void setLock(std::function<bool()> acquire, std::function<void()> release);

    // A save: the site is published after the gathering pause.
    void changed();
    // At once (or as soon as the publish under way ends).
    void publishNow();

    bool running() const { return m_worker != nullptr; }
    bool pending() const { return m_pending; }
    // "Web aktualizovaný 14:05", or why it is not; empty before the first publish.
    const QString& status() const { return m_status; }
    // The whole message behind a short status, for its bubble.
    const QString& statusDetail() const { return m_detail; }
    // The status's few words for a failure: "server je nedostupný", "na serveri je plný disk"...
    static QString shortReason(PublishFailure failure);
    const PublishOutcome& lastOutcome() const { return m_last; }

    static constexpr int kQuietMs = 10000;
    static constexpr int kLatestMs = 45000;
    static constexpr int kRetryMs = 120000;

Q_SIGNALS:
    void statusChanged(const QString& status);
    void finished();

private:
    void start();
    void done(const PublishOutcome& outcome);
    void setStatus(const QString& status, const QString& detail = {});

    struct Shared;
    Prepare m_prepare;
    std::function<bool()> m_acquire;
    std::function<void()> m_release;
    std::shared_ptr<Shared> m_shared;
    QTimer* m_quiet;
    QTimer* m_latest;
    QTimer* m_retry;
    QThread* m_worker = nullptr;
    bool m_pending = false;
    bool m_now = false;
    bool m_preparing = false;
    QString m_status;
    QString m_detail;
    PublishOutcome m_last;
};
