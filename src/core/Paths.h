#pragma once

#include <string>
#include <string_view>

namespace marquetrix {

/// A file or folder inside a folder: the folder, one "/", then the relative name without its leading slashes.
/// An empty folder gives the relative name alone.
std::string JoinPath(std::string_view folder, std::string_view relative);

/// The folder that holds the running executable, ending with "/" (links resolved, so a start through a link in
/// bin/ still finds the real folder).
std::string ExecutableFolder();

} // namespace marquetrix
