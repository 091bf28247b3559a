#pragma once

#include <QSaveFile>
#include <QString>

#include <string_view>
#include <vector>

namespace marquetrix {

/// The output file of a page: lines end with CR LF and go through a large buffer into a temporary file that takes
/// the page's name only when Commit() succeeds. Until then an earlier file of that name stays as it was, and a page
/// that is dropped half-way leaves nothing behind.
class PageFile {
public:
    /// Opens the temporary file next to path; throws IoError when it cannot be created.
    explicit PageFile(const QString& path);
    PageFile(const PageFile&) = delete;
    PageFile& operator=(const PageFile&) = delete;

    /// Appends one line and its CR LF; throws IoError when the file system refuses the bytes.
    void WriteLine(std::string_view text);

    /// Writes what is buffered and gives the page its name; throws IoError on failure.
    void Commit();

private:
    void flush();
    void fail(const char* what);

    QSaveFile m_file;
    std::vector<char> m_buffer;
    std::size_t m_used = 0;
};

} // namespace marquetrix
