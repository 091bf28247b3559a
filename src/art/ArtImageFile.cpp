#include "art/TextArt.h"

#include "html/ImageFile.h"

namespace marquetrix {

ArtPicture MakeArtFromFile(const std::string& path, const ArtSettings& settings)
{
    ArtPicture art;
    // Row by row: a photograph inflated whole would take more memory than the art is worth.
    MakeArtFromFile(path, settings, ImageReaders(PngDecoding::Rows), CollectArt(art));
    return art;
}

} // namespace marquetrix
