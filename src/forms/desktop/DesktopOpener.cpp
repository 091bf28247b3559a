/*
 * Open tries, in order, a test recorder, a test opener, xdg-open and QDesktopServices, and stops
 * at the first one present. Each failure it can detect ends in ShowNotice with CannotOpenNotice.
 * The xdg-open case runs asynchronously, so its notice comes when the process ends or cannot
 * start.
 */
#include "forms/desktop/DesktopOpener.h"

#include "forms/shell/Messages.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

namespace DesktopOpener {

namespace {
// When set, requests are only recorded: nothing opens and no notice is shown.
std::function<void(const QUrl&)>& recorder()
{
    static std::function<void(const QUrl&)> r;
    return r;
}

// When set, it reports whether it could open the URL; false leads to the notice.
std::function<bool(const QUrl&)>& opener()
{
    static std::function<bool(const QUrl&)> o;
    return o;
}
} // namespace

QString CannotOpenNotice(const QUrl& url)
{
    // A local file is named by its path; any other URL by its full text.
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
    if (opener()) {
        if (!opener()(url))
            ShowNotice(CannotOpenNotice(url));
        return;
    }
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (xdgOpen.isEmpty()) {
        if (!QDesktopServices::openUrl(url))
            ShowNotice(CannotOpenNotice(url));
        return;
    }
    // xdg-open is watched to its end: when it finds no program for the document it says so only by failing.
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProgram(xdgOpen);
    // FullyEncoded hands the URL as one percent-encoded argument.
    process->setArguments({url.toString(QUrl::FullyEncoded)});
    // Input and output go to the null device, so xdg-open neither waits for input nor writes into
    // this program's output.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process, [process, url](int code, QProcess::ExitStatus status) {
        process->deleteLater();
        if (status != QProcess::NormalExit || code != 0)
            ShowNotice(CannotOpenNotice(url));
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, url](QProcess::ProcessError error) {
        // Any error other than FailedToStart is followed by finished, which shows the notice. Only
        // a failed start gets no finished signal, so it cleans up and shows the notice here.
        if (error != QProcess::FailedToStart)
            return;
        process->deleteLater();
        ShowNotice(CannotOpenNotice(url));
    });
    process->start();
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
