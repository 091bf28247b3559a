/*
 * Implements the pieced reading of a descriptor. read() retries through poll while the descriptor
 * reports EAGAIN and counts every byte against the limit. ReadInput drives one reader in 64 KiB
 * pieces into a single string until a read returns 0.
 */
#include "core/InputReader.h"

#include "core/Error.h"
#include "core/RegularFile.h"
#include "core/SystemIo.h"

#include <cerrno>
#include <utility>

#include <poll.h>

namespace marquetrix {

InputReader::InputReader(int fd, std::uint64_t limit, std::string name, Message tooLarge)
    : m_fd(fd), m_limit(limit), m_name(std::move(name)), m_tooLarge(std::move(tooLarge))
{
    if (m_tooLarge.Id == nullptr && m_tooLarge.Literal.empty())
        m_tooLarge = TooLargeMessage(m_name, m_limit);
}

std::size_t InputReader::read(char* buffer, std::size_t size)
{
    ssize_t got = 0;
    for (;;) {
        got = ReadSome(m_fd, buffer, size);
        // Data, the end (0) or any error other than EAGAIN/EWOULDBLOCK leaves the loop.
        if (got >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
            break;
        // A pipe left non-blocking by whoever started us: wait for its next piece rather than fail.
        pollfd ready{m_fd, POLLIN, 0};
        // With no timeout, poll blocks until the pipe has data or hangs up; a signal only restarts
        // the wait.
        while (::poll(&ready, 1, -1) < 0 && errno == EINTR) {
        }
    }
    if (got < 0)
        throw IoError(Message("Cannot read %1: %2", m_name, SystemReason(errno)));
    m_position += static_cast<std::uint64_t>(got);
    // Counted before checking, so the crossing read throws at once: limit 100, 90 held, a 20-byte
    // read makes 110 and throws.
    if (m_position > m_limit)
        throw FileRefused(m_tooLarge);
    return static_cast<std::size_t>(got);
}

std::string ReadInput(int fd, std::uint64_t limit, const std::string& name, const Message& tooLarge)
{
    constexpr std::size_t Piece = 1 << 16;
    InputReader reader(fd, limit, name, tooLarge);
    std::string bytes;
    for (;;) {
        const std::size_t held = bytes.size();
        // Grown by a whole piece before each read and cut back to what came.
        bytes.resize(held + Piece);
        const std::size_t got = reader.read(bytes.data() + held, Piece);
        bytes.resize(held + got);
        if (got == 0)
            return bytes;
    }
}

} // namespace marquetrix
