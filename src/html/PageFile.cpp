#include "html/PageFile.h"

#include "app/Error.h"

#include <cstring>

namespace marquetrix {

namespace {
constexpr std::size_t BufferSize = 4u << 20;
}

PageFile::PageFile(const QString& path) : m_file(path)
{
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        fail("Cannot create");
    m_buffer.resize(BufferSize);
}

void PageFile::WriteLine(std::string_view text)
{
    if (m_used + text.size() + 2 > m_buffer.size()) {
        flush();
        if (text.size() + 2 > m_buffer.size()) {
            if (m_file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()))
                fail("Cannot write");
            text = {};
        }
    }
    std::memcpy(m_buffer.data() + m_used, text.data(), text.size());
    m_used += text.size();
    m_buffer[m_used++] = '\r';
    m_buffer[m_used++] = '\n';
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
    if (m_file.write(m_buffer.data(), static_cast<qint64>(m_used)) != static_cast<qint64>(m_used))
        fail("Cannot write");
    m_used = 0;
}

void PageFile::fail(const char* what)
{
    const std::string message =
        std::string(what) + " " + m_file.fileName().toStdString() + ": " + m_file.errorString().toStdString();
    m_file.cancelWriting();
    throw IoError(message);
}

} // namespace marquetrix
