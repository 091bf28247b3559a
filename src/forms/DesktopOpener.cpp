/*
 * Opens URLs and local files with the desktop's default program, and shows a notice naming the
 * file or address when that fails. Two function-local statics let tests step in. A recorder, when
 * set, takes the URL and nothing is opened. Otherwise an opener, when set, replaces
 * QDesktopServices::openUrl and reports whether it succeeded.
 */
#include "forms/DesktopOpener.h"

#include "forms/Messages.h"

#include <QCoreApplication>
#include <QDesktopServices>

namespace DesktopOpener {

namespace {
std::function<void(const QUrl&)>& recorder()
{
    static std::function<void(const QUrl&)> r;
    return r;
}

std::function<bool(const QUrl&)>& opener()
{
    static std::function<bool(const QUrl&)> o;
    return o;
}
} // namespace

QString CannotOpenNotice(const QUrl& url)
{
    // A local file is named by its path instead of its file: URL.
    const QString what = url.isLocalFile() ? url.toLocalFile() : url.toString();
    return QCoreApplication::translate("DesktopOpener", "Cannot open \"%1\": the desktop has no program to open it. "
                                                        "Installing xdg-utils and a web browser usually helps.")
        .arg(what);
}

void Open(const QUrl& url)
{
    if (recorder()) {
        recorder()(url);
        return;
    }
    const bool opened = opener() ? opener()(url) : QDesktopServices::openUrl(url);
    if (!opened)
        ShowNotice(CannotOpenNotice(url));
}

void OpenFile(const QString& path)
{
    Open(QUrl::fromLocalFile(path));
}

void SetRecorder(std::function<void(const QUrl&)> r)
{
    recorder() = std::move(r);
}

void SetOpener(std::function<bool(const QUrl&)> o)
{
    opener() = std::move(o);
}

} // namespace DesktopOpener
