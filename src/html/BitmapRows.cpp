/*
 * Reads the pixel rows of an uncompressed 24- or 32-bit bitmap straight from its descriptor, a
 * chunk of rows at a time, without decoding the whole picture. Open checks the header and returns
 * nullptr for any layout it does not handle. It throws only when the layout is plain but the file
 * is too short. Row maps a row counted from the top onto the stored row, refills the chunk through
 * readChunk when needed, and converts that one row into m_row, which the next call overwrites.
 */
#include "html/BitmapRows.h"

#include "core/Error.h"
#include "core/RegularFile.h"
#include "html/PictureLimits.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace marquetrix {

namespace {

std::uint32_t le32(const unsigned char* b)
{
    return std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 | std::uint32_t{b[3]} << 24;
}

std::uint16_t le16(const unsigned char* b)
{
    return static_cast<std::uint16_t>(b[0] | b[1] << 8);
}

// Rows per read: enough to make system calls rare, little enough to stay in the processor's cache.
constexpr qint64 ChunkBytes = 256 * 1024;

} // namespace

void BitmapRows::readChunk() const
{
    char* out = reinterpret_cast<char*>(m_chunk.data());
    qint64 wanted = m_chunkRows * m_stride;
    qint64 at = m_pixelOffset + m_chunkFirst * m_stride;
    // pread may return fewer bytes than asked, so the loop goes on from where it stopped; on EINTR
    // it retries the same read.
    while (wanted > 0) {
        const ssize_t got = ::pread(m_fd, out, static_cast<std::size_t>(wanted), at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            // Emptying the chunk before throwing keeps the next Row call from taking the partly
            // filled buffer as valid rows.
            m_chunkRows = 0;
            throw IoError("Cannot read " + m_path + ": " + (got < 0 ? std::strerror(errno) : "the file ended early"));
        }
        out += got;
        at += got;
        wanted -= got;
    }
}

std::unique_ptr<BitmapRows> BitmapRows::Open(const QString& path)
{
    std::unique_ptr<BitmapRows> rows(new BitmapRows);
    rows->m_path = LocalPath(path);
    try {
        rows->m_fd = OpenRegularFile(rows->m_path);
    } catch (const IoError&) {
        // The image reader says why the file cannot be read.
        return nullptr;
    }
    struct stat status {};
    if (::fstat(rows->m_fd, &status) != 0)
        return nullptr;
    rows->m_fileSize = status.st_size;
    unsigned char head[54];
    if (::pread(rows->m_fd, head, sizeof head, 0) != static_cast<ssize_t>(sizeof head))
        return nullptr;
    // The little-endian fields lie at fixed places in the 14-byte file header and the info header
    // that follows it.
    const std::uint32_t infoSize = le32(head + 14);
    const auto width = static_cast<std::int32_t>(le32(head + 18));
    const auto height = static_cast<std::int32_t>(le32(head + 22));
    const std::uint16_t planes = le16(head + 26);
    const std::uint16_t bits = le16(head + 28);
    const std::uint32_t compression = le32(head + 30);
    const std::uint32_t offset = le32(head + 10);
    // Only the plain layouts; palettes, masks, compression and old headers are the image reader's.
    if (head[0] != 'B' || head[1] != 'M' || (infoSize != 40 && infoSize != 108 && infoSize != 124) || planes != 1 ||
        (bits != 24 && bits != 32) || compression != 0 || width <= 0 || height == 0 || height == INT32_MIN ||
        offset < 14 + infoSize)
        return nullptr;

    rows->m_width = width;
    // A negative height marks rows stored top to bottom. INT32_MIN was refused above because its
    // negation overflows.
    rows->m_height = height < 0 ? -height : height;
    rows->m_topDown = height < 0;
    rows->m_bytesPerPixel = bits / 8;
    rows->m_pixelOffset = offset;
    // Rows are padded to whole 4-byte words. Example: 3 pixels of 24 bits are 9 bytes, and (72 +
    // 31) / 32 * 4 gives 12.
    rows->m_stride = (static_cast<qint64>(width) * bits + 31) / 32 * 4;
    RequireAllocatable(width, rows->m_height);
    if (rows->m_fileSize < offset + rows->m_stride * rows->m_height)
        throw FormatError("The bitmap file is truncated: it ends before its last pixel row");
    // Example: a stride of 12 gives 262144 / 12 = 21845 rows, then capped at the height. A row
    // wider than the chunk size is read one row at a time.
    rows->m_rowsPerChunk = std::max<qint64>(1, ChunkBytes / rows->m_stride);
    rows->m_rowsPerChunk = std::min<qint64>(rows->m_rowsPerChunk, rows->m_height);
    rows->m_chunk.resize(static_cast<std::size_t>(rows->m_rowsPerChunk * rows->m_stride));
    rows->m_row.resize(static_cast<std::size_t>(width));
    return rows;
}

BitmapRows::~BitmapRows()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

const std::uint32_t* BitmapRows::Row(std::int32_t y) const
{
    // y must be from 0 to height - 1; the range is not checked.
    const qint64 stored = m_topDown ? y : m_height - 1 - y;
    if (stored < m_chunkFirst || stored >= m_chunkFirst + m_chunkRows) {
        // Bottom-up files store the top row last, so the chunk ends at the wanted row. Example:
        // with height 1000 and 100 rows per chunk, y 0 is stored row 999 and loads rows 900 to
        // 999, which serve y 0 to 99.
        m_chunkFirst = m_topDown ? stored : std::max<qint64>(0, stored - m_rowsPerChunk + 1);
        m_chunkRows = std::min<qint64>(m_rowsPerChunk, m_height - m_chunkFirst);
        readChunk();
    }
    const unsigned char* in = m_chunk.data() + (stored - m_chunkFirst) * m_stride;
    std::uint32_t* out = m_row.data();
    const int step = m_bytesPerPixel;
    for (std::int32_t x = 0; x < m_width; ++x, in += step)
        out[x] = std::uint32_t{in[2]} << 16 | std::uint32_t{in[1]} << 8 | in[0];
    return m_row.data();
}

} // namespace marquetrix
