#pragma once

#include "html/HtmlRenderer.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <memory>

namespace marquetrix {

/// Largest decoded image the reader accepts, in megabytes; bigger images are refused with a clear message.
inline constexpr int ImageAllocationLimitMb = 1024;

/// True when a picture of that size needs more than the limit as 32-bit pixels (no overflow for any 32-bit sizes).
constexpr bool ExceedsAllocationLimit(std::int64_t width, std::int64_t height) noexcept
{
    if (width <= 0 || height <= 0)
        return false;
    return width > static_cast<std::int64_t>(ImageAllocationLimitMb) * 1024 * 1024 / 4 / height;
}

/// Throws IoError naming the file when path is a folder, a named pipe, a device or anything else but a regular file,
/// before anything opens it for reading; a missing file passes (reading it says so).
void RequireImageFile(const QString& path);

/// Reads an image file (every bitmap variant the reader knows, PNG, JPEG, GIF, ...) as 32-bit pixels, rows from the
/// top as displayed; an animation gives its first frame. Throws FormatError with the reader's message when the file
/// is no readable image. With `columns` above 0 a JPEG is decoded at 1/2, 1/4 or 1/8 of its size where that still
/// leaves at least the cells of CellsFor(width, height, columns); fullSize then gets the picture's own size.
QImage ReadImageFile(const QString& path, std::int32_t columns = 0, QSize* fullSize = nullptr);

/// The pixels of an image file for converting, rows from the top; throws FormatError like ReadImageFile. Plain
/// bitmaps and PNGs are decoded row by row as the renderer reads them.
std::unique_ptr<PixelSource> OpenImageSource(const QString& path);

/// The cells of an image file reduced to `columns` across (0: the original size) and blended over `background`:
/// the source the renderer reads for a page of that width. A JPEG is decoded at a smaller scale where it can.
std::unique_ptr<PixelSource> OpenCellSource(const QString& path, std::int32_t columns, Rgb background);

/// The open dialog's filters: bitmaps first, then every image kind the reader knows.
QStringList ImageFileFilters();

/// The pixels of a 32-bit image (RGB32 or ARGB32), read row by row through the image's own scan lines.
class ImagePixelSource : public PixelSource {
public:
    explicit ImagePixelSource(const QImage& image);
    std::int32_t Width() const override { return m_image.width(); }
    std::int32_t Height() const override { return m_image.height(); }
    bool HasAlpha() const override { return m_image.format() == QImage::Format_ARGB32; }
    const std::uint32_t* Row(std::int32_t y) const override;

private:
    QImage m_image;
};

} // namespace marquetrix
