#pragma once

#include <string>

namespace marquetrix {

/// Opens a file for reading only when it is a regular file: a folder, a named pipe or a device is refused before it
/// is opened, so nothing blocks on a pipe or reads without end from a device. Gives the open descriptor, which the
/// caller closes. Throws IoError naming the file and the reason.
int OpenRegularFile(const std::string& path);

/// Throws IoError unless path names a regular file (links followed); a missing file passes, its opening will fail.
void RequireRegularFile(const std::string& path);

} // namespace marquetrix
