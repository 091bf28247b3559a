#include "core/OutputFile.h"

#include "core/Error.h"
#include "core/Message.h"
#include "core/SystemIo.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace marquetrix {

namespace {

// The folder of a path as the system names it ("." for a bare name).
std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Names for a file beside target that no other file has yet: ".name.XXXXXX", the letters from the clock and the
// process, a new name for each call.
class BesideNames {
public:
    explicit BesideNames(const std::string& target)
    {
        const std::size_t slash = target.rfind('/');
        m_start = (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) + "." +
                  (slash == std::string::npos ? target : target.substr(slash + 1)) + ".";
        m_seed = static_cast<std::uint64_t>(::getpid()) * 0x9E3779B97F4A7C15ull ^
                 static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    }

    std::string next()
    {
        m_seed = m_seed * 6364136223846793005ull + 1442695040888963407ull;
        std::string name = m_start;
        for (int i = 0; i < 6; ++i)
            name += "abcdefghijklmnopqrstuvwxyz0123456789"[(m_seed >> (10 + 5 * i)) % 36];
        return name;
    }

private:
    std::string m_start;
    std::uint64_t m_seed;
};

// Makes a file of its own name beside target, or gives -1 with errno.
int createBeside(const std::string& target, mode_t mode, std::string& name)
{
    BesideNames names(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = names.next();
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

} // namespace

OutputFile::OutputFile(const std::string& path, OutputRules rules) : m_path(path), m_target(path)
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
    m_ownsFd = true;
    if (exists && !S_ISREG(info.st_mode)) {
        // A device or a pipe is written into as it is; a file in its place would break it.
        m_fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (m_fd < 0)
            fail(Message("Cannot open \"%1\": %2"), errno);
        return;
    }
    // A link to a file is kept: the file it leads to is the one replaced.
    if (struct stat link{}; exists && ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        if (char* real = ::realpath(path.c_str(), nullptr); real != nullptr) {
            m_target = real;
            std::free(real);
        }
    }
    if (m_direct) {
        m_fd = ::open(m_target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY);
        if (m_fd < 0)
            fail(Message("Cannot open \"%1\": %2"), errno);
        return;
    }
    // The new file keeps the earlier one's permissions; a first one gets what the process's mask leaves.
    const mode_t mode = exists ? (info.st_mode & 07777) : 0666;
    m_fd = ::open(folderOf(m_target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    m_unnamed = m_fd >= 0;
    if (m_fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT)
        fail(Message("Cannot create \"%1\": %2"), errno);
    if (m_fd < 0)
        m_fd = createBeside(m_target, mode, m_beside);
    if (m_fd < 0)
        fail(Message("Cannot create \"%1\": %2"), errno);
    if (exists)
        ::fchmod(m_fd, mode);
}

OutputFile::~OutputFile()
{
    drop();
}

void OutputFile::drop() noexcept
{
    if (m_ownsFd && m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_beside.empty())
        ::unlink(m_beside.c_str());
    m_beside.clear();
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
    return ::faccessat(AT_FDCWD, folderOf(path).c_str(), W_OK | X_OK, AT_EACCESS) != 0;
}

void OutputFile::write(std::string_view bytes)
{
    if (const int error = WriteAll(m_fd, bytes.data(), bytes.size()); error != 0)
        fail(Message("Cannot write \"%1\": %2"), error);
    // Committing waits until the file is on the disk; starting that early lets the disk work while the caller does.
    if (m_unnamed || !m_beside.empty())
        ::sync_file_range(m_fd, m_written, static_cast<off_t>(bytes.size()), SYNC_FILE_RANGE_WRITE);
    m_written += static_cast<long long>(bytes.size());
}

void OutputFile::commit()
{
    if (!m_ownsFd)
        return;
    if (m_unnamed || !m_beside.empty()) {
        // On the disk first, then named: a crash leaves the earlier file or the whole new one.
        if (::fsync(m_fd) != 0)
            fail(Message("Cannot save \"%1\": %2"), errno);
        if (m_unnamed) {
            const std::string self = "/proc/self/fd/" + std::to_string(m_fd);
            // A name beside the target for the new file, then that name moved over the target in one step.
            BesideNames names(m_target);
            for (int attempt = 0; m_beside.empty(); ++attempt) {
                std::string name = names.next();
                if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
                    m_beside = std::move(name);
                else if (errno != EEXIST || attempt == 100)
                    fail(Message("Cannot save \"%1\": %2"), errno);
            }
        }
        if (::rename(m_beside.c_str(), m_target.c_str()) != 0)
            fail(Message("Cannot save \"%1\": %2"), errno);
        m_beside.clear();
    }
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 && errno != EINTR)
        fail(Message("Cannot write \"%1\": %2"), errno);
}

void OutputFile::fail(Message what, int error)
{
    what.Args.push_back(Message::Plain(m_path));
    what.Args.push_back(SystemReason(error));
    // What was written of a new file goes; the earlier file stays.
    if (m_unnamed || !m_beside.empty())
        drop();
    if (error == EPIPE)
        throw ReaderClosed(std::move(what), m_path);
    throw IoError(std::move(what), m_path);
}

} // namespace marquetrix
