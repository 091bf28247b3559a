#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// The process-wide state every part of the program shares. Empty or 0 until the main window's creation sets it.
namespace Common {

/// The program's folder, ending with "/".
extern std::string AppPath;
/// Full name of the current category's text file.
extern std::string GroupFile;
/// Number of the current category: 1, 2, 3, 4, 6, 7 or 8.
extern std::int32_t GroupId;
/// 1-based number of the current picture, as the navigator buttons and the deletion keep it.
extern std::int32_t PicIndex;

/// The name of a file under the program's folder: AppPath joined with a relative name such as "Data/1.txt".
std::string AppFile(std::string_view relative);

/// The folder that holds the running executable, ending with "/" (links resolved).
std::string ExecutableFolder();

/// Puts the four values back to their start values (empty and 0).
void Reset();

} // namespace Common
