#include "forms/shell/Artwork.h"

#include <QBitmap>
#include <QHash>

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

QPixmap ButtonPicture(const QString& set, const QString& look)
{
    static QHash<QString, QPixmap> cache;
    const QString key = set + QLatin1Char('/') + look;
    const auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return *found;
    QPixmap picture = Picture(QStringLiteral(":/buttons/%1.png").arg(key));
    if (!picture.isNull())
        picture.setMask(picture.createMaskFromColor(QColor(0x80, 0x80, 0x00), Qt::MaskInColor));
    cache.insert(key, picture);
    return picture;
}

QIcon AppIcon()
{
    QIcon icon;
    for (int n : {16, 32, 48, 64, 128, 256})
        icon.addPixmap(Picture(QStringLiteral(":/icons/hicolor/%1x%1/apps/marquetrix.png").arg(n)));
    return icon;
}

} // namespace Artwork
