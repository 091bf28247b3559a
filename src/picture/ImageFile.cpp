#include "picture/ImageFile.h"

#include "core/Error.h"
#include "picture/BitmapRows.h"

#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>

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

// What the image reader says of a WebP whose header lies is "Unable to read image data": the lies it tells are
// found here, from the header and the file's size.
void checkWebp(int fd, std::uint64_t fileSize)
{
    unsigned char head[30] = {};
    const ssize_t got = ::pread(fd, head, sizeof head, 0);
    if (got < 12 || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WEBP", 4) != 0)
        return;
    const std::uint64_t claimed = std::uint64_t{le32(head + 4)} + 8;
    if (claimed > fileSize) {
        throw FormatError(
            Message("the WebP file is cut short: its header gives it %1 bytes, and it has %2", claimed, fileSize));
    }
    if (got < 20)
        throw FormatError(Message("the WebP file holds no picture: it ends after its header"));
    const std::string first(reinterpret_cast<const char*>(head + 12), 4);
    if (first != "VP8 " && first != "VP8L" && first != "VP8X") {
        throw FormatError(
            Message("the WebP file holds no picture: its first part is \"%1\" where VP8, VP8L or VP8X belongs", first));
    }
    if (first != "VP8X" || got < 30)
        return;
    // The extended header names the canvas; a picture (VP8, VP8L or the frames of an animation) must follow.
    const std::uint64_t width = (head[24] | head[25] << 8 | head[26] << 16) + 1;
    const std::uint64_t height = (head[27] | head[28] << 8 | head[29] << 16) + 1;
    std::uint64_t at = 12;
    while (at + 8 <= fileSize) {
        unsigned char chunk[8];
        if (::pread(fd, chunk, sizeof chunk, static_cast<off_t>(at)) != static_cast<ssize_t>(sizeof chunk))
            break;
        const std::string kind(reinterpret_cast<const char*>(chunk), 4);
        if (kind == "VP8 " || kind == "VP8L" || kind == "ANMF")
            return;
        at += 8 + ((std::uint64_t{le32(chunk + 4)} + 1) & ~std::uint64_t{1});
    }
    throw FormatError(Message("the WebP file holds no picture: its header names a canvas of %1*%2 pixels and nothing "
                              "follows to fill it",
                              width, height));
}

// Pictures whose header claims more pixels than the file could hold are refused before the reader fills memory with
// pixels the file never had.
void checkPlausible(const QByteArray& format, QSize size, int fd, std::uint64_t fileSize)
{
    // The bitmap reader does not even say it reads a bitmap whose size it refuses: its header is looked at always.
    ReadBitmapHeader(fd, fileSize);
    checkWebp(fd, fileSize);
    if (!size.isValid())
        return;
    if (format == "jpeg" || format == "jpg")
        RequirePlausibleSize(size.width(), size.height(), fileSize, PixelDensity::Jpeg);
    else if (format == "gif")
        RequirePlausibleSize(size.width(), size.height(), fileSize, PixelDensity::Gif);
    else if (format == "png")
        RequirePlausibleSize(size.width(), size.height(), fileSize, PixelDensity::Png);
}

// The bytes the reader's image of that size and kind takes: rows of whole 32-bit words.
std::uint64_t imageBytes(QSize size, QImage::Format format)
{
    const int bits = format == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(format).bitsPerPixel();
    const std::uint64_t row =
        (static_cast<std::uint64_t>(size.width()) * static_cast<std::uint64_t>(bits) + 31) / 32 * 4;
    return row * static_cast<std::uint64_t>(size.height());
}

// TGA files say what they are by no first bytes of their own, so the reader is told when the opener took the header
// for one (without the hint another reader claims them and fails).
void hintFormat(QImageReader& reader, const PictureFile& file)
{
    if (file.Kind() == "TGA")
        reader.setFormat("tga");
}

// The reader reads the descriptor of the one opening, from its start; the file stays the opener's to close.
void openDevice(QFile& device, const PictureFile& file)
{
    const std::string& path = file.Path();
    if (::lseek(file.Descriptor(), 0, SEEK_SET) != 0)
        throw IoError(Message("Cannot read \"%1\": %2", path, SystemReason(errno)), path);
    if (!device.open(file.Descriptor(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        throw IoError(Message("Cannot open \"%1\": %2", path, SystemReasonText(device.errorString().toStdString())),
                      path);
}

// A drawing (SVG) smaller than the width it is wanted at is drawn at that width, within what a picture may take.
QSize drawingSize(const QByteArray& format, QSize size, std::int32_t columns)
{
    if ((format != "svg" && format != "svgz") || !size.isValid() || columns <= size.width())
        return size;
    const double most = std::sqrt(static_cast<double>(PictureMemoryLimit / 8) / size.width() / size.height());
    const double scale = std::min(static_cast<double>(columns) / size.width(), most);
    if (scale <= 1)
        return size;
    return {std::max(1, static_cast<int>(std::lround(size.width() * scale))),
            std::max(1, static_cast<int>(std::lround(size.height() * scale)))};
}

QImage readImage(const PictureFile& picture, QSize* fullSize, std::int32_t columns)
{
    QFile file;
    openDevice(file, picture);
    const int fd = picture.Descriptor();
    const std::uint64_t fileSize = picture.Size();

    // The reader's own limit, for the kinds that do not say their size before they are read.
    QImageReader::setAllocationLimit(static_cast<int>(PictureMemoryLimit >> 20));
    QImageReader reader(&file);
    reader.setAutoTransform(true);
    hintFormat(reader, picture);
    const QSize size = drawingSize(reader.format(), reader.size(), columns);
    if (size != reader.size())
        reader.setScaledSize(size);
    if (size.isValid())
        RequireAllocatable(size.width(), size.height());
    checkPlausible(reader.format(), size, fd, fileSize);
    if (fullSize != nullptr)
        *fullSize = size;
    // Every JPEG, the one kind the reader could decode at a smaller scale, is read by rows before it comes here.
    const QSize decoded = size;
    const QByteArray format = reader.format();
    const Message kind = format.isEmpty() ? Message("picture") : Message("%1 picture", format.toUpper().toStdString());
    // The reader holds the picture whole: one that would take more than a picture may is refused before it is read.
    if (decoded.isValid()) {
        RequireReadableAtOnce(imageBytes(decoded, reader.imageFormat()),
                              Message("a %1 of %2*%3 pixels, read whole,", kind, decoded.width(), decoded.height()));
    }
    QImage image;
    if (!reader.read(&image)) {
        const std::string said = reader.errorString().toStdString();
        // "Unsupported image format" says it all; the reader's other words say only that it failed.
        if (reader.error() == QImageReader::UnsupportedFormatError || format.isEmpty())
            throw FormatError(said);
        if (format == "tga") {
            throw FormatError("the TGA picture cannot be decoded: the reader takes only uncompressed true-colour TGA "
                              "files that end in the signature of the format's second version (" +
                              said + ")");
        }
        // The reader does not say whether the data is damaged or of a variant it does not read.
        throw FormatError(
            Message("the %1 cannot be decoded: it is damaged, cut short or of a kind the reader does not read (%2)",
                    kind, said));
    }
    if (fullSize != nullptr && !fullSize->isValid())
        *fullSize = image.size();
    if (image.isNull())
        throw FormatError(Message("Not enough memory to convert the image"));
    return image;
}

} // namespace

PicturePixels DecodeWithImageReader(const PictureFile& file, std::int32_t columns)
{
    QSize fullSize;
    QImage image;
    try {
        image = readImage(file, &fullSize, columns);
    } catch (FormatError& e) {
        NamePicture(e, file.Path());
        throw;
    }
    if (!fullSize.isValid())
        fullSize = image.size();
    return {std::make_unique<ImagePixelSource>(image), fullSize.width(), fullSize.height()};
}

struct ImageFrames::Reader {
    std::shared_ptr<const PictureFile> Opened;
    QFile File;
    QImageReader Images;
};

ImageFrames::ImageFrames(const std::string& path) : m_reader(std::make_unique<Reader>()), m_path(path)
{
    try {
        m_reader->Opened = OpenPictureFile(path);
        const PictureFile& opened = *m_reader->Opened;
        openDevice(m_reader->File, opened);
        const int fd = opened.Descriptor();
        const std::uint64_t fileSize = opened.Size();
        QImageReader::setAllocationLimit(static_cast<int>(PictureMemoryLimit >> 20));
        QImageReader& reader = m_reader->Images;
        reader.setDevice(&m_reader->File);
        hintFormat(reader, opened);
        const QSize size = reader.size();
        if (size.isValid())
            RequireAllocatable(size.width(), size.height());
        checkPlausible(reader.format(), size, fd, fileSize);
        // The reader holds the canvas the frames are drawn on and the frame it gives: both at once.
        if (size.isValid()) {
            RequireReadableAtOnce(2 * imageBytes(size, QImage::Format_ARGB32),
                                  Message("the frames of a %1 picture of %2*%3 pixels",
                                          reader.format().toUpper().toStdString(), size.width(), size.height()));
        }
        if (!reader.canRead())
            throw FormatError(Message::Plain(reader.errorString().toStdString()));
        m_frames = std::max(reader.imageCount(), 0);
        m_loops = reader.loopCount();
    } catch (FormatError& e) {
        NamePicture(e, path);
        throw;
    }
}

ImageFrames::~ImageFrames() = default;

bool ImageFrames::Next(QImage& frame, std::int32_t& delayMs)
{
    QImageReader& reader = m_reader->Images;
    if ((m_frames > 0 && m_read >= m_frames) || (m_read > 0 && !reader.canRead()))
        return false;
    if (!reader.read(&frame)) {
        if (m_read > 0 && m_frames == 0)
            return false;
        FormatError error(Message::Plain("frame " + std::to_string(m_read + 1) + " cannot be decoded (" +
                                         reader.errorString().toStdString() + ")"));
        NamePicture(error, m_path);
        throw error;
    }
    ++m_read;
    delayMs = reader.nextImageDelay();
    return true;
}

PictureReaders ImageReaders(PngDecoding png)
{
    return {DecodeWithImageReader, png};
}

std::vector<Message> ImageFileFilterMessages()
{
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    return {Message::Plain("Bitmap(*.bmp)"), Message("All images (%1)", patterns.join(QLatin1Char(' ')).toStdString())};
}

QStringList ImageFileFilters()
{
    QStringList filters;
    for (const Message& filter : ImageFileFilterMessages())
        filters << QString::fromStdString(filter.Text());
    return filters;
}

ImagePixelSource::ImagePixelSource(const QImage& image) : m_image(image)
{
}

const std::uint32_t* ImagePixelSource::Row(std::int32_t y) const
{
    if (isPlain32Bit(m_image.format()))
        return reinterpret_cast<const std::uint32_t*>(m_image.constScanLine(y));
    // Any other kind of pixel is turned into 32 bits a row at a time, so the picture is held once, as it was read.
    QImage line(m_image.constScanLine(y), m_image.width(), 1, m_image.bytesPerLine(), m_image.format());
    if (!m_image.colorTable().isEmpty())
        line.setColorTable(m_image.colorTable());
    m_line = line.convertToFormat(HasAlpha() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    return reinterpret_cast<const std::uint32_t*>(m_line.constScanLine(0));
}

} // namespace marquetrix
