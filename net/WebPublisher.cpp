/*
 * Publishes the site in the background after changes. changed() and publishNow() mark work as
 * pending; a timer or a direct call leads to start(), which prepares a job, takes the lock and
 * hands the job to a single worker thread. The worker runs runPublish() and posts the outcome to
 * the publisher's thread, where done() frees the worker and the lock and decides whether to go
 * again. What both threads need while the program closes lies in Shared.
 */
#include "net/WebPublisher.h"

#include "core/util/Clock.h"
#include "net/WebSettings.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QMutex>
#include <QThread>
#include <QTimer>
#include <atomic>

PublishOutcome runPublish(const PublishJob& job)
{
    PublishOutcome outcome;
    // PublishError derives from AppError, so it is caught first, or its kind would be lost to
    // Local. Errors become an outcome here because an exception leaving the worker's function
    // would end the program.
    try {
        const auto uploader = makeUploader(job.place, job.login);
        outcome.report = syncSite(*uploader, job.files, {false, job.localManifest});
        outcome.ok = true;
    } catch (const PublishError& e) {
        outcome.failure = e.kind();
        outcome.message = e.message();
    } catch (const AppError& e) {
        outcome.failure = PublishFailure::Local;
        outcome.message = e.message();
    } catch (const std::exception&) {
        outcome.failure = PublishFailure::Local;
        outcome.message = QStringLiteral("Zverejnenie sa nepodarilo pre vnútornú chybu programu.");
    }
    return outcome;
}

// What the worker's host question reaches back through: it outlives the publisher when the
// worker is still asking while the program closes.
struct WebPublisher::Shared
{
    QObject context; // lives on the publisher's thread
    std::function<bool(const QString&, const QString&)> ask;
    std::atomic<bool> closing{false};
};

WebPublisher::WebPublisher(Prepare prepare, QObject* parent)
    : QObject(parent), m_prepare(std::move(prepare)), m_shared(std::make_shared<Shared>()),
      m_quiet(new QTimer(this)), m_latest(new QTimer(this)), m_retry(new QTimer(this))
{
    for (QTimer* t : {m_quiet, m_latest, m_retry}) {
        t->setSingleShot(true);
        connect(t, &QTimer::timeout, this, &WebPublisher::start);
    }
    setDelays(kQuietMs, kLatestMs, kRetryMs);
}

WebPublisher::~WebPublisher()
{
    // Set before the wait: it cancels the transfer, answers host questions with no, and keeps a
    // posted outcome from calling done(), which would delete m_worker inside this loop.
    m_shared->closing = true;
    if (m_worker) {
        // The worker may be waiting for a host question on this thread: events keep flowing.
        while (!m_worker->wait(20))
            QCoreApplication::processEvents();
        delete m_worker;
    }
}

void WebPublisher::setDelays(int quietMs, int latestMs, int retryMs)
{
    m_quiet->setInterval(quietMs);
    m_latest->setInterval(latestMs);
    m_retry->setInterval(retryMs);
}

void WebPublisher::setHostQuestion(std::function<bool(const QString&, const QString&)> ask)
{
    m_shared->ask = std::move(ask);
}

void WebPublisher::setLock(std::function<bool()> acquire, std::function<void()> release)
{
    m_acquire = std::move(acquire);
    m_release = std::move(release);
}

void WebPublisher::changed()
{
    m_pending = true;
    m_retry->stop();
    if (m_worker)
        return; // published again once this one ends
    // Each change restarts the quiet timer but not the latest one, which caps the wait. With 1000
    // and 3000 ms and a change every 500 ms, the quiet timer keeps being put off and start() runs
    // 3000 ms after the first change.
    m_quiet->start();
    if (!m_latest->isActive())
        m_latest->start();
}

void WebPublisher::publishNow()
{
    m_pending = true;
    // While a worker runs, this makes done() start again without the quiet wait.
    m_now = true;
    if (!m_worker)
        start();
}

void WebPublisher::start()
{
    m_quiet->stop();
    m_latest->stop();
    m_retry->stop();
    // `prepare` may ask the user (a password), and a timer may fire again inside that question.
    if (m_worker || !m_pending || m_preparing)
        return;
    m_now = false;
    QString why;
    std::optional<PublishJob> job;
    m_preparing = true;
    try {
        job = m_prepare(why);
    } catch (const AppError& e) {
        why = e.message();
        // A thrown error is tried again by timer; an empty job without one is not.
        m_retry->start();
    }
    m_preparing = false;
    if (!job) {
        // Nothing to publish (no place set): the change waits for the next save or request.
        if (!why.isEmpty())
            setStatus(QStringLiteral("Web neaktualizovaný: %1").arg(why));
        return;
    }
    if (m_acquire && !m_acquire()) {
        setStatus(QStringLiteral("Web aktualizuje iná kópia programu; skúsim to znova neskôr."));
        m_retry->start();
        return;
    }
    // Cleared only now, so a failed prepare or a taken lock leaves the change pending. A change
    // made while the worker runs sets it again for done().
    m_pending = false;
    const std::shared_ptr<Shared> shared = m_shared;
    job->login.acceptNewHost = [shared](const QString& host, const QString& fingerprint) {
        bool yes = false;
        if (!shared->ask || shared->closing)
            return false;
        // The worker sleeps until the lambda has run on the publisher's thread, so capturing
        // locals by reference works. `closing` is read again there, as it may have been set since
        // the check above.
        QMetaObject::invokeMethod(
            &shared->context, [&] { yes = !shared->closing && shared->ask(host, fingerprint); },
            Qt::BlockingQueuedConnection);
        return yes;
    };
    job->login.cancel = &shared->closing; // the worker's lambda keeps `shared` alive
    setStatus(QStringLiteral("Web sa aktualizuje…"));
    m_worker = QThread::create([this, shared, work = std::move(*job)] {
        const PublishOutcome outcome = runPublish(work);
        // Queued to the publisher's thread. The publisher may be gone when this runs, so `closing`
        // is read from Shared before `this` is used.
        QMetaObject::invokeMethod(&shared->context, [this, shared, outcome] {
            if (!shared->closing)
                done(outcome);
        });
    });
    m_worker->start();
}

void WebPublisher::done(const PublishOutcome& outcome)
{
    // The outcome is posted from inside the thread's function, so the thread may still be
    // finishing, and a running QThread must not be deleted.
    m_worker->wait();
    delete m_worker;
    m_worker = nullptr;
    // Given back before the restart below, where start() takes the lock anew.
    if (m_release)
        m_release();
    m_last = outcome;
    if (outcome.ok) {
        setStatus(QStringLiteral("Web aktualizovaný %1").arg(Clock::now().toString(QStringLiteral("H:mm"))));
    } else {
        // The change is not lost: it stays pending until a publish succeeds.
        m_pending = true;
        setStatus(QStringLiteral("Web neaktualizovaný: %1").arg(shortReason(outcome.failure)),
                  outcome.message);
    }
    if (m_pending) {
        // A publishNow() made meanwhile goes at once, even after a failure; a change made during a
        // successful publish waits for quiet again; a failure waits for the retry timer.
        if (m_now)
            start();
        else if (outcome.ok)
            changed();
        else
            m_retry->start();
    }
    Q_EMIT finished();
}

void WebPublisher::setStatus(const QString& status, const QString& detail)
{
    if (status == m_status && detail == m_detail)
        return;
    m_status = status;
    m_detail = detail.isEmpty() ? status : detail;
    Q_EMIT statusChanged(status);
}

QString WebPublisher::shortReason(PublishFailure failure)
{
    // Without a default case, a compiler that checks enum switches can point out a new value that
    // has no text here.
    switch (failure) {
    case PublishFailure::Unreachable:
        return QStringLiteral("server je nedostupný");
    case PublishFailure::LoginRefused:
        return QStringLiteral("server odmietol prihlásenie");
    case PublishFailure::HostKey:
        return QStringLiteral("kľúč servera nie je overený");
    case PublishFailure::Certificate:
        return QStringLiteral("certifikát servera sa nepodarilo overiť");
    case PublishFailure::DiskFull:
        return QStringLiteral("na serveri je plný disk");
    case PublishFailure::Refused:
        return QStringLiteral("server odmietol zápis");
    case PublishFailure::Local:
        break;
    }
    return QStringLiteral("zápis sa nepodaril");
}
