#pragma once

#include "text/CodePage.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace marquetrix {

/// Reads a text file line by line by the program's one rule for text files: a line ends at LF or CR LF, a CR
/// elsewhere is dropped, byte 26 ends the file, a final terminator starts no further line, lines have no limit.
class LineReader {
public:
    /// Opens the file; throws IoError when it cannot be opened or is not a regular file (a folder, a pipe, a
    /// device), which is refused before it is opened.
    explicit LineReader(const std::string& path);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    /// Reads the next line into line, a view that stays valid until the next call; false at the end of the file.
    bool next(std::string_view& line);

    /// Reads on until count lines equal to line (which holds no CR or LF) have been passed, and stops after the last
    /// of them; returns how many were passed, fewer when the file ended first. Same result as calling next() and
    /// comparing, but searches large blocks for the line instead of splitting every line.
    /// Lines passed over are never held whole: a line longer than the one searched for is cut down as it is read,
    /// so memory stays bounded whatever the file holds.
    std::int64_t skipPast(std::string_view line, std::int64_t count);

    /// Checks every byte read from now on for the file's encoding; call it before the first line is read.
    void checkEncoding() noexcept { m_checking = true; }
    /// Stops checking (the file names its encoding): encoding() then tells nothing about the bytes read after.
    void stopCheckingEncoding() noexcept { m_checking = false; }
    /// Reads the rest of the file without splitting it into lines, so the encoding check sees all of it.
    void skipToEnd();
    /// The file's encoding (UTF-8 only when all of it is valid UTF-8 and holds a byte above 127), decided from the
    /// bytes read so far: the whole file after skipToEnd() or once next() has returned false.
    TextEncoding encoding() const noexcept { return m_check.encoding(); }

    /// True once the reader has stopped at a byte 26 that more bytes follow: the lines read are not the whole file.
    bool stoppedAtEndMark() const noexcept { return m_stoppedAtMark; }

    /// The bytes the reader holds for lines now; what it holds grows with the longest line kept, not with the file.
    std::size_t bufferSize() const noexcept { return m_capacity; }

private:
    bool fill();
    bool moreFollows();
    std::size_t completeLinesEnd() const noexcept;
    void cutLongPartialLine(std::size_t keep) noexcept;
    void grow();

    std::string m_path;
    int m_fd = -1;
    std::unique_ptr<char[]> m_buf; // not zero-filled: only the bytes read are ever looked at
    std::size_t m_capacity = 0;
    std::size_t m_begin = 0;      // first byte not yet handed out
    std::size_t m_scan = 0;       // bytes before this offset hold no LF
    std::size_t m_end = 0;        // end of the valid bytes
    bool m_atEnd = false;         // nothing more comes from the file
    std::uint64_t m_fileSize = 0; // the size when opened, which bounds how far the buffer grows
    std::uint64_t m_consumed = 0; // bytes read from the file so far
    bool m_checking = false;
    bool m_stoppedAtMark = false;
    Utf8Check m_check;
};

/// All lines of a file by the same rule; throws IoError when it cannot be opened or read.
std::vector<std::string> ReadAllLines(const std::string& path);

/// All lines of bytes already in memory, by the same rule.
std::vector<std::string> SplitLines(std::string_view bytes);

} // namespace marquetrix
