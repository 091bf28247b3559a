#include "forms/desktop/ScreenPlace.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace ScreenPlace {

QPoint Centred(const QRect& area, QSize size) noexcept
{
    // C++ division truncates towards zero; a window larger than the area gets no negative share.
    const int left = area.x() + std::max(0, (area.width() - size.width()) / 2);
    const int top = area.y() + std::max(0, (area.height() - size.height()) / 2);
    return {left, top};
}

void CentreOnScreen(QWidget& window)
{
    const QScreen* screen = window.screen();
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    if (screen != nullptr)
        window.move(Centred(screen->availableGeometry(), window.size()));
}

} // namespace ScreenPlace
