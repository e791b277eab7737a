/*
 * Hiding lowers a wait count, never below zero, and brings the registered main window forward
 * whatever the count.
 */
#include "widgets/UWait.h"

#include <QMutex>
#include <QPointer>
#include <QWidget>

namespace {
int g_waits = 0;
QMutex g_lock;
QPointer<QWidget> g_notice;
QPointer<QWidget> g_main;
} // namespace

void setWaitMainWindow(QWidget* w)
{
    g_main = w;
}

int waitNoticeCount()
{
    return g_waits;
}

void HideWaitNotice()
{
    if (g_waits > 0) {
        QMutexLocker lock(&g_lock);
        --g_waits;
        if (g_waits == 0 && g_notice)
            g_notice->close();
    }
    // Null until a window is registered and again after its destruction, since QPointer clears
    // itself.
    if (g_main) {
        g_main->raise();
        g_main->activateWindow();
    }
}
