#include "app/StartUp.h"

#include "forms/shell/Common.h"
#include "forms/shell/Form_Flash.h"
#include "forms/shell/Form_Main.h"
#include "forms/shell/Form_Message.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

namespace {

// The splash stays on top while the main window is made; an error box shown then would open right under it.
// This filter moves such a box clear of the splash, below it (or above it near the screen's bottom). A window
// manager frames and places the box only after it is shown, so every later move of the box is checked again,
// with the frame it has by then.
class ClearOfSplash : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<QWidget*>(watched);
        const QEvent::Type type = event->type();
        if ((type != QEvent::Show && type != QEvent::Move && type != QEvent::Resize) || window == nullptr ||
            !window->isWindow() || window == frmFlash || window == frmMain || !window->isVisible())
            return false;
        // The box settles its size and place in its own show handling; move it once that is done.
        QTimer::singleShot(0, window, [window] { moveClear(window); });
        return false;
    }

    static void moveClear(QWidget* window)
    {
        if (frmFlash == nullptr || !frmFlash->isVisible())
            return;
        const QRect splash = frmFlash->frameGeometry();
        const QRect box = window->frameGeometry();
        if (!box.intersects(splash))
            return;
        int top = splash.bottom() + 1 + Gap;
        if (const QScreen* screen = frmFlash->screen(); screen && top + box.height() > screen->geometry().bottom())
            top = std::max(screen->geometry().top(), splash.top() - Gap - box.height());
        window->move(box.x(), top);
    }

    static constexpr int Gap = 12;
};

} // namespace

StartUp::StartUp(Hooks hooks) : m_hooks(std::move(hooks))
{
}

int StartUp::Run()
{
    const bool quitOnLastWindow = QApplication::quitOnLastWindowClosed();
    // The program ends exactly when the main window closes, whatever other window is still up.
    QApplication::setQuitOnLastWindowClosed(false);

    // The splash owns itself: it ends its own life when its fade is over. frmFlash only observes it.
    frmFlash = new TfrmFlash;
    frmFlash->show();
    frmFlash->repaint();
    // The fade waits for the event loop: an error box while the main window is made runs a loop of its own.
    frmFlash->timInit->stop();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_log.emplace_back("splash shown");

    if (m_hooks.sleep)
        m_hooks.sleep(PauseMilliseconds);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(PauseMilliseconds));
    m_log.emplace_back("paused");

    QApplication::setApplicationName(QStringLiteral("Marquetrix"));
    QApplication::setApplicationDisplayName(QStringLiteral("Marquetrix"));
    m_log.emplace_back("title set");

    std::unique_ptr<TfrmMain> mainWindow;
    {
        ClearOfSplash clear;
        qApp->installEventFilter(&clear);
        mainWindow = std::make_unique<TfrmMain>(m_hooks.appFolder, m_hooks.loader);
        frmMain = mainWindow.get();
        qApp->removeEventFilter(&clear);
    }
    QObject::connect(frmMain, &TfrmMain::closed, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    m_log.emplace_back("main window created");

    // The main window owns the message box.
    frmMessage = new TfrmMessage(frmMain);
    m_log.emplace_back("message box created");

    if (frmFlash != nullptr) {
        frmFlash->TickCount = 0;
        frmFlash->timInit->start();
    }
    m_log.emplace_back("ticks reset");

    frmMain->show();
    if (frmFlash != nullptr)
        frmFlash->raise();
    m_log.emplace_back("event loop");
    const int code = m_hooks.runLoop ? m_hooks.runLoop() : QApplication::exec();

    // The end: the windows go, the splash too if it is still fading, and the shared strings are released.
    delete frmFlash;
    mainWindow.reset();
    Common::AppPath.clear();
    Common::GroupFile.clear();
    m_log.emplace_back("ended");
    QApplication::setQuitOnLastWindowClosed(quitOnLastWindow);
    return code;
}
