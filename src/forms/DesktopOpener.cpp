#include "forms/DesktopOpener.h"

#include <QDesktopServices>

namespace DesktopOpener {

namespace {
std::function<void(const QUrl&)>& recorder()
{
    static std::function<void(const QUrl&)> r;
    return r;
}
} // namespace

void Open(const QUrl& url)
{
    if (recorder()) {
        recorder()(url);
        return;
    }
    QDesktopServices::openUrl(url);
}

void OpenFile(const QString& path)
{
    Open(QUrl::fromLocalFile(path));
}

void SetRecorder(std::function<void(const QUrl&)> r)
{
    recorder() = std::move(r);
}

} // namespace DesktopOpener
