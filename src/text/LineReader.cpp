#include "text/LineReader.h"

#include "app/Error.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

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
