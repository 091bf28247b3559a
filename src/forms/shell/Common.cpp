#include "forms/shell/Common.h"

#include "core/Paths.h"
#include "library/LibraryEdits.h"

#include <cstdlib>

namespace Common {

std::string AppPath;
marquetrix::GalleryState Gallery;
marquetrix::RandomSource Random;
marquetrix::Language WindowLanguage = marquetrix::Language::Chinese;

std::string AppFile(std::string_view relative)
{
    return marquetrix::JoinPath(AppPath, relative);
}

marquetrix::LibraryFolder LibraryFolder()
{
    // Decided once per program folder: the first call may copy the shipped library into the user's data folder.
    static std::string decidedFor;
    static std::string folder;
    if (folder.empty() || decidedFor != AppPath) {
        const char* dataHome = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        folder =
            marquetrix::UserLibraryFolder(AppPath, dataHome != nullptr ? dataHome : "", home != nullptr ? home : "");
        decidedFor = AppPath;
    }
    return marquetrix::LibraryFolder(folder);
}

void Reset()
{
    AppPath.clear();
    Gallery = {};
    WindowLanguage = marquetrix::Language::Chinese;
}

} // namespace Common
