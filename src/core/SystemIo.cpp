/*
 * Wraps POSIX read, pread and write so that calls a signal interrupts are tried again.
 * CopyFileBytes builds on them: it streams the source through a 1 MiB buffer, syncs and closes the
 * target, and deletes the target when any step failed.
 */
#include "core/SystemIo.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <vector>

namespace marquetrix {

ssize_t ReadSome(int fd, void* buffer, std::size_t size) noexcept
{
    ssize_t got = 0;
    do {
        got = ::read(fd, buffer, size);
    } while (got < 0 && errno == EINTR);
    return got;
}

ssize_t ReadSomeAt(int fd, void* buffer, std::size_t size, off_t at) noexcept
{
    ssize_t got = 0;
    do {
        got = ::pread(fd, buffer, size, at);
    } while (got < 0 && errno == EINTR);
    return got;
}

int WriteAll(int fd, const void* data, std::size_t size) noexcept
{
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t put = ::write(fd, bytes, size);
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            return errno;
        // A write that takes zero bytes would never advance this loop, so it is reported as ENOSPC
        // instead.
        if (put == 0)
            return ENOSPC;
        bytes += put;
        size -= static_cast<std::size_t>(put);
    }
    return 0;
}

int CopyFileBytes(const std::string& from, const std::string& to, mode_t mode) noexcept
{
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return errno;
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        return error;
    }
    int error = 0;
    try {
        std::vector<char> buffer(1 << 20);
        for (;;) {
            const ssize_t got = ReadSome(in, buffer.data(), buffer.size());
            if (got <= 0) {
                // A return of 0 is end of file and ends the copy without error. A negative return
                // keeps the errno from the read.
                error = got < 0 ? errno : 0;
                break;
            }
            if ((error = WriteAll(out, buffer.data(), static_cast<std::size_t>(got))) != 0)
                break;
        }
    } catch (const std::bad_alloc&) {
        error = ENOMEM;
    }
    // The target is synced only when nothing failed earlier, so the first error found is the one
    // returned.
    if (error == 0 && ::fsync(out) != 0)
        error = errno;
    ::close(in);
    // An EINTR from close is not counted as a failure, and any earlier error is kept rather than
    // replaced.
    if (::close(out) != 0 && error == 0 && errno != EINTR)
        error = errno;
    if (error != 0)
        ::unlink(to.c_str());
    return error;
}

} // namespace marquetrix
