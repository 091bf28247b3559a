#pragma once

#include "core/Message.h"
#include "picture/PictureFile.h"
#include "picture/Pixels.h"

#include <memory>
#include <string>
#include <vector>

namespace marquetrix {

class PictureOpener;

/// Reads the orientation an Exif block (the APP1 segment's bytes after its length) gives a JPEG: 1 (as stored) to 8,
/// and 1 for a block that is no Exif block or that is damaged in any way: a byte order other than "II" or "MM", no
/// 42, an offset or a count that points outside the block, a value outside 1 to 8.
int ExifOrientation(const unsigned char* block, std::size_t size) noexcept;

/// The rows of a JPEG as displayed, decoded by libjpeg one row at a time, for a page of a chosen width at 1/2, 1/4 or
/// 1/8 of the picture's size where the cells allow it (at 1/8 each block of 8 x 8 pixels becomes its average). The
/// box filter does the rest of the reduction. A picture that its Exif data turns is decoded into memory at that scale
/// and handed out turned; a progressive JPEG needs its coefficients whole. Either is refused when it would take more
/// than PictureMemoryLimit. A warning of libjpeg that the data is damaged or ends early is an error.
class JpegRows : public PixelSource {
public:
    ~JpegRows() override;
    JpegRows(const JpegRows&) = delete;
    JpegRows& operator=(const JpegRows&) = delete;

    /// The decoded size as displayed, which may be a fraction of the picture's own.
    std::int32_t Width() const override { return m_width; }
    std::int32_t Height() const override { return m_height; }
    /// The picture's own size as displayed, which the cells are counted from.
    std::int32_t FullWidth() const { return m_fullWidth; }
    std::int32_t FullHeight() const { return m_fullHeight; }
    /// The Exif orientation the rows are turned by, 1 when they are as stored.
    int Orientation() const noexcept { return m_orientation; }
    /// Decodes up to row y (starting again from the top for an earlier row); throws FormatError, naming the file,
    /// for damaged data or data that ends early.
    const std::uint32_t* Row(std::int32_t y) const override;

    struct Decoder;

private:
    friend class PictureOpener;
    /// The rows of the JPEG the opener opened, for a page `columns` cells across (0 or less: the picture's own size).
    /// Throws FormatError, naming the file, for a JPEG whose header is damaged, whose colours are neither grey, YCbCr,
    /// RGB nor CMYK, or that is too large.
    static std::unique_ptr<JpegRows> Open(std::shared_ptr<const PictureFile> file, std::int32_t columns);

    JpegRows() = default;
    // Reads the header from the start of the file and starts decoding; throws as Open does.
    void start() const;
    // The next stored row, decoded into out (width values).
    void readStored(std::uint32_t* out) const;
    [[noreturn]] void fail(const Message& what) const;

    std::shared_ptr<const PictureFile> m_file;
    std::int32_t m_columns = 0;
    mutable std::unique_ptr<Decoder> m_decoder;
    mutable std::int32_t m_next = 0;
    mutable Message m_message;
    mutable int m_orientation = 1;
    mutable std::int32_t m_width = 0;
    mutable std::int32_t m_height = 0;
    mutable std::int32_t m_fullWidth = 0;
    mutable std::int32_t m_fullHeight = 0;
    // The decoded size as stored, before any turn.
    mutable std::int32_t m_storedWidth = 0;
    mutable std::int32_t m_storedHeight = 0;
    mutable std::vector<std::uint32_t> m_row;
    // A turned picture: every stored row, decoded once.
    mutable std::vector<std::uint32_t> m_turned;
};

} // namespace marquetrix
