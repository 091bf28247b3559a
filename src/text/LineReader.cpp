#include "text/LineReader.h"

#include "app/Error.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>

#include <fcntl.h>
#include <unistd.h>

namespace marquetrix {

namespace {

constexpr std::size_t BlockSize = 1 << 20;
constexpr char EndOfFileByte = 26;

std::string systemMessage(int error)
{
    std::string text = std::strerror(error);
    return text;
}

// Drops every CR of a line in place: a CR before the LF is the terminator's, any other CR is dropped by the rule.
std::size_t dropCarriageReturns(char* data, std::size_t size)
{
    char* cr = static_cast<char*>(std::memchr(data, '\r', size));
    if (cr == nullptr)
        return size;
    char* out = cr;
    for (const char* in = cr; in != data + size; ++in) {
        if (*in != '\r')
            *out++ = *in;
    }
    return static_cast<std::size_t>(out - data);
}

// True when a CR in [begin, end) is not directly followed by LF; the byte at end - 1 is an LF.
bool hasLoneCarriageReturn(const char* begin, const char* end) noexcept
{
    // Branch-free over fixed-size chunks so that the compiler runs it over many bytes at once.
    const auto* bytes = reinterpret_cast<const unsigned char*>(begin);
    const auto size = static_cast<std::size_t>(end - begin);
    constexpr std::size_t Chunk = 4096;
    for (std::size_t at = 0; at + 1 < size; at += Chunk) {
        const std::size_t stop = std::min(size - 1, at + Chunk);
        unsigned lone = 0;
        for (std::size_t i = at; i < stop; ++i)
            lone |= static_cast<unsigned>(bytes[i] == '\r') & static_cast<unsigned>(bytes[i + 1] != '\n');
        if (lone != 0)
            return true;
    }
    return false;
}

} // namespace

LineReader::LineReader(const std::string& path) : m_path(path)
{
    m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0)
        throw IoError("Cannot open \"" + path + "\": " + systemMessage(errno));
    m_buf.resize(BlockSize);
}

LineReader::~LineReader()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool LineReader::fill()
{
    if (m_atEnd)
        return false;
    if (m_begin > 0) {
        std::memmove(m_buf.data(), m_buf.data() + m_begin, m_end - m_begin);
        m_scan -= m_begin;
        m_end -= m_begin;
        m_begin = 0;
    }
    if (m_end == m_buf.size())
        m_buf.resize(m_buf.size() * 2);
    ssize_t got;
    do {
        got = ::read(m_fd, m_buf.data() + m_end, m_buf.size() - m_end);
    } while (got < 0 && errno == EINTR);
    if (got < 0)
        throw IoError("Cannot read \"" + m_path + "\": " + systemMessage(errno));
    if (got == 0) {
        m_atEnd = true;
        return false;
    }
    const auto fresh = static_cast<std::size_t>(got);
    if (const void* stop = std::memchr(m_buf.data() + m_end, EndOfFileByte, fresh)) {
        m_end = static_cast<std::size_t>(static_cast<const char*>(stop) - m_buf.data());
        m_atEnd = true;
    } else {
        m_end += fresh;
    }
    return true;
}

bool LineReader::next(std::string_view& line)
{
    for (;;) {
        char* base = m_buf.data();
        if (const void* lf = std::memchr(base + m_scan, '\n', m_end - m_scan)) {
            const auto stop = static_cast<std::size_t>(static_cast<const char*>(lf) - base);
            const std::size_t size = dropCarriageReturns(base + m_begin, stop - m_begin);
            line = std::string_view(base + m_begin, size);
            m_begin = m_scan = stop + 1;
            return true;
        }
        m_scan = m_end;
        if (!fill() && m_atEnd) {
            if (m_begin == m_end)
                return false;
            const std::size_t size = dropCarriageReturns(m_buf.data() + m_begin, m_end - m_begin);
            line = std::string_view(m_buf.data() + m_begin, size);
            m_begin = m_scan = m_end;
            return true;
        }
    }
}

std::size_t LineReader::completeLinesEnd() const noexcept
{
    const char* base = m_buf.data();
    for (std::size_t end = m_end; end > m_begin; --end) {
        if (base[end - 1] == '\n')
            return end;
    }
    return m_begin;
}

std::int64_t LineReader::skipPast(std::string_view line, std::int64_t count)
{
    std::int64_t passed = 0;
    std::string_view current;
    if (line.empty() || line.find_first_of("\r\n") != std::string_view::npos) {
        while (passed < count && next(current)) {
            if (current == line)
                ++passed;
        }
        return passed;
    }
    const std::boyer_moore_horspool_searcher searcher(line.begin(), line.end());
    while (passed < count) {
        const std::size_t end = completeLinesEnd();
        if (end == m_begin) {
            // No complete line in the buffer: read more, or take the last line without terminator.
            m_scan = m_end;
            if (fill())
                continue;
            if (!next(current))
                return passed;
            if (current == line)
                ++passed;
            continue;
        }
        const char* base = m_buf.data();
        if (hasLoneCarriageReturn(base + m_begin, base + end)) {
            // Rare: dropped CRs can hide inside a line, so split these lines one by one.
            while (passed < count && m_begin < end && next(current)) {
                if (current == line)
                    ++passed;
            }
            continue;
        }
        // Every CR here belongs to a CR LF, so a matching line is exactly the bytes of line between line ends.
        std::size_t from = m_begin;
        while (passed < count) {
            const char* hit = std::search(base + from, base + end, searcher);
            if (hit == base + end) {
                m_begin = m_scan = end;
                break;
            }
            const auto at = static_cast<std::size_t>(hit - base);
            const std::size_t after = at + line.size(); // < end: the region ends with LF, line holds none
            const bool startsLine = at == m_begin || base[at - 1] == '\n';
            const bool endsLine = base[after] == '\n' || base[after] == '\r';
            if (startsLine && endsLine) {
                ++passed;
                const void* lf = std::memchr(base + after, '\n', end - after);
                m_begin = m_scan = static_cast<std::size_t>(static_cast<const char*>(lf) - base) + 1;
                from = m_begin;
            } else {
                from = at + 1;
            }
        }
    }
    return passed;
}

std::vector<std::string> ReadAllLines(const std::string& path)
{
    LineReader reader(path);
    std::vector<std::string> lines;
    std::string_view line;
    while (reader.next(line))
        lines.emplace_back(line);
    return lines;
}

std::vector<std::string> SplitLines(std::string_view bytes)
{
    if (const auto stop = bytes.find(EndOfFileByte); stop != std::string_view::npos)
        bytes = bytes.substr(0, stop);
    std::vector<std::string> lines;
    while (!bytes.empty()) {
        const auto lf = bytes.find('\n');
        std::string line(bytes.substr(0, lf));
        std::erase(line, '\r');
        lines.push_back(std::move(line));
        bytes = lf == std::string_view::npos ? std::string_view() : bytes.substr(lf + 1);
    }
    return lines;
}

} // namespace marquetrix
