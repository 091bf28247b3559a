#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

/// The program's pictures, compiled into the binary from resources/marquetrix.qrc (drawn by tools/artwork); the
/// buttons' own pictures belong to the picture button.
namespace Artwork {

/// Makes the compiled-in pictures reachable by their resource names; a window whose Designer file names one calls
/// it before building its controls. Calling it again does nothing.
void Register();

/// A picture by its resource name, such as ":/images/main.png"; an empty pixmap when there is none.
QPixmap Picture(const QString& name);

/// The application icon in all its sizes.
QIcon AppIcon();

} // namespace Artwork
