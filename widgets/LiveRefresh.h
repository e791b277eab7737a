#pragma once

#include <QList>
#include <QObject>
#include <functional>

class QTimer;
class QWidget;
struct RecordChange;

// Keeps an open window up to date with what other program copies save (dm->Zmeny): a batch of
// changes that concerns the window runs its refresh at once when nothing lies over it, and
// otherwise once the dialogs over it are closed, since an editor, a question or a file dialog may
// still work on what the window shows.
class LiveRefresh : public QObject
{
    Q_OBJECT
public:
    using Concerns = std::function<bool(const QList<RecordChange>&)>;

    LiveRefresh(QWidget* window, std::function<void()> refresh);

    // Follows the watcher from now on; `concerns` picks the batches the window shows.
    void follow(Concerns concerns);
    void stop();
    // Refreshes now or as soon as the window is on top again.
    void request();
    // The window has read everything anew by itself: a refresh still waiting is not needed.
    void settled();

    static constexpr int kRetryMs = 250;

private:
    void changesArrived(const QList<RecordChange>& changes);

    QWidget* m_window;
    std::function<void()> m_refresh;
    Concerns m_concerns;
    QTimer* m_retry;
    QMetaObject::Connection m_changes;
};
