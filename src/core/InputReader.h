#pragma once

#include "core/Message.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace marquetrix {

/// Reads an open descriptor that cannot be sized first (standard input: a pipe, a terminal or a file) in pieces, up
/// to a limit. A pipe that delivers a little at a time is read to its end, also when it was left non-blocking, and a
/// signal that interrupts the reading is no failure; more than the limit is refused as soon as it comes, with no more
/// than one piece beyond it held.
class InputReader {
public:
    /// name is how messages call the input ("the standard input"); tooLarge is the message for more than limit bytes,
    /// TooLargeMessage(name, limit) when it is empty. The descriptor stays the caller's.
    InputReader(int fd, std::uint64_t limit, std::string name, Message tooLarge = {});

    /// Reads up to size bytes into buffer; 0 at the end. Throws FileRefused (the tooLarge message) once more than
    /// limit bytes have come, IoError ("Cannot read NAME: reason") when reading fails.
    std::size_t read(char* buffer, std::size_t size);
    /// The bytes read so far.
    std::uint64_t position() const noexcept { return m_position; }

private:
    int m_fd;
    std::uint64_t m_limit;
    std::uint64_t m_position = 0;
    std::string m_name;
    Message m_tooLarge;
};

/// Reads everything an input holds, as InputReader reads it.
std::string ReadInput(int fd, std::uint64_t limit, const std::string& name, const Message& tooLarge = {});

} // namespace marquetrix
