#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

/// The program's pictures, compiled into the binary from resources/ (drawn by tools/artwork).
namespace Artwork {

/// Makes the compiled-in pictures reachable by their resource names; a window whose Designer file names one calls
/// it before building its controls. Calling it again does nothing.
void Register();

/// A picture by its resource name, such as ":/images/main.png"; an empty pixmap when there is none.
QPixmap Picture(const QString& name);

/// A button picture of one look ("normal", "pressed", "hot", "focused", "down", "disabled") from a set ("54x26",
/// "minimise", "close"), with its olive pixels (#808000) made transparent.
QPixmap ButtonPicture(const QString& set, const QString& look);

/// The application icon in all its sizes.
QIcon AppIcon();

} // namespace Artwork
