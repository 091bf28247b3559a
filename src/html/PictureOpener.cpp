/*
 * Opens a picture file for cell reduction. openPixels tries the row readers in a fixed order
 * (bitmap, PNG, JPEG, GIF) and falls back to the whole-image decoder in PictureReaders.
 * OpenPicture wraps the result in a ReducedSource whose cells are counted from the picture's full
 * size. OpenPicturePixels first checks that the path can be opened as a picture and rewrites
 * FormatError messages so that each names the file once. PictureKind names a file's format from
 * its first 256 bytes and, for TGA, its last 18, apart from which reader would open it.
 */
#include "html/PictureOpener.h"

#include "core/Error.h"
#include "core/RegularFile.h"
#include "html/BitmapRows.h"
#include "html/CellReduction.h"
#include "html/GifRows.h"
#include "html/JpegRows.h"
#include "html/PngRows.h"

#include <cerrno>
#include <cstdint>
#include <string_view>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace marquetrix {

namespace {

// The first reader that takes the file wins; a reader that does not take it gives null, and the
// next one is tried.
PicturePixels openPixels(const QString& path, const std::string& local, std::int32_t columns,
                         const PictureReaders& readers)
{
    if (std::unique_ptr<BitmapRows> rows = BitmapRows::Open(path)) {
        const std::int32_t w = rows->Width();
        const std::int32_t h = rows->Height();
        return {std::move(rows), w, h};
    }
    if (std::unique_ptr<PixelSource> png = PngRows::Open(path, readers.Png)) {
        const std::int32_t w = png->Width();
        const std::int32_t h = png->Height();
        return {std::move(png), w, h};
    }
    // The JPEG reader reports the picture's own size rather than its smaller decoded size, because
    // OpenPicture counts the cells from these numbers. It takes nothing when columns is 0 or less,
    // which leaves such a page to the later readers.
    if (std::unique_ptr<JpegRows> jpeg = JpegRows::Open(path, columns)) {
        const std::int32_t w = jpeg->FullWidth();
        const std::int32_t h = jpeg->FullHeight();
        return {std::move(jpeg), w, h};
    }
    if (std::unique_ptr<GifRows> gif = GifRows::Open(path)) {
        const std::int32_t w = gif->Width();
        const std::int32_t h = gif->Height();
        return {std::move(gif), w, h};
    }
    // Without a DecodeWhole function, a file that none of the row readers takes becomes a
    // FormatError.
    if (!readers.DecodeWhole)
        throw FormatError("Cannot read \"" + local + "\": no image reader for this kind of picture");
    return readers.DecodeWhole(local, columns);
}

} // namespace

// Returns a format name judged from signature bytes. The result is an empty string for an unknown
// kind, or for a path that OpenRegularFile or the reads refuse with an Error.
std::string PictureKind(const std::string& path)
{
    unsigned char head[256] = {};
    ssize_t got = 0;
    // A TGA file of the second version ends in a signature.
    char tail[18] = {};
    try {
        const int fd = OpenRegularFile(path);
        got = ::pread(fd, head, sizeof head, 0);
        struct stat status {};
        // The tail is read only from files of at least 44 bytes and is cleared after a short read,
        // so a small file or a failed read never matches the TGA signature.
        if (::fstat(fd, &status) == 0 && status.st_size >= 44 &&
            ::pread(fd, tail, sizeof tail, status.st_size - static_cast<off_t>(sizeof tail)) !=
                static_cast<ssize_t>(sizeof tail))
            tail[0] = '\0';
        ::close(fd);
    } catch (const Error&) {
        return {};
    }
    // A failed read (-1) gives an empty view. The head stays zero-filled, so the checks below that
    // index head first check bytes.size().
    const std::string_view bytes(reinterpret_cast<const char*>(head), got > 0 ? static_cast<std::size_t>(got) : 0);
    const auto starts = [&](std::string_view prefix) { return bytes.substr(0, prefix.size()) == prefix; };
    // Reads a little-endian 32-bit value. Here it is the bitmap's info header size at offset 14,
    // which IsBitmapHeaderSize judges.
    const auto le32 = [&](std::size_t at) {
        return std::uint32_t{head[at]} | std::uint32_t{head[at + 1]} << 8 | std::uint32_t{head[at + 2]} << 16 |
               std::uint32_t{head[at + 3]} << 24;
    };
    if (starts("\x89PNG\r\n\x1a\n"))
        return "PNG";
    if (starts("\xff\xd8"))
        return "JPEG";
    if (starts("GIF8"))
        return "GIF";
    if (bytes.size() >= 18 && starts("BM") && IsBitmapHeaderSize(le32(14)))
        return "bitmap";
    if (bytes.size() >= 12 && starts("RIFF") && bytes.substr(8, 4) == "WEBP")
        return "WebP";
    // Signatures that contain NUL bytes are built with an explicit length; a bare literal would
    // stop at the first NUL and compare too few bytes.
    if (starts(std::string_view("II*\0", 4)) || starts(std::string_view("MM\0*", 4)))
        return "TIFF";
    if (starts("\x8aMNG\r\n\x1a\n"))
        return "MNG";
    if (starts("icns"))
        return "ICNS";
    // Two zero bytes, a kind of 1 or 2, and a nonzero image count in bytes 4 and 5.
    if (bytes.size() >= 6 && (starts(std::string_view("\0\0\1\0", 4)) || starts(std::string_view("\0\0\2\0", 4))) &&
        (head[4] | head[5]) != 0)
        return "Windows icon";
    // P1 to P6 followed by a blank.
    if (bytes.size() >= 3 && head[0] == 'P' && head[1] >= '1' && head[1] <= '6' &&
        (head[2] == ' ' || head[2] == '\n' || head[2] == '\r' || head[2] == '\t'))
        return "PNM";
    if (starts("/* XPM */"))
        return "XPM";
    if (starts("#define ") && bytes.find("_width ") != std::string_view::npos)
        return "XBM";
    // A drawing: XML (after a byte order mark or blanks) whose first bytes name an svg element.
    const std::size_t text = bytes.find_first_not_of(" \t\r\n", starts("\xef\xbb\xbf") ? 3 : 0);
    // Only the first 256 bytes are searched, so an svg element that starts further into the file
    // is not seen.
    if (text != std::string_view::npos && bytes.find("<svg") != std::string_view::npos) {
        const std::string_view start = bytes.substr(text);
        if (start.starts_with("<?xml") || start.starts_with("<svg") || start.starts_with("<!DOCTYPE svg") ||
            start.starts_with("<!--"))
            return "SVG";
    }
    // The gzip signature with room for its 10-byte header; any other gzip file falls through to
    // the later checks.
    if (starts("\x1f\x8b") && bytes.size() >= 10) {
        // A compressed drawing (.svgz) says so only inside; its name tells.
        if (path.size() > 5 && (path.ends_with(".svgz") || path.ends_with(".SVGZ")))
            return "SVG";
    }
    if (std::string_view(tail, sizeof tail) == std::string_view("TRUEVISION-XFILE.\0", 18))
        return "TGA";
    // An older TGA file by its header alone: a colour map of 0 or 1, a kind the format has, a size, a pixel depth.
    if (bytes.size() >= 18 && head[1] <= 1 &&
        (head[2] == 1 || head[2] == 2 || head[2] == 3 || head[2] == 9 || head[2] == 10 || head[2] == 11) &&
        (head[1] == 1) == (head[2] == 1 || head[2] == 9) && (head[12] | head[13]) != 0 && (head[14] | head[15]) != 0 &&
        (head[16] == 8 || head[16] == 15 || head[16] == 16 || head[16] == 24 || head[16] == 32) &&
        (head[17] & 0xC0) == 0)
        return "TGA";
    return {};
}

// A missing file gets a FormatError of its own. Any other stat failure is left for OpenRegularFile
// to report when it opens the path. The descriptor is only needed to show that the open works, so
// it is closed at once.
void RequireOpenablePicture(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 && errno == ENOENT)
        throw FormatError("The image file does not exist: " + path);
    // A folder, a pipe or a device is refused before anything opens it (a pipe would block the opening), and a file
    // that cannot be opened is an I/O error whichever reader would have read it.
    ::close(OpenRegularFile(path));
}

// A message that already contains the path is kept as it is, so a reader's "/a/b.png: ..." never
// names the file twice.
std::string MessageNamingPicture(const std::string& message, const std::string& path)
{
    if (message.find(path) != std::string::npos)
        return message;
    return "Cannot read \"" + path + "\": " + message;
}

PicturePixels OpenPicturePixels(const QString& path, std::int32_t columns, const PictureReaders& readers)
{
    const std::string local = LocalPath(path);
    RequireOpenablePicture(local);
    // Only a FormatError is rewritten; exceptions from RequireOpenablePicture and any other kind
    // pass through unchanged.
    try {
        return openPixels(path, local, columns, readers);
    } catch (const FormatError& e) {
        throw FormatError(MessageNamingPicture(e.what(), local));
    }
}

// The cells come from the full size even when the pixels are a scaled-down JPEG; ReducedSource
// then reduces whatever pixels it gets to those cells.
OpenedPicture OpenPicture(const QString& path, std::int32_t columns, Rgb background, const PictureReaders& readers)
{
    PicturePixels pixels = OpenPicturePixels(path, columns, readers);
    const CellSize cells = CellsFor(pixels.FullWidth, pixels.FullHeight, columns);
    return {std::make_unique<ReducedSource>(std::move(pixels.Pixels), cells, background), pixels.FullWidth,
            pixels.FullHeight};
}

} // namespace marquetrix
