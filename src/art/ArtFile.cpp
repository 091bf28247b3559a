#include "art/TextArt.h"

#include "art/ArtGlyphs.h"
#include "core/RegularFile.h"

namespace marquetrix {

ArtPicture MakeArtFromFile(const std::string& path, const ArtSettings& settings, const PictureReaders& readers)
{
    // A JPEG is decoded at the smallest scale that still gives most cells six pixels across: finer than that the eye
    // cannot tell apart at the size of a character.
    const PicturePixels picture = OpenPicturePixels(DisplayPath(path), ArtJpegColumns(settings.Columns), readers);
    return MakeArt(*picture.Pixels, settings);
}

} // namespace marquetrix
