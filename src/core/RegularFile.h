#pragma once

#include "core/Message.h"

#include <cstddef>
#include <cstdint>
#include <string>

class QString;

namespace marquetrix {

/// The one conversion of a path from the window's and the tool's text to the bytes the system names files by: UTF-8,
/// with each byte that DisplayPath could not decode given back as it was, so a file name that is not UTF-8 is found.
std::string LocalPath(const QString& path);

/// A path's bytes as text: UTF-8 decoded, each byte that is no UTF-8 kept as a lone surrogate U+DC80..U+DCFF so that
/// LocalPath gives the same bytes back. Tool arguments are read from the command line's bytes through it.
QString DisplayPath(const std::string& path);

/// Opens a file for reading only when it is a regular file: a folder, a named pipe or a device is refused before it
/// is opened, so nothing blocks on a pipe or reads without end from a device. Gives the open descriptor, which the
/// caller closes. Throws FileRefused or IoError naming the file and the reason.
int OpenRegularFile(const std::string& path);

/// Throws FileRefused unless path names a regular file (links followed); a missing file passes, its opening will fail.
void RequireRegularFile(const std::string& path);

/// Reads a whole regular file of at most limit bytes. Throws FileRefused for a file that is not regular or is larger
/// than limit (checked from its size before reading and again while reading), IoError when it cannot be read.
std::string ReadRegularFile(const std::string& path, std::uint64_t limit);

/// Reads a regular file in pieces, for files too large to hold whole. The file is refused as ReadRegularFile refuses
/// it; reading past limit bytes throws FileRefused.
class RegularFileReader {
public:
    RegularFileReader(const std::string& path, std::uint64_t limit);
    ~RegularFileReader();
    RegularFileReader(const RegularFileReader&) = delete;
    RegularFileReader& operator=(const RegularFileReader&) = delete;

    /// Reads up to size bytes into buffer; 0 at the end of the file.
    std::size_t read(char* buffer, std::size_t size);
    /// The file's size when it was opened.
    std::uint64_t size() const noexcept { return m_size; }
    /// The bytes read so far.
    std::uint64_t position() const noexcept { return m_position; }
    const std::string& path() const noexcept { return m_path; }
    /// The open descriptor, for libraries that read it themselves; it stays owned by the reader.
    int descriptor() const noexcept { return m_fd; }

private:
    std::string m_path;
    std::uint64_t m_limit;
    std::uint64_t m_size = 0;
    std::uint64_t m_position = 0;
    int m_fd = -1;
};

/// The message for a file larger than its kind of file may be: "\"path\" is larger than what (limit)".
Message TooLargeMessage(const std::string& path, std::uint64_t limit);

} // namespace marquetrix
