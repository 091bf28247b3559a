/*
 * Checks Windows and OS/2 bitmap headers and streams the rows of uncompressed 24- and 32-bit
 * Windows bitmaps without loading the whole picture. ReadBitmapHeader parses the file header and
 * info header from the first 54 bytes and throws when they contradict each other or the file size.
 * Open keeps only the plain layouts and sizes a chunk buffer from the row stride. Row maps a
 * picture row to its stored row, refills the chunk through readChunk when that row lies outside
 * it, and unpacks the row into a reused buffer of 0x00RRGGBB values. The returned pointer is valid
 * only until the next call.
 */
#include "picture/BitmapRows.h"

#include "core/Error.h"
#include "picture/PictureLimits.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include <unistd.h>

namespace marquetrix {

namespace {

std::uint32_t le32(const unsigned char* b)
{
    // Bitmap fields are little-endian and are assembled byte by byte, so the host's byte order
    // does not matter.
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
    // Reads stored rows from m_chunkFirst onward, starting at the pixel offset. The loop resumes
    // after short reads until the whole chunk is filled.
    qint64 wanted = m_chunkRows * m_stride;
    qint64 at = m_pixelOffset + m_chunkFirst * m_stride;
    while (wanted > 0) {
        const ssize_t got = m_file->ReadAt(out, static_cast<std::size_t>(wanted), static_cast<std::uint64_t>(at));
        if (got <= 0) {
            // Clearing the row count marks the chunk empty, so a later Row call reads again
            // instead of using a half-filled buffer.
            m_chunkRows = 0;
            const std::string& path = m_file->Path();
            throw IoError(
                Message("Cannot read %1: %2", path, got < 0 ? SystemReason(errno) : Message("the file ended early")),
                path);
        }
        out += got;
        at += got;
        wanted -= got;
    }
}

namespace {
// The five headers of Windows; OS/2 has two more (12 bytes, and 16 or 64).
bool isWindowsHeaderSize(std::uint32_t size) noexcept
{
    return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}
} // namespace

bool IsBitmapHeaderSize(std::uint32_t size) noexcept
{
    return size == 12 || size == 16 || size == 64 || isWindowsHeaderSize(size);
}

std::optional<BitmapHeader> ReadBitmapHeader(int fd, std::uint64_t fileSize)
{
    // Holds the 14-byte file header and up to 40 bytes of info header; only fields within those
    // bytes are read.
    unsigned char head[14 + 40] = {};
    const ssize_t got = ::pread(fd, head, sizeof head, 0);
    // A file that does not start with "BM" is not a bitmap, and the function returns nothing
    // rather than throwing.
    if (got < 2 || head[0] != 'B' || head[1] != 'M')
        return std::nullopt;
    // At least 18 bytes are needed to read the header size stored at byte 14.
    if (got < 14 + 4)
        throw FormatError(Message("the bitmap file ends inside its header: it is cut short"));
    BitmapHeader h;
    h.HeaderSize = le32(head + 14);
    h.PixelOffset = le32(head + 10);
    const bool windows = isWindowsHeaderSize(h.HeaderSize);
    if (!IsBitmapHeaderSize(h.HeaderSize))
        throw FormatError(Message("the bitmap's header is damaged: a header of %1 bytes is no bitmap's", h.HeaderSize));
    // A header only needs its own bytes present: a 12-byte header needs 26 bytes read, and any
    // header of 40 bytes or more needs all 54.
    if (got < static_cast<ssize_t>(14 + std::min<std::uint32_t>(h.HeaderSize, 40)))
        throw FormatError(Message("the bitmap file ends inside its header: it is cut short"));
    // The 12-byte header stores width and height as 16-bit values, so every later field sits 4
    // bytes earlier.
    if (h.HeaderSize == 12) {
        h.Width = le16(head + 18);
        h.Height = le16(head + 20);
        h.Planes = le16(head + 22);
        h.BitsPerPixel = le16(head + 24);
    } else {
        h.Width = static_cast<std::int32_t>(le32(head + 18));
        h.Height = static_cast<std::int32_t>(le32(head + 22));
        h.Planes = le16(head + 26);
        h.BitsPerPixel = le16(head + 28);
        // The 16-byte header ends before the compression field, so it counts as uncompressed.
        h.Compression = h.HeaderSize > 16 ? le32(head + 30) : 0;
    }
    const int bits = h.BitsPerPixel;
    if (h.Planes != 1)
        throw FormatError(
            Message("the bitmap's header is damaged: it claims %1 colour planes, where a bitmap has one", h.Planes));
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        throw FormatError(Message("the bitmap's header is damaged: %1 bits a pixel is no bitmap's layout", bits));
    // OS/2's second header numbers its compressions otherwise; they are left to the image reader.
    if (windows) {
        const std::uint32_t c = h.Compression;
        if (c > 6)
            throw FormatError(Message("the bitmap's header is damaged: its compression %1 is no bitmap's", c));
        if ((c == 1 && bits != 8) || (c == 2 && bits != 4) || ((c == 3 || c == 6) && bits != 16 && bits != 32))
            throw FormatError(Message(
                "the bitmap's header is damaged: its compression %1 does not go with %2 bits a pixel", c, bits));
        const std::uint32_t colours = h.HeaderSize >= 36 ? le32(head + 46) : 0;
        if (bits <= 8 && colours > 256)
            throw FormatError(
                Message("the bitmap's header is damaged: its palette claims %1 colours, more than the 256 a bitmap has",
                        colours));
    }
    // INT32_MIN is rejected along with zero height, so the later negation always gives a positive
    // row count.
    if (h.Width <= 0 || h.Height == 0 || h.Height == INT32_MIN)
        throw FormatError(
            Message("the bitmap's header is damaged: it claims a picture of %1*%2 pixels", h.Width, h.Height));
    if (h.PixelOffset > fileSize)
        throw FormatError(
            Message("the bitmap file is cut short: its pixels would start at byte %1, past the end of its %2 bytes",
                    h.PixelOffset, fileSize));
    const std::int64_t height = h.Height < 0 ? -h.Height : h.Height;
    RequireAllocatable(h.Width, height);
    // 1 and 2 are runs of 8- and 4-bit pixels; 0, 3 and 6 plain rows, the last two with bit fields.
    if (windows && (h.Compression == 1 || h.Compression == 2)) {
        RequirePlausibleSize(h.Width, height, fileSize, PixelDensity::RunLengthBitmap);
    } else if (h.Compression == 0 || (windows && (h.Compression == 3 || h.Compression == 6))) {
        // Rows are padded to 4 bytes: width 3 at 24 bits gives (72 + 31) / 32 * 4 = 12 bytes, not
        // 9.
        const std::int64_t rowBytes = (h.Width * bits + 31) / 32 * 4;
        if (static_cast<std::int64_t>(fileSize) < static_cast<std::int64_t>(h.PixelOffset) + rowBytes * height)
            throw FormatError(Message("The bitmap file is truncated: it ends before its last pixel row"));
    }
    return h;
}

std::unique_ptr<BitmapRows> BitmapRows::Open(std::shared_ptr<const PictureFile> file)
{
    std::unique_ptr<BitmapRows> rows(new BitmapRows);
    const std::uint64_t fileSize = file->Size();
    rows->m_fileSize = static_cast<qint64>(fileSize);
    const std::optional<BitmapHeader> header = ReadBitmapHeader(file->Descriptor(), fileSize);
    // Only the plain layouts; palettes, masks, compression and old headers are the image reader's.
    if (!header || (header->HeaderSize != 40 && header->HeaderSize != 108 && header->HeaderSize != 124) ||
        (header->BitsPerPixel != 24 && header->BitsPerPixel != 32) || header->Compression != 0 ||
        header->PixelOffset < 14 + header->HeaderSize)
        return nullptr;
    const auto width = static_cast<std::int32_t>(header->Width);
    const auto height = static_cast<std::int32_t>(header->Height);
    rows->m_width = width;
    rows->m_height = height < 0 ? -height : height;
    // A negative height means the rows are stored top row first.
    rows->m_topDown = height < 0;
    rows->m_bytesPerPixel = header->BitsPerPixel / 8;
    rows->m_pixelOffset = header->PixelOffset;
    rows->m_stride = (static_cast<qint64>(width) * header->BitsPerPixel + 31) / 32 * 4;
    // Example: width 1000 at 24 bits has a stride of 3000, so 262144 / 3000 gives 87 rows per
    // chunk. A row wider than the chunk still gets one row, and the height cap keeps small
    // pictures from allocating unused rows.
    rows->m_rowsPerChunk = std::max<qint64>(1, ChunkBytes / rows->m_stride);
    rows->m_rowsPerChunk = std::min<qint64>(rows->m_rowsPerChunk, rows->m_height);
    rows->m_chunk.resize(static_cast<std::size_t>(rows->m_rowsPerChunk * rows->m_stride));
    rows->m_row.resize(static_cast<std::size_t>(width));
    rows->m_file = std::move(file);
    return rows;
}

const std::uint32_t* BitmapRows::Row(std::int32_t y) const
{
    // Bottom-up files store the picture's last row first.
    const qint64 stored = m_topDown ? y : m_height - 1 - y;
    if (stored < m_chunkFirst || stored >= m_chunkFirst + m_chunkRows) {
        // For bottom-up files the chunk ends at the requested row, so the next rows down the
        // picture, whose stored indices fall, are already loaded. Example: with height 100 and 10
        // rows a chunk, y 0 is stored row 99, which reads rows 90 to 99 and serves y 0 to 9.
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
