#pragma once

#include "core/Language.h"
#include "html/RandomSource.h"
#include "library/LibraryFolder.h"
#include "library/Navigator.h"

#include <cstdint>
#include <string>
#include <string_view>

/// The program's shared state, which its windows read and write. Empty or 0 until the main window's creation sets it.
namespace Common {

/// The program's folder, ending with "/".
extern std::string AppPath;
/// The gallery's category and picture; the gallery's navigator works on it.
extern marquetrix::GalleryState Gallery;
/// Full name of the current category's text file.
inline std::string& GroupFile = Gallery.GroupFile;
/// Number of the current category: 1, 2, 3, 4, 6, 7 or 8.
inline std::int32_t& GroupId = Gallery.GroupId;
/// 1-based number of the current picture, as the navigator buttons and the deletion keep it.
inline std::int32_t& PicIndex = Gallery.PicIndex;

/// The converter's random source for the whole run: the random letters and digits of successive pages continue one
/// sequence.
extern marquetrix::RandomSource Random;

/// The language the windows speak; the help document opens at its English half for English.
extern marquetrix::Language WindowLanguage;

/// The name of a file under the program's folder: AppPath joined with a relative name such as "Data/1.txt".
std::string AppFile(std::string_view relative);

/// The library folder the gallery reads: Data under the program's folder when it can be written, otherwise the
/// user's own copy in $XDG_DATA_HOME/marquetrix/Data (moved from the older capitalised place or copied on first use).
marquetrix::LibraryFolder LibraryFolder();

/// Puts the values back to their start values (empty and 0).
void Reset();

} // namespace Common
