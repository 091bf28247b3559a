#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

/// Where our borderless windows go on a screen.
namespace ScreenPlace {

/// The top-left corner for a window of the given size centred in a screen's area. A window wider or taller than the
/// area (a scaled screen, a small one) starts at the area's left or top edge, so its title strip and its left edge
/// are in view; the title strip moves it to show the rest.
QPoint Centred(const QRect& area, QSize size) noexcept;

/// Moves the window to the centre of the available area (without panels and docks) of its screen, or of the
/// primary screen while it has none.
void CentreOnScreen(QWidget& window);

} // namespace ScreenPlace
