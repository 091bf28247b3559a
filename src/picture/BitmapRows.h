#pragma once

#include "picture/PictureFile.h"
#include "picture/Pixels.h"

#include <QtGlobal>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace marquetrix {

/// What the header of a Windows bitmap says about its pixels.
struct BitmapHeader {
    std::uint32_t HeaderSize = 0;
    std::int64_t Width = 0;
    /// Negative for rows stored from the top.
    std::int64_t Height = 0;
    int Planes = 0;
    int BitsPerPixel = 0;
    std::uint32_t Compression = 0;
    std::uint32_t PixelOffset = 0;
};

/// Whether a bitmap has a header of this many bytes: OS/2's two (12, and 16 or 64) and the five of Windows.
bool IsBitmapHeaderSize(std::uint32_t size) noexcept;

/// The header of the bitmap file open at fd, for every size of header a bitmap has (the 12 bytes of OS/2's first
/// one to the 124 of the fifth Windows one), or nothing when the file is no bitmap. Throws FormatError saying what is
/// wrong for a header that lies: a header size, bits per pixel or compression no bitmap has, more than one colour
/// plane, a palette of more than 256 colours, no pixels, pixel data that starts past the end of the file, a picture
/// that is too large, rows that end past the end of the file, or runs too few for their pixels. Nothing is decoded.
std::optional<BitmapHeader> ReadBitmapHeader(int fd, std::uint64_t fileSize);

class PictureOpener;

/// The rows of an uncompressed 24- or 32-bit Windows bitmap, read straight from the file one row at a time when the
/// renderer asks for it: the picture is never held whole in memory. Other kinds of file go to the image reader.
class BitmapRows : public PixelSource {
public:
    std::int32_t Width() const override { return m_width; }
    std::int32_t Height() const override { return m_height; }
    /// Throws IoError when the file cannot be read any more.
    const std::uint32_t* Row(std::int32_t y) const override;

    BitmapRows(const BitmapRows&) = delete;
    BitmapRows& operator=(const BitmapRows&) = delete;

private:
    friend class PictureOpener;
    /// The rows of the bitmap the opener opened, or nothing when it is not of that plain kind. Throws FormatError for
    /// a bitmap whose header lies (ReadBitmapHeader), IoError when it cannot be read.
    static std::unique_ptr<BitmapRows> Open(std::shared_ptr<const PictureFile> file);

    BitmapRows() = default;
    void readChunk() const;

    std::shared_ptr<const PictureFile> m_file;
    qint64 m_fileSize = 0;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
    int m_bytesPerPixel = 3;
    bool m_topDown = false;
    qint64 m_pixelOffset = 0;
    qint64 m_stride = 0;
    // Several stored rows read with one system call; rows of a bottom-up file are taken from its end backwards.
    mutable std::vector<unsigned char> m_chunk;
    mutable qint64 m_chunkFirst = 0;
    mutable qint64 m_chunkRows = 0;
    qint64 m_rowsPerChunk = 1;
    mutable std::vector<std::uint32_t> m_row;
};

} // namespace marquetrix
