#include "art/TextArt.h"

#include "art/ArtGlyphs.h"
#include "core/RegularFile.h"

namespace marquetrix {

void MakeArtFromFile(const std::string& path, const ArtSettings& settings, const PictureReaders& readers,
                     const ArtBandFn& band)
{
    // A JPEG is decoded at the smallest scale that still gives most cells six pixels across: finer than that the eye
    // cannot tell apart at the size of a character.
    const PicturePixels picture = OpenPicturePixels(DisplayPath(path), ArtJpegColumns(settings.Columns), readers);
    MakeArt(*picture.Pixels, settings, band);
}

} // namespace marquetrix
