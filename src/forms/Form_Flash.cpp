/*
 * Shows a splash picture centred on the primary screen that stays on top and takes neither focus
 * nor input. A 50 ms timer counts ticks in TickCount. From the sixteenth tick on, each tick lowers
 * the opacity by 6 out of 255. At tick 55 the timer stops, the window hides and then deletes
 * itself later, and its destructor clears the global frmFlash if it still points here.
 */
#include "forms/Form_Flash.h"

#include "forms/Artwork.h"
#include "forms/ErrorGuard.h"
#include "forms/WindowDrag.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

TfrmFlash* frmFlash = nullptr;

TfrmFlash::TfrmFlash()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput)
{
    setObjectName(QStringLiteral("frmFlash"));
    setWindowTitle(QStringLiteral("Marquetrix"));
    // Not the main window: its closing never ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(270, 160);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // Centring example: on a 1920×1080 screen at the origin the window goes to (825, 460).
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
    auto* image = new DragImage(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setGeometry(0, 0, 270, 160);
    image->setPicture(Artwork::Picture(QStringLiteral(":/images/splash.png")));
    image->setAttribute(Qt::WA_TransparentForMouseEvents);
    timInit = new QTimer(this);
    timInit->setObjectName(QStringLiteral("timInit"));
    timInit->setInterval(50);
    connect(timInit, &QTimer::timeout, this, [this] { ErrorGuard::Run([this] { timInitTimer(); }); });
    timInit->start();
}

TfrmFlash::~TfrmFlash()
{
    if (frmFlash == this)
        frmFlash = nullptr;
}

void TfrmFlash::timInitTimer()
{
    if (TickCount >= 55)
        return; // the fade is over: nothing of it runs again
    // Ticks 0 to 14, 750 ms in all, leave the opacity alone. Ticks 15 to 54 each take 6 off, 240
    // in all.
    if (TickCount > 14) {
        m_opacity -= 6;
        setWindowOpacity(m_opacity / 255.0);
    }
    ++TickCount;
    if (TickCount == 55) {
        timInit->stop();
        hide();
        // Deleted once control returns to the event loop, which is after this handler has
        // finished.
        deleteLater();
    }
}
