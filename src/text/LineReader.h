#pragma once

#include "text/CodePage.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace marquetrix {

/// Reads a text file line by line: a line ends at CR LF, LF or a lone CR (files from every system use one of them),
/// the terminator is not part of the line, byte 26 ends the file, a final terminator starts no further line, lines
/// have no limit. Knows where in the file each line starts, so a change can copy the bytes it does not touch.
class LineReader {
public:
    /// Opens the file; throws IoError when it cannot be opened or is not a regular file (a folder, a pipe, a
    /// device), which is refused before it is opened.
    explicit LineReader(const std::string& path);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    /// Reads the next line into line, a view that stays valid until the next call; false at the end of the file.
    /// The reader holds the whole line, however long.
    bool next(std::string_view& line);

    /// Reads the next piece of a line: a line that fits the reader's block (128 KiB) comes whole, a longer one in
    /// pieces of about a block, so memory stays bounded. lineEnds tells whether the piece ends its line (the last
    /// piece of a line may be empty). False at the end of the file.
    bool nextPart(std::string_view& part, bool& lineEnds);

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

    /// Where in the file the line last handed out by next() or nextPart() starts, or the last line skipPast()
    /// counted.
    std::uint64_t lineStart() const noexcept { return m_lineStart; }
    /// Where in the file the next line starts: after the end of the file (or a byte 26 that ends it), the size of
    /// what was read.
    std::uint64_t position() const noexcept { return m_base + m_begin; }
    /// False when the last line handed out ended at the end of the file without a terminator.
    bool lastLineTerminated() const noexcept { return m_lastTerminated; }

    /// The bytes the reader holds for lines now; what it holds grows with the longest line kept, not with the file.
    std::size_t bufferSize() const noexcept { return m_capacity; }

private:
    bool fill();
    bool moreFollows();
    std::size_t completeLinesEnd() const noexcept;
    std::size_t terminatorLength(std::size_t at) const noexcept;
    void cutLongPartialLine(std::size_t keep) noexcept;
    void grow();

    std::string m_path;
    int m_fd = -1;
    char* m_buf = nullptr; // malloc'ed, grown with realloc; not zero-filled: only the bytes read are looked at
    std::size_t m_capacity = 0;
    std::size_t m_begin = 0;  // first byte not yet handed out
    std::size_t m_scan = 0;   // bytes before this offset hold no line end
    std::size_t m_end = 0;    // end of the valid bytes
    std::uint64_t m_base = 0; // the file offset of the buffer's first byte
    std::uint64_t m_lineStart = 0;
    bool m_inLine = false; // nextPart() has handed out part of a line whose end is still to come
    bool m_lastTerminated = true;
    bool m_atEnd = false;         // nothing more comes from the file
    std::uint64_t m_fileSize = 0; // the size when opened, which bounds how far the buffer grows
    std::uint64_t m_consumed = 0; // bytes read from the file so far
    bool m_checking = false;
    bool m_stoppedAtMark = false;
    Utf8Check m_check;
};

/// All lines of a file by the same rule; throws IoError when it cannot be opened or read.
std::vector<std::string> ReadAllLines(const std::string& path);

/// All lines of bytes already in memory by the reader's rule (CR LF, LF or a lone CR; byte 26 ends the text).
std::vector<std::string> SplitTextLines(std::string_view bytes);

/// All lines of bytes already in memory by the font files' rule: a line ends at LF or CR LF, any other CR is dropped,
/// byte 26 ends the text.
std::vector<std::string> SplitLines(std::string_view bytes);

} // namespace marquetrix
