#include "forms/shell/ErrorGuard.h"

#include "forms/shell/CoreMessages.h"

#include <QApplication>
#include <QMessageBox>

#include <exception>

namespace ErrorGuard {

namespace {
std::function<void(const QString&)>& boxHandler()
{
    static std::function<void(const QString&)> handler;
    return handler;
}
} // namespace

QString BoxText(const QString& message)
{
    QString text = message.trimmed();
    // A message whose last words are Chinese ends with the Chinese full stop.
    const bool chinese = !text.isEmpty() && text.back().unicode() >= 0x2E80;
    if (!text.endsWith(QLatin1Char('.')) && !text.endsWith(QChar(0x3002)))
        text += chinese ? QChar(0x3002) : QLatin1Char('.');
    return text;
}

void ShowErrorBox(const QString& message)
{
    const QString text = BoxText(message);
    if (boxHandler()) {
        boxHandler()(text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Marquetrix"), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

void Run(const std::function<void()>& handler) noexcept
{
    try {
        try {
            handler();
        } catch (const std::exception& e) {
            ShowErrorBox(CoreMessages::Shown(e));
        } catch (...) {
            ShowErrorBox(QCoreApplication::translate("ErrorGuard", "Unknown error"));
        }
    } catch (...) {
        // Showing the box itself failed (out of memory): nothing may cross the event loop.
    }
}

void SetBoxHandler(std::function<void(const QString&)> handler)
{
    boxHandler() = std::move(handler);
}

} // namespace ErrorGuard
