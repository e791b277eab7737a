#pragma once

// The one way tests drive a modal window.

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace modal_detail {

inline std::string typeName(const std::type_info& type)
{
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

// Closes a modal window the way its Esc key or close box would, so that its loop returns.
inline void closeModal(QWidget* window)
{
    if (auto* dialog = qobject_cast<QDialog*>(window))
        dialog->reject();
    else
        window->close();
}

} // namespace modal_detail

// Runs `open`, which brings up a modal window of type W (with exec(), blocking in the window's
// own loop, or with show() or open(), returning at once). Polls every 10 ms, at most timeoutMs
// in all, until QApplication::activeModalWidget() is a W, then runs `steps` on it (with the
// window, or with no argument), once. When no W opens in time the test fails with a message
// naming W and the window that was open instead, which is closed so that `open` returns.
// A check that fails inside the steps closes the window too, so a failing test never waits for a
// user. Nothing of it runs after the call returns: the steps may capture locals by reference.
// Returns false when the test has failed; the caller then returns:
//     if (!driveModal<TfExport>([&] { fTabulka->Button4Click(); }, [&](TfExport* w) { ... }))
//         return;
// The caller's place comes from the compilers' builtins: clang 14 has no std::source_location.
template <class W, class Open, class Steps>
[[nodiscard]] bool driveModal(Open&& open, Steps&& steps, int timeoutMs = 5000,
                              const char* whereFile = __builtin_FILE(), int whereLine = __builtin_LINE())
{
    bool ran = false;
    QString otherWindow;
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* active = QApplication::activeModalWidget();
        if (auto* window = dynamic_cast<W*>(active)) {
            ran = true;
            poll.stop();
            const QPointer<QWidget> alive(window);
            if constexpr (std::is_invocable_v<Steps&, W*>)
                steps(window);
            else
                steps();
            if (QTest::currentTestFailed() && alive && alive->isVisible())
                modal_detail::closeModal(alive);
        } else if (clock.hasExpired(timeoutMs)) {
            poll.stop();
            if (active) {
                otherWindow = QString::fromLatin1(active->metaObject()->className());
                modal_detail::closeModal(active);
            }
        }
    });
    poll.start();
    open();
    // A window shown without a loop of its own may still be on its way.
    while (poll.isActive())
        QTest::qWait(10);
    if (QTest::currentTestFailed())
        return false;
    if (!ran) {
        QString message = QStringLiteral("No modal window of type %1 opened within %2 ms")
                              .arg(QString::fromStdString(modal_detail::typeName(typeid(W))))
                              .arg(timeoutMs);
        if (!otherWindow.isEmpty())
            message += QStringLiteral(" (a %1 was open instead)").arg(otherWindow);
        QTest::qFail(qPrintable(message), whereFile, whereLine);
        return false;
    }
    return true;
}
