#include "core/OutputFile.h"

#include "core/Error.h"
#include "core/Message.h"
#include "core/RegularFile.h"
#include "core/SystemIo.h"

#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace marquetrix {

OutputFile::OutputFile(const std::string& path, OutputRules rules) : m_path(path)
{
    m_direct = WritesInPlace(path, rules);
    if (rules.StandardOutput && path == "-") {
        m_fd = STDOUT_FILENO;
        return;
    }
    struct stat info {};
    const bool exists = ::stat(path.c_str(), &info) == 0;
    if (exists && S_ISDIR(info.st_mode))
        throw FileRefused(Message("Cannot create \"%1\": it is a folder, not a file", path), path);
    if (exists && !S_ISREG(info.st_mode)) {
        // A device or a pipe is written into as it is; a file in its place would break it.
        m_fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (m_fd < 0)
            fail(Message("Cannot open \"%1\": %2"), errno);
        m_ownsFd = true;
        return;
    }
    m_file = std::make_unique<QSaveFile>(DisplayPath(path));
    m_file->setDirectWriteFallback(rules.InPlace);
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        fail(Message("Cannot create \"%1\": %2"), 0);
}

OutputFile::~OutputFile()
{
    if (m_ownsFd && m_fd >= 0)
        ::close(m_fd);
}

bool OutputFile::direct() const noexcept
{
    return m_direct;
}

bool OutputFile::WritesInPlace(const std::string& path, OutputRules rules)
{
    if (rules.StandardOutput && path == "-")
        return true;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return false;
    if (!S_ISREG(info.st_mode))
        return !S_ISDIR(info.st_mode);
    if (!rules.InPlace)
        return false;
    // The folder must take a new file (the one written beside) under this process's own rights.
    const std::string folder = LocalPath(QFileInfo(DisplayPath(path)).absolutePath());
    return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0;
}

void OutputFile::write(std::string_view bytes)
{
    // Written here rather than through the file object, which loses the system's reason for a full disk.
    const int fd = m_file != nullptr ? m_file->handle() : m_fd;
    if (const int error = WriteAll(fd, bytes.data(), bytes.size()); error != 0)
        fail(Message("Cannot write \"%1\": %2"), error);
    // Committing waits until the file is on the disk; starting that early lets the disk work while the caller does.
    if (m_file != nullptr)
        ::sync_file_range(fd, m_written, static_cast<off_t>(bytes.size()), SYNC_FILE_RANGE_WRITE);
    m_written += static_cast<long long>(bytes.size());
}

void OutputFile::commit()
{
    if (m_file != nullptr) {
        if (!m_file->commit())
            fail(Message("Cannot save \"%1\": %2"), 0);
        return;
    }
    if (!m_ownsFd)
        return;
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 && errno != EINTR)
        fail(Message("Cannot write \"%1\": %2"), errno);
}

void OutputFile::fail(Message what, int error)
{
    // The system's own reason where it gave one; the file object's words otherwise.
    what.Args.push_back(Message::Plain(m_path));
    what.Args.push_back(error != 0 || m_file == nullptr ? SystemReason(error)
                                                        : SystemReasonText(m_file->errorString().toStdString()));
    if (m_file != nullptr)
        m_file->cancelWriting();
    if (error == EPIPE)
        throw ReaderClosed(std::move(what), m_path);
    throw IoError(std::move(what), m_path);
}

} // namespace marquetrix
