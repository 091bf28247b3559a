#include "html/ImageFile.h"

#include "core/Error.h"
#include "core/RegularFile.h"
#include "html/CellReduction.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <optional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace marquetrix {

namespace {
bool isPlain32Bit(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32;
}

std::uint32_t le32(const unsigned char* b)
{
    return std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 | std::uint32_t{b[3]} << 24;
}

// What the header of a Windows bitmap says about its pixel rows.
struct BitmapHeader {
    std::int64_t width = 0;
    std::int64_t height = 0;
    int bitsPerPixel = 0;
    std::uint32_t compression = 0;
    std::uint32_t pixelOffset = 0;
};

std::optional<BitmapHeader> readBitmapHeader(int fd)
{
    unsigned char head[34];
    if (::pread(fd, head, sizeof head, 0) != static_cast<ssize_t>(sizeof head) || head[0] != 'B' || head[1] != 'M' ||
        le32(head + 14) < 40)
        return std::nullopt;
    BitmapHeader header;
    header.pixelOffset = le32(head + 10);
    header.width = static_cast<std::int32_t>(le32(head + 18));
    header.height = static_cast<std::int32_t>(le32(head + 22));
    header.bitsPerPixel = head[28] | head[29] << 8;
    header.compression = le32(head + 30);
    return header;
}

// The bitmap reader refuses absurd sizes without saying why, fills the rows of a file that ends early with whatever
// memory held, and makes a whole picture of a run-length file that holds a few bytes: all caught here from the header
// and the file's size, before anything is decoded.
void checkBitmap(int fd, std::uint64_t fileSize)
{
    const std::optional<BitmapHeader> header = readBitmapHeader(fd);
    if (!header)
        return;
    const std::int64_t width = header->width < 0 ? -header->width : header->width;
    const std::int64_t height = header->height < 0 ? -header->height : header->height;
    RequireAllocatable(width, height);
    // 1 and 2 are runs of 8- and 4-bit pixels; 0, 3 and 6 plain rows, the last two with bit fields.
    if (header->compression == 1 || header->compression == 2) {
        RequirePlausibleSize(width, height, fileSize, PixelDensity::RunLengthBitmap);
        return;
    }
    const bool uncompressed = header->compression == 0 || header->compression == 3 || header->compression == 6;
    if (!uncompressed || header->bitsPerPixel <= 0 || header->bitsPerPixel > 32)
        return;
    const std::int64_t rowBytes = (width * header->bitsPerPixel + 31) / 32 * 4;
    if (static_cast<std::int64_t>(fileSize) < static_cast<std::int64_t>(header->pixelOffset) + rowBytes * height)
        throw FormatError("The bitmap file is truncated: it ends before its last pixel row");
}

// Pictures whose header claims more pixels than the file could hold are refused before the reader fills memory with
// pixels the file never had.
void checkPlausible(const QByteArray& format, QSize size, int fd, std::uint64_t fileSize)
{
    // The bitmap reader does not even say it reads a bitmap whose size it refuses: its header is looked at always.
    checkBitmap(fd, fileSize);
    if (!size.isValid())
        return;
    if (format == "jpeg" || format == "jpg")
        RequirePlausibleSize(size.width(), size.height(), fileSize, PixelDensity::Jpeg);
    else if (format == "gif")
        RequirePlausibleSize(size.width(), size.height(), fileSize, PixelDensity::Gif);
    else if (format == "png")
        RequirePlausibleSize(size.width(), size.height(), fileSize, PixelDensity::Png);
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

QImage readImage(const QString& path, std::int32_t columns, QSize* fullSize)
{
    const std::string local = LocalPath(path);
    if (!QFileInfo::exists(path))
        throw FormatError("The image file does not exist: " + local);
    // The reader reads from the descriptor of the one opening of a regular file.
    QFile file;
    const int fd = OpenRegularFile(local);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw IoError("Cannot open \"" + local + "\": " + file.errorString().toStdString());
    }
    struct stat status {};
    const std::uint64_t fileSize = ::fstat(fd, &status) == 0 ? static_cast<std::uint64_t>(status.st_size) : 0;

    QImageReader::setAllocationLimit(ImageAllocationLimitMb);
    QImageReader reader(&file);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid())
        RequireAllocatable(size.width(), size.height());
    checkPlausible(reader.format(), size, fd, fileSize);
    if (fullSize != nullptr)
        *fullSize = size;
    if (columns > 0 && size.isValid())
        chooseReducedScale(reader, size, columns);
    QImage image;
    if (!reader.read(&image))
        throw FormatError(reader.errorString().toStdString());
    if (fullSize != nullptr && !fullSize->isValid())
        *fullSize = image.size();
    if (!isPlain32Bit(image.format()))
        image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        throw FormatError("Not enough memory to convert the image");
    return image;
}

} // namespace

void RequireImageFile(const QString& path)
{
    RequireRegularFile(LocalPath(path));
}

QImage ReadImageFile(const QString& path, std::int32_t columns, QSize* fullSize)
{
    RequireImageFile(path);
    try {
        return readImage(path, columns, fullSize);
    } catch (const FormatError& e) {
        throw FormatError(MessageNamingPicture(e.what(), LocalPath(path)));
    }
}

PicturePixels DecodeWithImageReader(const std::string& path, std::int32_t columns)
{
    QSize fullSize;
    QImage image = ReadImageFile(DisplayPath(path), columns, &fullSize);
    if (!fullSize.isValid())
        fullSize = image.size();
    return {std::make_unique<ImagePixelSource>(image), fullSize.width(), fullSize.height()};
}

PictureReaders ImageReaders(PngDecoding png)
{
    return {DecodeWithImageReader, png};
}

std::unique_ptr<PixelSource> OpenImageSource(const QString& path)
{
    return OpenPicturePixels(path, 0, ImageReaders()).Pixels;
}

std::unique_ptr<PixelSource> OpenCellSource(const QString& path, std::int32_t columns, Rgb background)
{
    return OpenPicture(path, columns, background, ImageReaders()).Cells;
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
