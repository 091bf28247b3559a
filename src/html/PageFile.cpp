#include "html/PageFile.h"

#include "core/Error.h"

#include <cstring>

#include <fcntl.h>

namespace marquetrix {

namespace {
// Large enough that writing costs few system calls, small enough to stay in the processor's cache. (A second
// buffer written by a helper thread was tried: on a busy machine the two threads only got in each other's way.)
constexpr std::size_t BufferSize = 1u << 20;
} // namespace

PageFile::PageFile(const QString& path, std::string_view lineEnd) : m_file(path), m_lineEnd(lineEnd)
{
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        fail("Cannot create");
    m_buffer.reset(new char[BufferSize]);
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
    if (text.data() == m_buffer.get() + m_used && m_used + text.size() + 2 <= BufferSize) {
        m_used += text.size();
        std::memcpy(m_buffer.get() + m_used, m_lineEnd.data(), m_lineEnd.size());
        m_used += m_lineEnd.size();
        return;
    }
    if (m_used + text.size() + 2 > BufferSize) {
        flush();
        if (text.size() + 2 > BufferSize) {
            // A line longer than the buffer goes out directly; only its CR LF is buffered.
            writeOut(text.data(), text.size());
            text = text.substr(text.size());
        }
    }
    char* buffer = m_buffer.get();
    if (!text.empty())
        std::memcpy(buffer + m_used, text.data(), text.size());
    m_used += text.size();
    std::memcpy(buffer + m_used, m_lineEnd.data(), m_lineEnd.size());
    m_used += m_lineEnd.size();
}

void PageFile::Commit()
{
    flush();
    if (!m_file.commit())
        fail("Cannot save");
}

void PageFile::flush()
{
    if (m_used == 0)
        return;
    writeOut(m_buffer.get(), m_used);
    m_used = 0;
}

void PageFile::writeOut(const char* bytes, std::size_t size)
{
    if (m_file.write(bytes, static_cast<qint64>(size)) != static_cast<qint64>(size))
        fail("Cannot write");
    // Commit waits until the page is on the disk; starting that early lets the disk work while we render.
    const int fd = m_file.handle();
    if (fd >= 0)
        ::sync_file_range(fd, m_written, static_cast<qint64>(size), SYNC_FILE_RANGE_WRITE);
    m_written += static_cast<qint64>(size);
}

void PageFile::fail(const char* what)
{
    const std::string message =
        std::string(what) + " " + m_file.fileName().toStdString() + ": " + m_file.errorString().toStdString();
    m_file.cancelWriting();
    throw IoError(message);
}

} // namespace marquetrix
