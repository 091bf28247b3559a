#include "forms/shell/Artwork.h"

// Q_INIT_RESOURCE declares a function, so it cannot be used inside a namespace.
static void initArtworkResources()
{
    Q_INIT_RESOURCE(marquetrix);
}

namespace Artwork {

void Register()
{
    // The resources live in a static library: they must be registered by name before the first use.
    static const bool done = [] {
        initArtworkResources();
        return true;
    }();
    (void)done;
}

QPixmap Picture(const QString& name)
{
    Register();
    return QPixmap(name);
}

QIcon AppIcon()
{
    QIcon icon;
    for (int n : {16, 32, 48, 64, 128, 256})
        icon.addPixmap(Picture(QStringLiteral(":/icons/hicolor/%1x%1/apps/marquetrix.png").arg(n)));
    return icon;
}

} // namespace Artwork
