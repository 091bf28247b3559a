#include "html/PageFile.h"

#include "core/RegularFile.h"

#include <cstring>

#include <sys/stat.h>

namespace marquetrix {

namespace {
// Large enough that writing costs few system calls, small enough to stay in the processor's cache. (A second
// buffer written by a helper thread was tried: on a busy machine the two threads only got in each other's way.)
constexpr std::size_t BufferSize = 1u << 20;

// A writable file in a folder that takes no new files can only be replaced in place.
constexpr OutputRules PageRules{.StandardOutput = false, .InPlace = true};
} // namespace

PageFile::PageFile(const QString& path, std::string_view lineEnd)
    : m_out(LocalPath(path), PageRules), m_buffer(new char[BufferSize]), m_lineEnd(lineEnd)
{
}

PageFile::~PageFile() = default;

bool PageFile::WritesInPlace(const QString& path)
{
    return OutputFile::WritesInPlace(LocalPath(path), PageRules);
}

char* PageFile::LineSpace(std::size_t capacity)
{
    if (capacity + 2 > BufferSize)
        return nullptr;
    if (m_used + capacity + 2 > BufferSize)
        flush();
    return m_buffer.get() + m_used;
}

void PageFile::WriteLine(std::string_view text)
{
    append(text, m_lineEnd);
}

void PageFile::WritePart(std::string_view text)
{
    append(text, {});
}

void PageFile::append(std::string_view text, std::string_view end)
{
    if (text.data() == m_buffer.get() + m_used && m_used + text.size() + 2 <= BufferSize) {
        m_used += text.size();
        if (!end.empty())
            std::memcpy(m_buffer.get() + m_used, end.data(), end.size());
        m_used += end.size();
        return;
    }
    if (m_used + text.size() + 2 > BufferSize) {
        flush();
        if (text.size() + 2 > BufferSize) {
            // A line longer than the buffer goes out directly; only its CR LF is buffered.
            m_out.write(text);
            text = text.substr(text.size());
        }
    }
    char* buffer = m_buffer.get();
    if (!text.empty())
        std::memcpy(buffer + m_used, text.data(), text.size());
    m_used += text.size();
    if (!end.empty())
        std::memcpy(buffer + m_used, end.data(), end.size());
    m_used += end.size();
}

void PageFile::Commit()
{
    flush();
    m_out.commit();
}

void PageFile::flush()
{
    if (m_used == 0)
        return;
    m_out.write({m_buffer.get(), m_used});
    m_used = 0;
}

bool IsSameFile(const QString& first, const QString& second)
{
    struct stat a {};
    struct stat b {};
    return ::stat(LocalPath(first).c_str(), &a) == 0 && ::stat(LocalPath(second).c_str(), &b) == 0 &&
           a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace marquetrix
