#pragma once

#include <QColor>
#include <QFont>

class QWidget;

/// The program's two typefaces: the window font (a CJK-capable sans in place of Tahoma) and the fixed-pitch font of
/// the picture and banner boxes (a CJK monospace font in which a Chinese character takes exactly two columns).
namespace UiFonts {

/// The window font at a pixel size, 12 unless told otherwise.
QFont Window(int pixelSize = 12, bool bold = false);

/// The fixed-pitch font of the picture box and the banner box, 12 pixels high.
QFont Fixed();

/// The terminal's font of FIGlet, TOIlet and installed-font banners, 12 pixels high: block elements and box drawing
/// take one column, as the tool prints them; Chinese takes the CJK font.
QFont Terminal();

/// The colour of the window font: the system's menu-highlight colour.
QColor TextColor();

/// Gives a panel the window font, the panels' pale blue background and the text colour. Called before the panel's
/// controls are made, so that they inherit them.
void ApplyPanelLook(QWidget* panel);

} // namespace UiFonts
