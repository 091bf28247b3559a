#include "html/PageFile.h"

#include "core/SystemIo.h"
#include "core/Error.h"
#include "core/RegularFile.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace marquetrix {

namespace {
// Large enough that writing costs few system calls, small enough to stay in the processor's cache. (A second
// buffer written by a helper thread was tried: on a busy machine the two threads only got in each other's way.)
constexpr std::size_t BufferSize = 1u << 20;
} // namespace

PageFile::PageFile(const QString& path, std::string_view lineEnd) : m_path(path), m_lineEnd(lineEnd)
{
    const std::string local = LocalPath(path);
    struct stat info {};
    errno = 0;
    if (::stat(local.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        throw FileRefused(Message("Cannot create \"%1\": it is a folder, not a file", local), local);
    if (::stat(local.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        // A device or a pipe is written into as it is; a file in its place would break it.
        m_device = ::open(local.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (m_device < 0)
            fail(Message("Cannot open \"%1\": %2"));
    } else {
        // A writable file in a folder that takes no new files can only be replaced in place; everywhere else the
        // page goes through a temporary file.
        m_file = std::make_unique<QSaveFile>(path);
        m_file->setDirectWriteFallback(true);
        if (!m_file->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            fail(Message("Cannot create \"%1\": %2"));
    }
    m_buffer.reset(new char[BufferSize]);
}

PageFile::~PageFile()
{
    if (m_device >= 0)
        ::close(m_device);
}

bool PageFile::WritesInPlace(const QString& path)
{
    const std::string local = LocalPath(path);
    struct stat info {};
    if (::stat(local.c_str(), &info) != 0)
        return false;
    if (!S_ISREG(info.st_mode))
        return !S_ISDIR(info.st_mode);
    // The folder must take a new file (the temporary one) under this process's own rights.
    const std::string folder = LocalPath(QFileInfo(path).absolutePath());
    return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0;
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
            writeOut(text.data(), text.size());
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
    errno = 0;
    if (m_file == nullptr) {
        const int device = m_device;
        m_device = -1;
        if (::close(device) != 0 && errno != EINTR)
            fail(Message("Cannot write \"%1\": %2"));
        return;
    }
    if (!m_file->commit())
        fail(Message("Cannot save \"%1\": %2"));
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
    // Written here rather than through the file object, which loses the system's reason for a full disk.
    const int fd = m_file != nullptr ? m_file->handle() : m_device;
    if (const int error = WriteAll(fd, bytes, size); error != 0) {
        errno = error;
        fail(Message("Cannot write \"%1\": %2"));
    }
    // Commit waits until the page is on the disk; starting that early lets the disk work while we render.
    if (m_file != nullptr)
        ::sync_file_range(fd, m_written, static_cast<qint64>(size), SYNC_FILE_RANGE_WRITE);
    m_written += static_cast<qint64>(size);
}

void PageFile::fail(Message what)
{
    // The system's own words where it gave a reason; the file object's text otherwise.
    const int error = errno;
    const std::string local = LocalPath(m_path);
    what.Args.push_back(Message::Plain(local));
    what.Args.push_back(error != 0 || m_file == nullptr ? SystemReason(error)
                                                        : SystemReasonText(m_file->errorString().toStdString()));
    if (m_file != nullptr)
        m_file->cancelWriting();
    throw IoError(std::move(what), local);
}

bool IsSameFile(const QString& first, const QString& second)
{
    struct stat a {};
    struct stat b {};
    return ::stat(LocalPath(first).c_str(), &a) == 0 && ::stat(LocalPath(second).c_str(), &b) == 0 &&
           a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace marquetrix
