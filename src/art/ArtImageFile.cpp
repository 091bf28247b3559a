#include "art/TextArt.h"

#include "core/RegularFile.h"
#include "html/ImageFile.h"

namespace marquetrix {

ArtPicture MakeArtFromFile(const std::string& path, const ArtSettings& settings)
{
    return MakeArtFromFile(path, settings,
                           [](const std::string& file, std::int32_t) { return OpenImageSource(DisplayPath(file)); });
}

} // namespace marquetrix
