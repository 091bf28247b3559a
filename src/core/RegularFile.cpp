/*
 * Checks, opens and reads regular files under a size limit, and converts paths between bytes and
 * Qt text. OpenRegularFile checks the type with stat before opening and again with fstat on the
 * open descriptor. RegularFileReader builds on it: it refuses a file whose opened size exceeds the
 * limit and counts every read against that limit. ReadRegularFile loops such a reader into one
 * string, and LocalPath and DisplayPath turn bytes that are not UTF-8 into lone surrogates and
 * back.
 */
#include "core/SystemIo.h"
#include "core/RegularFile.h"

#include "core/Error.h"
#include "core/Utf8.h"

#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace marquetrix {

namespace {

// The wording is chosen from the type bits; every branch throws, so this never returns.
[[noreturn]] void refuse(const std::string& path, mode_t mode)
{
    if (S_ISDIR(mode))
        throw FileRefused(Message("Cannot read \"%1\": it is a folder, not a file", path), path);
    if (S_ISFIFO(mode))
        throw FileRefused(Message("Cannot read \"%1\": it is a named pipe, not a file", path), path);
    if (S_ISCHR(mode) || S_ISBLK(mode))
        throw FileRefused(Message("Cannot read \"%1\": it is a device, not a file", path), path);
    if (S_ISSOCK(mode))
        throw FileRefused(Message("Cannot read \"%1\": it is a socket, not a file", path), path);
    throw FileRefused(Message("Cannot read \"%1\": it is not a regular file", path), path);
}

std::string sizeText(std::uint64_t bytes)
{
    constexpr std::uint64_t KiB = 1024;
    // The largest unit that divides the limit exactly is used: 3145728 gives "3 MiB", 2048 gives
    // "2 KiB", 1536 gives "1536 bytes".
    if (bytes >= KiB * KiB * KiB && bytes % (KiB * KiB * KiB) == 0)
        return std::to_string(bytes / (KiB * KiB * KiB)) + " GiB";
    if (bytes >= KiB * KiB && bytes % (KiB * KiB) == 0)
        return std::to_string(bytes / (KiB * KiB)) + " MiB";
    if (bytes >= KiB && bytes % KiB == 0)
        return std::to_string(bytes / KiB) + " KiB";
    return std::to_string(bytes) + " bytes";
}

} // namespace

std::string LocalPath(const QString& path)
{
    // A byte that was no UTF-8 is held as the lone surrogate U+DC80..U+DCFF (see DisplayPath) and comes back as it was.
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(path.size()));
    QString run;
    const auto flush = [&] {
        bytes += run.toUtf8().toStdString();
        run.clear();
    };
    for (const QChar c : path) {
        const char16_t unit = c.unicode();
        // A surrogate in this range is an escaped byte only when it does not follow a high
        // surrogate; after one it is the second half of a real pair and stays in the run.
        const bool escaped = unit >= 0xDC80 && unit <= 0xDCFF && (run.isEmpty() || !run.back().isHighSurrogate());
        if (escaped) {
            // The pending text is encoded first so the bytes keep their order; U+DCFF then adds
            // the byte 0xFF.
            flush();
            bytes += static_cast<char>(unit - 0xDC00);
        } else {
            run += c;
        }
    }
    flush();
    return bytes;
}

QString DisplayPath(const std::string& path)
{
    QString text;
    std::size_t i = 0;
    while (i < path.size()) {
        const std::size_t length = Utf8SequenceLength(std::string_view(path).substr(i));
        // With a length of 0, the single byte is kept as U+DC00 plus its value, so 0xE9 becomes
        // U+DCE9 and one byte is consumed.
        if (length == 0) {
            text += QChar(static_cast<char16_t>(0xDC00 + static_cast<unsigned char>(path[i])));
            ++i;
        } else {
            text += QString::fromUtf8(path.data() + i, static_cast<qsizetype>(length));
            i += length;
        }
    }
    return text;
}

Message TooLargeMessage(const std::string& path, std::uint64_t limit)
{
    return Message("\"%1\" is larger than %2: too large to read", path, sizeText(limit));
}

void RequireRegularFile(const std::string& path)
{
    struct stat info {};
    // A failing stat, for a missing file or one that cannot be reached, passes here; only an
    // existing file that is not regular is refused.
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
        refuse(path, info.st_mode);
}

int OpenRegularFile(const std::string& path)
{
    RequireRegularFile(path);
    // O_NONBLOCK: a file swapped for a pipe after the check still cannot block the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        throw IoError(Message("Cannot open \"%1\": %2", path, SystemReason(errno)), path);
    struct stat info {};
    // The descriptor's own type is what counts. If fstat fails, info stays zeroed, so refuse
    // throws its "not a regular file" wording.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const mode_t mode = info.st_mode;
        ::close(fd);
        refuse(path, mode);
    }
    const int flags = ::fcntl(fd, F_GETFL);
    // Blocking is restored so that later reads wait normally; if F_GETFL fails, the descriptor
    // stays non-blocking.
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

RegularFileReader::RegularFileReader(const std::string& path, std::uint64_t limit)
    : m_path(path), m_limit(limit), m_fd(OpenRegularFile(path))
{
    struct stat info {};
    // If fstat fails, m_size stays 0, so only the check in read() holds the file to the limit.
    if (::fstat(m_fd, &info) == 0)
        m_size = static_cast<std::uint64_t>(info.st_size);
    if (m_size > m_limit) {
        ::close(m_fd);
        throw FileRefused(TooLargeMessage(m_path, m_limit), m_path);
    }
}

RegularFileReader::~RegularFileReader()
{
    ::close(m_fd);
}

std::size_t RegularFileReader::read(char* buffer, std::size_t size)
{
    const ssize_t got = ReadSome(m_fd, buffer, size);
    if (got < 0)
        throw IoError(Message("Cannot read \"%1\": %2", m_path, SystemReason(errno)), m_path);
    m_position += static_cast<std::uint64_t>(got);
    // A file that grows while it is read is held to the same limit.
    if (m_position > m_limit)
        throw FileRefused(TooLargeMessage(m_path, m_limit), m_path);
    return static_cast<std::size_t>(got);
}

std::string ReadRegularFile(const std::string& path, std::uint64_t limit)
{
    RegularFileReader reader(path, limit);
    std::string bytes;
    // The opened size is only a reservation; a file that grows makes the string reallocate, and
    // read() still refuses anything past the limit.
    bytes.reserve(static_cast<std::size_t>(reader.size()));
    char buffer[1 << 16];
    // A read of 0 ends the loop at the end of the file.
    while (const std::size_t got = reader.read(buffer, sizeof buffer))
        bytes.append(buffer, got);
    return bytes;
}

} // namespace marquetrix
