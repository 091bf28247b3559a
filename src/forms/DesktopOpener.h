#pragma once

#include <QUrl>

#include <functional>

/// Hands a document or an address to the desktop's default application (the shell's "open"); the result is not
/// looked at.
namespace DesktopOpener {

/// Asks the desktop to open the URL.
void Open(const QUrl& url);

/// Opens a local file by its path.
void OpenFile(const QString& path);

/// Tests record the requests instead of opening anything. An empty recorder restores the desktop.
void SetRecorder(std::function<void(const QUrl&)> recorder);

} // namespace DesktopOpener
