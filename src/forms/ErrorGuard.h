#pragma once

#include <QString>

#include <functional>

/// The one guard around every handler: an exception ends the handler and shows the error box, nothing else.
namespace ErrorGuard {

/// Runs a handler; an exception it throws becomes the error box and the program goes on.
void Run(const std::function<void()>& handler) noexcept;

/// The error box's text: the message with a full stop added when it ends without one.
QString BoxText(const QString& message);

/// Shows the error box (caption "Marquetrix", an error icon, one OK button) for a message.
void ShowErrorBox(const QString& message);

/// Tests replace the modal box: the handler receives the box's text instead. An empty handler restores the box.
void SetBoxHandler(std::function<void(const QString&)> handler);

} // namespace ErrorGuard
