/*
 * Passes the watcher's batches through the window's own filter and turns a match into a call of
 * its refresh; while another modal window is active, a single-shot timer asks again every 250 ms
 * instead.
 */
#include "widgets/LiveRefresh.h"

#include "core/records/ChangeWatcher.h"
#include "widgets/SlotGuard.h"
#include "widgets/Udm.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

LiveRefresh::LiveRefresh(QWidget* window, std::function<void()> refresh)
    : QObject(window), m_window(window), m_refresh(std::move(refresh)), m_retry(new QTimer(this))
{
    m_retry->setSingleShot(true);
    m_retry->setInterval(kRetryMs);
    connectGuarded(m_retry, &QTimer::timeout, this, &LiveRefresh::request);
}

void LiveRefresh::follow(Concerns concerns)
{
    // Dropping the earlier connection first keeps a repeated call from handling each batch twice.
    stop();
    m_concerns = std::move(concerns);
    m_changes = connectGuarded(&dm->Zmeny, &ChangeWatcher::changed, this, &LiveRefresh::changesArrived);
}

void LiveRefresh::stop()
{
    disconnect(m_changes);
    m_retry->stop();
}

void LiveRefresh::settled()
{
    m_retry->stop();
}

void LiveRefresh::changesArrived(const QList<RecordChange>& changes)
{
    if (m_window->isVisible() && m_concerns && m_concerns(changes))
        request();
}

void LiveRefresh::request()
{
    // A hidden window drops the request without restarting the timer.
    if (!m_window->isVisible())
        return;
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != m_window) {
        m_retry->start();
        return;
    }
    m_refresh();
}
