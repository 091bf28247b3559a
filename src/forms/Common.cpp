#include "forms/Common.h"

#include "core/Paths.h"

namespace Common {

std::string AppPath;
marquetrix::GalleryState Gallery;

std::string AppFile(std::string_view relative)
{
    return marquetrix::JoinPath(AppPath, relative);
}

std::string LibraryFolder()
{
    return AppFile("Data");
}

void Reset()
{
    AppPath.clear();
    Gallery = {};
}

} // namespace Common
