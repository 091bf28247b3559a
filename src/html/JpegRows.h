#pragma once

#include "html/HtmlRenderer.h"

#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace marquetrix {

/// The rows of a JPEG for a page of a chosen width, decoded by libjpeg at 1/2, 1/4 or 1/8 of the picture's size
/// where the cells allow it (at 1/8 each block of 8 x 8 pixels becomes its average) and one row at a time, so that
/// neither the whole picture nor the image reader is ever loaded. The box filter does the rest of the reduction.
class JpegRows : public PixelSource {
public:
    /// The rows of the file, or nothing when it is no JPEG, when columns is 0 or less (a page of the picture's own
    /// size stays with the image reader), when its Exif data turns the picture, or when its colours are not grey,
    /// YCbCr or RGB. Throws FormatError, naming the file, for a JPEG whose header is damaged.
    static std::unique_ptr<JpegRows> Open(const QString& path, std::int32_t columns);
    ~JpegRows() override;
    JpegRows(const JpegRows&) = delete;
    JpegRows& operator=(const JpegRows&) = delete;

    /// The decoded size, which may be a fraction of the picture's own.
    std::int32_t Width() const override { return m_width; }
    std::int32_t Height() const override { return m_height; }
    /// The picture's own size, which the cells are counted from.
    std::int32_t FullWidth() const { return m_fullWidth; }
    std::int32_t FullHeight() const { return m_fullHeight; }
    /// Decodes up to row y (starting again from the top for an earlier row); throws FormatError for damaged data.
    const std::uint32_t* Row(std::int32_t y) const override;

    struct Decoder;

private:
    JpegRows() = default;
    // Opens the file and starts decoding; false when it is not a JPEG this class takes (m_message set on errors).
    bool start() const;
    [[noreturn]] void fail(const std::string& what) const;

    std::string m_path;
    std::int32_t m_columns = 0;
    mutable std::unique_ptr<Decoder> m_decoder;
    mutable std::int32_t m_next = 0;
    mutable std::string m_message;
    mutable std::int32_t m_width = 0;
    mutable std::int32_t m_height = 0;
    mutable std::int32_t m_fullWidth = 0;
    mutable std::int32_t m_fullHeight = 0;
    mutable std::vector<std::uint32_t> m_row;
};

} // namespace marquetrix
