#pragma once

#include <QObject>

#include <type_traits>
#include <utility>

// Qt calls an exception that leaves a slot or an event override undefined behaviour, so every
// handler that can reach the core runs inside guarded(): a failure is reported as the
// program-wide handler reports it (caption "Turnajka"), the handler stops at the failing step,
// and the program goes on.

// Reports the exception being handled; call only from a catch block.
void reportCurrentException() noexcept;

// Runs a handler and reports what it throws. Returns false when it failed.
template <class F> bool guarded(F&& handler) noexcept
{
    try {
        std::forward<F>(handler)();
        return true;
    } catch (...) {
        reportCurrentException();
        return false;
    }
}

// QObject::connect for a handler that may fail: a member function of the receiver (its own or
// inherited) or any callable, with the signal's arguments. The pattern in a window:
//     connectGuarded(Button1, &QPushButton::clicked, this, &TfX::Button1Click);
//     connectGuarded(Button2, &QPushButton::clicked, this, [this] { ... });
// and in an event override, around the part that reaches the core:
//     guarded([this] { FormShow(); });
// A handler called directly (as tests do) still throws: the guard sits on the connection only.
template <class Sender, class Signal, class Receiver, class Object, class Ret, class... Args>
QMetaObject::Connection connectGuarded(Sender* sender, Signal signal, Receiver* receiver,
                                       Ret (Object::*slot)(Args...))
{
    static_assert(std::is_base_of_v<Object, Receiver>, "the slot must belong to the receiver");
    return QObject::connect(sender, signal, receiver,
                            [receiver, slot](Args... args) { guarded([&] { (receiver->*slot)(args...); }); });
}

namespace slot_guard_detail {
// Like Qt's own connect, a handler may ignore the signal's arguments.
template <class Functor, class... Args> void call(const Functor& handler, Args&&... args)
{
    if constexpr (std::is_invocable_v<const Functor&, Args...>)
        handler(std::forward<Args>(args)...);
    else
        handler();
}
} // namespace slot_guard_detail

template <class Sender, class Signal, class Functor>
QMetaObject::Connection connectGuarded(Sender* sender, Signal signal, QObject* context, Functor handler)
{
    return QObject::connect(sender, signal, context, [handler = std::move(handler)](auto&&... args) {
        guarded([&] { slot_guard_detail::call(handler, std::forward<decltype(args)>(args)...); });
    });
}
