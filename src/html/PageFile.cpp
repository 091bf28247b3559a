#include "html/PageFile.h"

#include "app/Error.h"

#include <cstring>

#include <fcntl.h>

namespace marquetrix {

namespace {
// Large enough that writing costs few system calls, small enough to stay in the processor's cache.
constexpr std::size_t BufferSize = 1u << 20;
} // namespace

PageFile::PageFile(const QString& path) : m_file(path)
{
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        fail("Cannot create");
    m_buffers[0].reset(new char[BufferSize]);
    m_buffers[1].reset(new char[BufferSize]);
}

PageFile::~PageFile()
{
    // A page dropped half-way: let a running write end before the temporary file goes.
    if (m_pending.valid())
        m_pending.wait();
}

void PageFile::WriteLine(std::string_view text)
{
    if (m_used + text.size() + 2 > BufferSize) {
        flush();
        if (text.size() + 2 > BufferSize) {
            waitForWriter();
            writeOut(text.data(), text.size());
            text = {};
        }
    }
    char* buffer = m_buffers[m_current].get();
    std::memcpy(buffer + m_used, text.data(), text.size());
    m_used += text.size();
    buffer[m_used++] = '\r';
    buffer[m_used++] = '\n';
}

void PageFile::Commit()
{
    flush();
    waitForWriter();
    if (!m_file.commit())
        fail("Cannot save");
}

void PageFile::flush()
{
    if (m_used == 0)
        return;
    waitForWriter();
    const char* bytes = m_buffers[m_current].get();
    const std::size_t size = m_used;
    m_pending = std::async(std::launch::async, [this, bytes, size] { writeOut(bytes, size); });
    m_current = 1 - m_current;
    m_used = 0;
}

void PageFile::waitForWriter()
{
    if (m_pending.valid())
        m_pending.get(); // passes on the writer's error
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
