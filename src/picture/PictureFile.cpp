/*
 * Keeps one open descriptor of a picture file with its path, first bytes and kind, and reads it
 * only by offset, so readings never share a file position; the descriptor is closed with the
 * object.
 */
#include "picture/PictureFile.h"

#include "core/Error.h"
#include "core/SystemIo.h"

#include <cerrno>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace marquetrix {

PictureFile::PictureFile(int fd, std::string path, std::string head, std::string kind) noexcept
    : m_fd(fd), m_path(std::move(path)), m_head(std::move(head)), m_kind(std::move(kind))
{
}

PictureFile::~PictureFile()
{
    // A negative descriptor is never closed, so an object built with -1 owns no file.
    if (m_fd >= 0)
        ::close(m_fd);
}

std::uint64_t PictureFile::Size() const
{
    struct stat status {};
    if (::fstat(m_fd, &status) != 0)
        throw IoError(Message("Cannot read \"%1\": %2", m_path, SystemReason(errno)), m_path);
    return static_cast<std::uint64_t>(status.st_size);
}

ssize_t PictureFile::ReadAt(void* buffer, std::size_t size, std::uint64_t at) const noexcept
{
    return ReadSomeAt(m_fd, buffer, size, static_cast<off_t>(at));
}

} // namespace marquetrix
