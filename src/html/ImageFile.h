#pragma once

#include "html/HtmlRenderer.h"
#include "html/PictureLimits.h"
#include "html/PictureOpener.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <memory>

namespace marquetrix {

/// Throws FileRefused naming the file when path is a folder, a named pipe, a device or anything else but a regular
/// file, before anything opens it for reading; a missing file passes (reading it says so).
void RequireImageFile(const QString& path);

/// Reads an image file (every bitmap variant the reader knows, PNG, JPEG, GIF, ...) as 32-bit pixels, rows from the
/// top as displayed; an animation gives its first frame. Throws FormatError with the reader's message when the file
/// is no readable image, or when its header claims more pixels than the file can hold. With `columns` above 0 a JPEG
/// is decoded at 1/2, 1/4 or 1/8 of its size where that still leaves at least the cells of CellsFor(width, height,
/// columns); fullSize then gets the picture's own size.
QImage ReadImageFile(const QString& path, std::int32_t columns = 0, QSize* fullSize = nullptr);

/// The whole decoder of this process (Qt's image readers), for PictureReaders::DecodeWhole.
PicturePixels DecodeWithImageReader(const std::string& path, std::int32_t columns);

/// The picture readers of this process: the row readers, then Qt's image readers.
PictureReaders ImageReaders(PngDecoding png = PngDecoding::Fastest);

/// The pixels of an image file at its own size, rows from the top, streamed where a row reader takes the file; throws
/// FormatError like ReadImageFile.
std::unique_ptr<PixelSource> OpenImageSource(const QString& path);

/// A picture file reduced to about `columns` pixels across (0: its own size), each pixel the average of the area it
/// covers, alpha blended over `background`: the one call for whatever turns a picture into cells (a page, text art).
/// Plain bitmaps and PNGs are streamed, a JPEG is decoded at a smaller scale where it can; errors name the file.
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
