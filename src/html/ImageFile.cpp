#include "html/ImageFile.h"

#include "core/Error.h"
#include "core/RegularFile.h"
#include "html/BitmapRows.h"
#include "html/CellReduction.h"
#include "html/JpegRows.h"
#include "html/PngRows.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <optional>
#include <string>

namespace marquetrix {

namespace {
bool isPlain32Bit(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32;
}

[[noreturn]] void tooLarge(qint64 width, qint64 height)
{
    throw FormatError("The image is too large: " + std::to_string(width) + "*" + std::to_string(height) +
                      " pixels need more than " + std::to_string(ImageAllocationLimitMb) + " MB");
}

std::uint32_t le32(const char* p)
{
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 | std::uint32_t{b[3]} << 24;
}

// What the header of a Windows bitmap says about its pixel rows.
struct BitmapHeader {
    qint64 width = 0;
    qint64 height = 0;
    int bitsPerPixel = 0;
    std::uint32_t compression = 0;
    std::uint32_t pixelOffset = 0;
};

std::optional<BitmapHeader> readBitmapHeader(QFile& file)
{
    const QByteArray head = file.read(34);
    if (head.size() < 34 || !head.startsWith("BM") || le32(head.constData() + 14) < 40)
        return std::nullopt;
    BitmapHeader header;
    header.pixelOffset = le32(head.constData() + 10);
    header.width = static_cast<std::int32_t>(le32(head.constData() + 18));
    header.height = static_cast<std::int32_t>(le32(head.constData() + 22));
    header.bitsPerPixel = static_cast<unsigned char>(head[28]) | static_cast<unsigned char>(head[29]) << 8;
    header.compression = le32(head.constData() + 30);
    return header;
}

// The bitmap reader refuses absurd sizes without saying why, and fills the rows of a file that ends early with
// whatever memory held; both are caught here from the header.
void checkBitmap(const QString& path, bool afterRead)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const std::optional<BitmapHeader> header = readBitmapHeader(file);
    if (!header)
        return;
    const qint64 width = header->width < 0 ? -header->width : header->width;
    const qint64 height = header->height < 0 ? -header->height : header->height;
    if (ExceedsAllocationLimit(width, height))
        tooLarge(width, height);
    const bool uncompressed = header->compression == 0 || header->compression == 3;
    // Bit fields are checked before decoding too: the reader would fill a whole picture first.
    if ((!afterRead && header->compression != 3) || !uncompressed || header->bitsPerPixel <= 0 ||
        header->bitsPerPixel > 32)
        return;
    const qint64 rowBytes = (width * header->bitsPerPixel + 31) / 32 * 4;
    if (file.size() < static_cast<qint64>(header->pixelOffset) + rowBytes * height)
        throw FormatError("The bitmap file is truncated: it ends before its last pixel row");
}
// libjpeg decodes at 1/2, 1/4 and 1/8 of the size for a fraction of the work (at 1/8 each block of 8 x 8 pixels
// becomes its average); the largest step that still leaves every cell at least one decoded pixel is taken, and the
// box filter does the rest. Other formats would only be scaled by the reader afterwards, so they are read whole.
void chooseReducedScale(QImageReader& reader, QSize size, std::int32_t columns)
{
    if (reader.format() != "jpeg" || !reader.supportsOption(QImageIOHandler::ScaledSize))
        return;
    const CellSize cells = CellsFor(size.width(), size.height(), columns);
    for (const int step : {8, 4, 2}) {
        const int w = (size.width() + step - 1) / step;
        const int h = (size.height() + step - 1) / step;
        if (w >= cells.Columns && h >= cells.Rows) {
            reader.setScaledSize(QSize(w, h));
            // The reader's low-quality setting picks libjpeg's fast inverse transform and plain chroma upsampling;
            // the box filter averages away their difference.
            reader.setQuality(40);
            return;
        }
    }
}

// A message about a picture names its file.
[[noreturn]] void rethrowNamed(const FormatError& e, const QString& path)
{
    const std::string file = path.toStdString();
    const std::string message = e.what();
    if (message.find(file) != std::string::npos)
        throw;
    throw FormatError("Cannot read \"" + file + "\": " + message);
}

QImage readImage(const QString& path, std::int32_t columns, QSize* fullSize)
{
    QImageReader::setAllocationLimit(ImageAllocationLimitMb);
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid() && ExceedsAllocationLimit(size.width(), size.height()))
        tooLarge(size.width(), size.height());
    if (fullSize != nullptr)
        *fullSize = size;
    if (columns > 0 && size.isValid())
        chooseReducedScale(reader, size, columns);
    if (size.isValid())
        checkBitmap(path, false);
    QImage image;
    if (!reader.read(&image)) {
        if (!QFileInfo::exists(path))
            throw FormatError("The image file does not exist: " + path.toStdString());
        checkBitmap(path, false);
        throw FormatError(reader.errorString().toStdString());
    }
    checkBitmap(path, true);
    if (fullSize != nullptr && !fullSize->isValid())
        *fullSize = image.size();
    if (!isPlain32Bit(image.format()))
        image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        throw FormatError("Not enough memory to convert the image");
    return image;
}

std::unique_ptr<PixelSource> openImageSource(const QString& path)
{
    // Plain 24- and 32-bit bitmaps, the common large case, are streamed row by row from the file.
    if (std::unique_ptr<BitmapRows> rows = BitmapRows::Open(path))
        return rows;
    if (std::unique_ptr<PngRows> png = PngRows::Open(path))
        return png;
    return std::make_unique<ImagePixelSource>(ReadImageFile(path));
}

std::unique_ptr<PixelSource> openCellSource(const QString& path, std::int32_t columns, Rgb background)
{
    std::unique_ptr<const PixelSource> source;
    if (std::unique_ptr<BitmapRows> rows = BitmapRows::Open(path))
        source = std::move(rows);
    else if (std::unique_ptr<PngRows> png = PngRows::Open(path))
        source = std::move(png);
    if (source != nullptr) {
        const CellSize cells = CellsFor(source->Width(), source->Height(), columns);
        return std::make_unique<ReducedSource>(std::move(source), cells, background);
    }
    if (std::unique_ptr<JpegRows> jpeg = JpegRows::Open(path, columns)) {
        const CellSize cells = CellsFor(jpeg->FullWidth(), jpeg->FullHeight(), columns);
        return std::make_unique<ReducedSource>(std::move(jpeg), cells, background);
    }
    QSize fullSize;
    QImage image = ReadImageFile(path, columns, &fullSize);
    const CellSize cells = CellsFor(fullSize.width(), fullSize.height(), columns);
    return std::make_unique<ReducedSource>(std::make_unique<ImagePixelSource>(image), cells, background);
}

} // namespace

void RequireImageFile(const QString& path)
{
    RequireRegularFile(path.toStdString());
}

QImage ReadImageFile(const QString& path, std::int32_t columns, QSize* fullSize)
{
    RequireImageFile(path);
    try {
        return readImage(path, columns, fullSize);
    } catch (const FormatError& e) {
        rethrowNamed(e, path);
    }
}

std::unique_ptr<PixelSource> OpenImageSource(const QString& path)
{
    RequireImageFile(path);
    try {
        return openImageSource(path);
    } catch (const FormatError& e) {
        rethrowNamed(e, path);
    }
}

std::unique_ptr<PixelSource> OpenCellSource(const QString& path, std::int32_t columns, Rgb background)
{
    RequireImageFile(path);
    try {
        return openCellSource(path, columns, background);
    } catch (const FormatError& e) {
        rethrowNamed(e, path);
    }
}

QStringList ImageFileFilters()
{
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    return {QStringLiteral("Bitmap(*.bmp)"), QStringLiteral("All images (") + patterns.join(QLatin1Char(' ')) + ")"};
}

ImagePixelSource::ImagePixelSource(const QImage& image) : m_image(image)
{
    if (!isPlain32Bit(m_image.format()))
        m_image.convertTo(m_image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

const std::uint32_t* ImagePixelSource::Row(std::int32_t y) const
{
    return reinterpret_cast<const std::uint32_t*>(m_image.constScanLine(y));
}

} // namespace marquetrix
