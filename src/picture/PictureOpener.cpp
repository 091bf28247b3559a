#include "picture/PictureOpener.h"

#include "core/Error.h"
#include "core/RegularFile.h"
#include "core/SystemIo.h"
#include "picture/BitmapRows.h"
#include "picture/CellReduction.h"
#include "picture/GifRows.h"
#include "picture/JpegRows.h"
#include "picture/PngRows.h"

#include <cerrno>
#include <cstdint>
#include <string_view>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace marquetrix {

namespace {

// The first bytes of a file, enough for every signature below, its last bytes (where a TGA file of the format's
// second version signs) and its name (a compressed drawing says what it is only inside).
struct Head {
    unsigned char bytes[256] = {};
    std::size_t size = 0;
    char tail[18] = {};
    std::string path;
    std::string_view view() const noexcept { return {reinterpret_cast<const char*>(bytes), size}; }
    std::uint32_t le32(std::size_t at) const noexcept
    {
        return std::uint32_t{bytes[at]} | std::uint32_t{bytes[at + 1]} << 8 | std::uint32_t{bytes[at + 2]} << 16 |
               std::uint32_t{bytes[at + 3]} << 24;
    }
};

// Other: no signature we know; the whole decoder may still read it.
enum class Format { Png, Jpeg, Gif, Bitmap, WebP, Tiff, Mng, Icns, WindowsIcon, Pnm, Xpm, Xbm, Svg, Tga, Other };

// A drawing: XML (after a byte order mark or blanks) whose first bytes name an svg element.
bool isDrawing(const Head& h)
{
    const std::string_view bytes = h.view();
    const std::size_t text = bytes.find_first_not_of(" \t\r\n", bytes.starts_with("\xef\xbb\xbf") ? 3 : 0);
    if (text == std::string_view::npos || bytes.find("<svg") == std::string_view::npos)
        return false;
    const std::string_view start = bytes.substr(text);
    return start.starts_with("<?xml") || start.starts_with("<svg") || start.starts_with("<!DOCTYPE svg") ||
           start.starts_with("<!--");
}

// A TGA file: signed at its end, or an older one by its header alone (a colour map of 0 or 1, a kind the format
// has, a size, a pixel depth).
bool isTga(const Head& h)
{
    if (std::string_view(h.tail, sizeof h.tail) == std::string_view("TRUEVISION-XFILE.\0", 18))
        return true;
    const unsigned char* b = h.bytes;
    return h.size >= 18 && b[1] <= 1 &&
           (b[2] == 1 || b[2] == 2 || b[2] == 3 || b[2] == 9 || b[2] == 10 || b[2] == 11) &&
           (b[1] == 1) == (b[2] == 1 || b[2] == 9) && (b[12] | b[13]) != 0 && (b[14] | b[15]) != 0 &&
           (b[16] == 8 || b[16] == 15 || b[16] == 16 || b[16] == 24 || b[16] == 32) && (b[17] & 0xC0) == 0;
}

// A kind of picture by its first bytes: the bytes at an offset, and what else its header must show.
struct Signature {
    Format format;
    const char* name;
    std::size_t at;
    std::string_view magic;
    bool (*more)(const Head& head);
};

const Signature Signatures[] = {
    {Format::Png, "PNG", 0, "\x89PNG\r\n\x1a\n", nullptr},
    {Format::Jpeg, "JPEG", 0, "\xff\xd8", nullptr},
    {Format::Gif, "GIF", 0, "GIF8", nullptr},
    {Format::Bitmap, "bitmap", 0, "BM", [](const Head& h) { return h.size >= 18 && IsBitmapHeaderSize(h.le32(14)); }},
    {Format::WebP, "WebP", 0, "RIFF", [](const Head& h) { return h.size >= 12 && h.view().substr(8, 4) == "WEBP"; }},
    {Format::Tiff, "TIFF", 0, std::string_view("II*\0", 4), nullptr},
    {Format::Tiff, "TIFF", 0, std::string_view("MM\0*", 4), nullptr},
    {Format::Mng, "MNG", 0, "\x8aMNG\r\n\x1a\n", nullptr},
    {Format::Icns, "ICNS", 0, "icns", nullptr},
    {Format::WindowsIcon, "Windows icon", 0, std::string_view("\0\0\1\0", 4),
     [](const Head& h) { return h.size >= 6 && (h.bytes[4] | h.bytes[5]) != 0; }},
    {Format::WindowsIcon, "Windows icon", 0, std::string_view("\0\0\2\0", 4),
     [](const Head& h) { return h.size >= 6 && (h.bytes[4] | h.bytes[5]) != 0; }},
    {Format::Pnm, "PNM", 0, "P",
     [](const Head& h) {
         return h.size >= 3 && h.bytes[1] >= '1' && h.bytes[1] <= '6' &&
                (h.bytes[2] == ' ' || h.bytes[2] == '\n' || h.bytes[2] == '\r' || h.bytes[2] == '\t');
     }},
    {Format::Xpm, "XPM", 0, "/* XPM */", nullptr},
    {Format::Xbm, "XBM", 0, "#define ",
     [](const Head& h) { return h.view().find("_width ") != std::string_view::npos; }},
    {Format::Svg, "SVG", 0, "", isDrawing},
    {Format::Svg, "SVG", 0, "\x1f\x8b",
     [](const Head& h) { return h.size >= 10 && (h.path.ends_with(".svgz") || h.path.ends_with(".SVGZ")); }},
    // Last: a TGA has no first bytes of its own.
    {Format::Tga, "TGA", 0, "", isTga},
};

const Signature* signatureOf(const Head& head) noexcept
{
    const std::string_view bytes = head.view();
    for (const Signature& s : Signatures) {
        if (bytes.substr(s.at, s.magic.size()) == s.magic && (s.more == nullptr || s.more(head)))
            return &s;
    }
    return nullptr;
}

Head readHead(int fd, const std::string& path)
{
    Head head;
    head.path = path;
    const ssize_t got = ReadSomeAt(fd, head.bytes, sizeof head.bytes, 0);
    head.size = got > 0 ? static_cast<std::size_t>(got) : 0;
    struct stat status {};
    if (::fstat(fd, &status) == 0 && status.st_size >= 44 &&
        ReadSomeAt(fd, head.tail, sizeof head.tail, status.st_size - static_cast<off_t>(sizeof head.tail)) !=
            static_cast<ssize_t>(sizeof head.tail))
        head.tail[0] = '\0';
    return head;
}

// Opens a picture file as RequireOpenablePicture checks it; the caller closes the descriptor.
int openPicture(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 && errno == ENOENT)
        throw FormatError(Message("The image file does not exist: %1", path), path);
    // A folder, a pipe or a device is refused before anything opens it (a pipe would block the opening), and a file
    // that cannot be opened is an I/O error whichever reader would have read it.
    return OpenRegularFile(path);
}

// The one opening of a picture file, its first bytes and the kind they tell.
std::shared_ptr<const PictureFile> openFile(const std::string& path, Format& format)
{
    const int fd = openPicture(path);
    const Head head = readHead(fd, path);
    const Signature* signature = signatureOf(head);
    format = signature != nullptr ? signature->format : Format::Other;
    return std::make_shared<const PictureFile>(fd, path, std::string(head.view()),
                                               signature != nullptr ? signature->name : std::string());
}

} // namespace

// The readers' factories are the opener's alone: every picture is read through it, as the window and the tool read it.
class PictureOpener {
public:
    // The picture's reader by the kind the opening told; what no row reader takes (or a kind the row reader leaves,
    // such as a bitmap with a palette) goes to the whole decoder with the same open file.
    static PicturePixels pixels(const std::shared_ptr<const PictureFile>& file, Format format, std::int32_t columns,
                                const PictureReaders& readers)
    {
        switch (format) {
        case Format::Bitmap:
            if (std::unique_ptr<BitmapRows> rows = BitmapRows::Open(file)) {
                const std::int32_t w = rows->Width();
                const std::int32_t h = rows->Height();
                return {std::move(rows), w, h};
            }
            break;
        case Format::Png: {
            std::unique_ptr<PngRows> png = PngRows::Open(file, readers.Png);
            const std::int32_t w = png->Width();
            const std::int32_t h = png->Height();
            return {std::move(png), w, h};
        }
        case Format::Jpeg: {
            std::unique_ptr<JpegRows> jpeg = JpegRows::Open(file, columns);
            const std::int32_t w = jpeg->FullWidth();
            const std::int32_t h = jpeg->FullHeight();
            return {std::move(jpeg), w, h};
        }
        case Format::Gif: {
            std::unique_ptr<GifRows> gif = GifRows::Open(file);
            const std::int32_t w = gif->Width();
            const std::int32_t h = gif->Height();
            return {std::move(gif), w, h};
        }
        default:
            break;
        }
        if (!readers.DecodeWhole) {
            throw FormatError(Message("Cannot read \"%1\": no image reader for this kind of picture", file->Path()),
                              file->Path());
        }
        return readers.DecodeWhole(*file, columns);
    }
};

std::string PictureKind(const std::string& path)
{
    try {
        return OpenPictureFile(path)->Kind();
    } catch (const Error&) {
        return {};
    }
}

std::shared_ptr<const PictureFile> OpenPictureFile(const std::string& path)
{
    Format format = Format::Other;
    return openFile(path, format);
}

void RequireOpenablePicture(const std::string& path)
{
    ::close(openPicture(path));
}

void NamePicture(Error& error, const std::string& path)
{
    if (error.file().empty())
        error.reword(Message("Cannot read \"%1\": %2", path, error.message()), path);
}

PicturePixels OpenPicturePixels(const QString& path, std::int32_t columns, const PictureReaders& readers)
{
    const std::string local = LocalPath(path);
    Format format = Format::Other;
    const std::shared_ptr<const PictureFile> file = openFile(local, format);
    try {
        return PictureOpener::pixels(file, format, columns, readers);
    } catch (FormatError& e) {
        NamePicture(e, local);
        throw;
    }
}

OpenedPicture OpenPicture(const QString& path, std::int32_t columns, Rgb background, const PictureReaders& readers)
{
    PicturePixels pixels = OpenPicturePixels(path, columns, readers);
    const CellSize cells = CellsFor(pixels.FullWidth, pixels.FullHeight, columns);
    return {std::make_unique<ReducedSource>(std::move(pixels.Pixels), cells, background), pixels.FullWidth,
            pixels.FullHeight};
}

} // namespace marquetrix
