#include "art/TextArt.h"

#include "art/ArtGlyphs.h"
#include "core/RegularFile.h"
#include "html/BitmapRows.h"
#include "html/JpegRows.h"
#include "html/PngRows.h"

#include <QString>

namespace marquetrix {

ArtPicture MakeArtFromFile(const std::string& path, const ArtSettings& settings, const ArtOpenFn& openOther)
{
    // A folder, a pipe or a device is refused before anything opens it: a pipe would block the opening.
    RequireRegularFile(path);
    const QString name = DisplayPath(path);
    std::unique_ptr<PixelSource> source = BitmapRows::Open(name);
    if (source == nullptr) {
        // Row by row: a photograph inflated whole would take more memory than the art is worth.
        source = PngRows::Open(name, false);
    }
    if (source == nullptr) {
        // A JPEG decoded at the smallest scale that still gives most cells six pixels across: finer than that
        // the eye cannot tell apart at the size of a character.
        source = JpegRows::Open(name, ArtJpegColumns(settings.Columns));
    }
    if (source == nullptr)
        source = openOther(path, ArtJpegColumns(settings.Columns));
    return MakeArt(*source, settings);
}

} // namespace marquetrix
