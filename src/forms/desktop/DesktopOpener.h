#pragma once

#include <QUrl>

#include <functional>

/// Hands a document or an address to the desktop's default application (the shell's "open"). When the desktop
/// cannot open it (no xdg-open, or xdg-open fails because no application takes it), a notice says so and names the
/// file or address.
namespace DesktopOpener {

/// Asks the desktop to open the URL; tells the user when it cannot. xdg-open runs on its own: its failure is told
/// when it ends, while the window goes on.
void Open(const QUrl& url);

/// Opens a local file by its path.
void OpenFile(const QString& path);

/// Tests record the requests instead of opening anything. An empty recorder restores the desktop.
void SetRecorder(std::function<void(const QUrl&)> recorder);

/// Tests stand in for the desktop's opener, which gives whether it could open the URL. An empty one restores it.
void SetOpener(std::function<bool(const QUrl&)> opener);

/// The notice for a URL the desktop could not open.
QString CannotOpenNotice(const QUrl& url);

} // namespace DesktopOpener
