#include "forms/shell/Form_Flash.h"
#include "ui_Form_Flash.h"

#include "forms/desktop/ScreenPlace.h"
#include "forms/desktop/WindowDrag.h"
#include "forms/shell/Artwork.h"
#include "forms/shell/ErrorGuard.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

TfrmFlash* frmFlash = nullptr;

TfrmFlash::TfrmFlash()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput)
{
    Artwork::Register();
    Ui::TfrmFlash ui;
    ui.setupUi(this);
    // Not the main window: its closing never ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    ui.Image1->setAttribute(Qt::WA_TransparentForMouseEvents);
    ui.labSubtitle->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The splash is centred on the whole screen, not only the part free of panels.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(ScreenPlace::Centred(screen->geometry(), size()));
    // A timer is no control: it stays out of the Designer file.
    timInit = new QTimer(this);
    timInit->setObjectName(QStringLiteral("timInit"));
    timInit->setInterval(50);
    ErrorGuard::Connect(timInit, &QTimer::timeout, this, &TfrmFlash::timInitTimer);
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
    if (TickCount > 14) {
        m_opacity -= 6;
        setWindowOpacity(m_opacity / 255.0);
    }
    ++TickCount;
    if (TickCount == 55) {
        timInit->stop();
        hide();
        deleteLater();
    }
}
