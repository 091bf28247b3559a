#pragma once

#include "art/TextArt.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QSize>

#include <cstdint>

class QPainter;

/// Text art drawn as a terminal shows it: a grid of cells of one monospace font, each cell its character in its
/// colours, or, for art in black and white, one ink on one ground. The preview and the PNG file draw it alike.
namespace ArtDrawing {

/// The font and, for art without colours, the ink and ground the art is drawn in.
struct Look {
    QFont font;
    QColor ink;
    QColor ground;
};

/// The look of art made with `settings`: its font family at `pixelSize`; light on dark, dark on light when inverted,
/// the ground replaced by the chosen background when there is one.
Look LookOf(const marquetrix::ArtSettings& settings, int pixelSize);

/// One cell of the look's font in whole pixels, so that the cells' grounds meet without seams.
QSize CellSize(const QFont& font);

/// The first `rows` rows of the art, the top-left cell at the painter's origin, one cell CellSize(look.font) large in
/// the painter's units.
void Draw(QPainter& painter, const marquetrix::ArtPicture& art, std::int32_t rows, const Look& look);

/// The most pixels an image of the art may have: 64 million, about 250 MB while it is drawn.
inline constexpr std::int64_t MaxImagePixels = 64LL * 1000 * 1000;

/// The pixel size of an image of the whole art in the look's font.
QSize ImageSize(const marquetrix::ArtPicture& art, const QFont& font);

/// The whole art as an image of its cells; a null image when it would have more than MaxImagePixels or the memory
/// for it is not there.
QImage Image(const marquetrix::ArtPicture& art, const Look& look);

} // namespace ArtDrawing
