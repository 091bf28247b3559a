/*
 * Keeps the program-wide state the forms share (the application folder, the gallery state and the
 * window language), builds paths under that folder, and Reset restores the starting values.
 */
#include "forms/Common.h"

#include "core/Paths.h"

namespace Common {

std::string AppPath;
marquetrix::GalleryState Gallery;
marquetrix::Language WindowLanguage = marquetrix::Language::Chinese;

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
    WindowLanguage = marquetrix::Language::Chinese;
}

} // namespace Common
