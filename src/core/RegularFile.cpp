#include "core/RegularFile.h"

#include "core/Error.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace marquetrix {

namespace {

[[noreturn]] void refuse(const std::string& path, mode_t mode)
{
    const char* what = "not a regular file";
    if (S_ISDIR(mode))
        what = "a folder, not a file";
    else if (S_ISFIFO(mode))
        what = "a named pipe, not a file";
    else if (S_ISCHR(mode) || S_ISBLK(mode))
        what = "a device, not a file";
    else if (S_ISSOCK(mode))
        what = "a socket, not a file";
    throw IoError("Cannot read \"" + path + "\": it is " + what);
}

} // namespace

void RequireRegularFile(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
        refuse(path, info.st_mode);
}

int OpenRegularFile(const std::string& path)
{
    RequireRegularFile(path);
    // O_NONBLOCK: a file swapped for a pipe after the check still cannot block the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        throw IoError("Cannot open \"" + path + "\": " + std::strerror(errno));
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const mode_t mode = info.st_mode;
        ::close(fd);
        refuse(path, mode);
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

} // namespace marquetrix
