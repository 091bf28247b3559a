#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace marquetrix {

/// A picture file as the picture opener opened it: one descriptor of a regular file, the first bytes read from it and
/// the kind they tell. The opener hands it to the reader it chose; every reader reads this descriptor by offset
/// (several readings side by side never move each other's place) and none opens the path again, so a file renamed or
/// replaced after the opening is still the one read.
class PictureFile {
public:
    /// Takes the open descriptor fd of the file at path (the system's bytes), which it closes, the first bytes read
    /// from it and its kind ("PNG", "TGA", ...; empty for no kind the opener knows).
    PictureFile(int fd, std::string path, std::string head, std::string kind) noexcept;
    ~PictureFile();
    PictureFile(const PictureFile&) = delete;
    PictureFile& operator=(const PictureFile&) = delete;

    int Descriptor() const noexcept { return m_fd; }
    /// The path the file was opened by, for messages.
    const std::string& Path() const noexcept { return m_path; }
    /// Up to the first 256 bytes, as read when the file was opened (none for a file handed to the image-reader
    /// module, whose reader reads the headers it needs itself).
    const std::string& Head() const noexcept { return m_head; }
    const std::string& Kind() const noexcept { return m_kind; }
    /// The open file's size now. Throws IoError naming the file when the system cannot tell it.
    std::uint64_t Size() const;
    /// Reads up to size bytes from offset `at`, tried again when a signal interrupts: the bytes read, 0 at the end,
    /// -1 with errno set.
    ssize_t ReadAt(void* buffer, std::size_t size, std::uint64_t at) const noexcept;

private:
    int m_fd;
    std::string m_path;
    std::string m_head;
    std::string m_kind;
};

} // namespace marquetrix
