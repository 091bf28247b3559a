#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <type_traits>
#include <utility>

/// The one guard around every handler: an exception ends the handler and shows the error box, nothing else.
namespace ErrorGuard {

/// Runs a handler; an exception it throws becomes the error box and the program goes on.
void Run(const std::function<void()>& handler) noexcept;

/// The error box's text: the message with a full stop added when it ends without one (the Chinese one after
/// Chinese words).
QString BoxText(const QString& message);

/// Shows the error box (caption "Marquetrix", an error icon, one OK button) for a message in the window's language.
void ShowErrorBox(const QString& message);

/// Connects a signal to a handler that runs inside the guard: an exception it throws becomes the error box and never
/// crosses the event loop. The handler is a member function of receiver or a function object; it takes the signal's
/// arguments or none. Every window connects its controls to their handlers through here.
template <class Sender, class Signal, class Receiver, class Handler>
QMetaObject::Connection Connect(Sender* sender, Signal signal, Receiver* receiver, Handler handler)
{
    return QObject::connect(sender, signal, receiver, [receiver, handler](const auto&... args) {
        Run([&] {
            if constexpr (std::is_member_function_pointer_v<Handler>) {
                if constexpr (std::is_invocable_v<Handler, Receiver*, decltype(args)...>)
                    std::invoke(handler, receiver, args...);
                else
                    std::invoke(handler, receiver);
            } else if constexpr (std::is_invocable_v<Handler, decltype(args)...>) {
                std::invoke(handler, args...);
            } else {
                std::invoke(handler);
            }
        });
    });
}

/// Tests replace the modal box: the handler receives the box's text instead. An empty handler restores the box.
void SetBoxHandler(std::function<void(const QString&)> handler);

} // namespace ErrorGuard
