#include "library/CategoryFile.h"

#include "core/Error.h"
#include "text/LineReader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

#include <fcntl.h>
#include <unistd.h>

namespace marquetrix {

namespace {

std::string systemMessage(int error)
{
    return std::strerror(error);
}

bool isSeparator(std::string_view line) noexcept
{
    return line == PictureSeparator;
}

std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A file written in large blocks with write(2); close() reports a failed flush.
class BlockWriter {
public:
    explicit BlockWriter(const std::string& path) : m_path(path)
    {
        m_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (m_fd < 0)
            throw IoError("Cannot create \"" + path + "\": " + systemMessage(errno));
        m_buffer.reserve(BufferSize);
    }
    ~BlockWriter()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    BlockWriter(const BlockWriter&) = delete;
    BlockWriter& operator=(const BlockWriter&) = delete;

    void writeLine(std::string_view line)
    {
        if (m_buffer.size() + line.size() + 2 > BufferSize)
            flushBuffer();
        if (line.size() + 2 > BufferSize) {
            writeAll(line.data(), line.size());
            m_buffer += "\r\n";
            return;
        }
        m_buffer += line;
        m_buffer += "\r\n";
    }

    /// Writes what is buffered, forces it to disk and closes the file.
    void finish()
    {
        flushBuffer();
        if (::fsync(m_fd) != 0)
            throw IoError("Cannot write \"" + m_path + "\": " + systemMessage(errno));
        const int fd = m_fd;
        m_fd = -1;
        if (::close(fd) != 0)
            throw IoError("Cannot write \"" + m_path + "\": " + systemMessage(errno));
    }

private:
    static constexpr std::size_t BufferSize = 1 << 20;

    void flushBuffer()
    {
        writeAll(m_buffer.data(), m_buffer.size());
        m_buffer.clear();
    }

    void writeAll(const char* data, std::size_t size)
    {
        while (size > 0) {
            const ssize_t done = ::write(m_fd, data, size);
            if (done < 0) {
                if (errno == EINTR)
                    continue;
                throw IoError("Cannot write \"" + m_path + "\": " + systemMessage(errno));
            }
            data += done;
            size -= static_cast<std::size_t>(done);
        }
    }

    std::string m_path;
    int m_fd = -1;
    std::string m_buffer;
};

void syncFolder(const std::string& folder) noexcept
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

void ExtractPicture(const std::string& path, std::int32_t n, const std::function<void(std::string_view)>& yield)
{
    LineReader reader(path);
    if (n < 1 || reader.skipPast(PictureSeparator, n) < n)
        return;
    std::string_view line;
    while (reader.next(line) && !isSeparator(line))
        yield(line);
}

std::vector<std::string> ExtractPictureLines(const std::string& path, std::int32_t n)
{
    std::vector<std::string> lines;
    ExtractPicture(path, n, [&lines](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

std::int32_t CountPictures(const std::string& path)
{
    LineReader reader(path);
    const std::int64_t count = reader.skipPast(PictureSeparator, std::numeric_limits<std::int32_t>::max());
    return static_cast<std::int32_t>(count);
}

void WriteWithoutPicture(const std::string& path, std::int32_t n, const std::string& tempPath)
{
    LineReader reader(path);
    try {
        BlockWriter out(tempPath);
        std::int32_t count = 0;
        std::string_view line;
        while (reader.next(line)) {
            if (isSeparator(line)) {
                if (++count != n)
                    out.writeLine(line);
            } else if (count != n) {
                out.writeLine(line);
            }
        }
        out.finish();
    } catch (...) {
        ::unlink(tempPath.c_str());
        throw;
    }
}

void ReplaceFile(const std::string& tempPath, const std::string& path)
{
    if (std::rename(tempPath.c_str(), path.c_str()) != 0)
        throw IoError("Cannot rename \"" + tempPath + "\" to \"" + path + "\": " + systemMessage(errno));
    syncFolder(folderOf(path));
}

void RemovePicture(const std::string& path, std::int32_t n, const std::string& tempPath)
{
    WriteWithoutPicture(path, n, tempPath);
    try {
        ReplaceFile(tempPath, path);
    } catch (...) {
        ::unlink(tempPath.c_str());
        throw;
    }
}

} // namespace marquetrix
