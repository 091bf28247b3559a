#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace marquetrix {

/// read(2) and pread(2), tried again when a signal interrupts them: the bytes read, 0 at the end, -1 with errno set.
ssize_t ReadSome(int fd, void* buffer, std::size_t size) noexcept;
ssize_t ReadSomeAt(int fd, void* buffer, std::size_t size, off_t at) noexcept;

/// Writes every byte, tried again when a signal interrupts: 0 when all are written, otherwise the system's error
/// number (ENOSPC for a device that takes nothing).
int WriteAll(int fd, const void* data, std::size_t size) noexcept;

/// Copies the bytes of the file `from` into the new file `to`, made with `mode`, and flushes them to the disk: 0 when
/// done, otherwise the system's error number, with the part-made copy removed.
int CopyFileBytes(const std::string& from, const std::string& to, mode_t mode) noexcept;

} // namespace marquetrix
