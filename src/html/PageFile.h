#pragma once

#include "core/OutputFile.h"

#include <QString>

#include <memory>
#include <string>
#include <string_view>

namespace marquetrix {

/// The output file of a page: lines end with CR LF and go through a large buffer into a temporary file that takes
/// the page's name only when Commit() succeeds. Until then an earlier file of that name stays as it was, and a page
/// that is dropped half-way leaves nothing behind. The exceptions are written in place: a writable file in a folder
/// that takes no new files, as nothing else can replace it, and a device or a named pipe, which is never replaced by
/// a file but written into as standard output is.
class PageFile {
public:
    /// Opens the temporary file next to path (or the device or pipe itself); throws IoError when it cannot be
    /// created, FileRefused when path is a folder. Lines end with lineEnd (CR LF for a page, LF for terminal text).
    explicit PageFile(const QString& path, std::string_view lineEnd = "\r\n");
    ~PageFile();
    PageFile(const PageFile&) = delete;
    PageFile& operator=(const PageFile&) = delete;

    /// Appends one line and its CR LF; throws IoError when the file system refuses the bytes.
    void WriteLine(std::string_view text);

    /// Appends the start of a line, without a line end; WriteLine completes it.
    void WritePart(std::string_view text);

    /// Room for a line of up to capacity bytes at the end of the buffer, or null for a line too long for it. A line
    /// built there and then passed to WriteLine is not copied.
    char* LineSpace(std::size_t capacity);

    /// Writes what is buffered and gives the page its name; throws IoError on failure.
    void Commit();

    /// True when a page at path would be written into the file itself, where a failure half-way cannot be taken
    /// back: a device or a named pipe, or an existing file in a folder that takes no new files.
    static bool WritesInPlace(const QString& path);

private:
    void append(std::string_view text, std::string_view end);
    void flush();

    OutputFile m_out;
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_used = 0;
    std::string m_lineEnd;
};

/// True when both paths name one existing file, also through links or different spellings of the path.
bool IsSameFile(const QString& first, const QString& second);

} // namespace marquetrix
