#pragma once

#include "core/Error.h"
#include "picture/PictureFile.h"
#include "picture/Pixels.h"
#include "picture/PngRows.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace marquetrix {

/// Pixels of a picture and the picture's own size: the pixels may be a smaller decode of it (a JPEG at 1/2, 1/4 or
/// 1/8), and the cells of a page are counted from the picture's own size.
struct PicturePixels {
    std::unique_ptr<PixelSource> Pixels;
    std::int32_t FullWidth = 0;
    std::int32_t FullHeight = 0;
};

/// Decodes a picture that no row reader takes (WebP, TIFF, bitmaps with palettes or run lengths, ...) for a page
/// `columns` cells across (0: the picture's own size), from the file the opener opened (read from its descriptor,
/// never opened again by its path). Throws FormatError when the file is no readable picture or would take more than
/// PictureMemoryLimit, IoError when it cannot be read.
using WholeDecoder = std::function<PicturePixels(const PictureFile& file, std::int32_t columns)>;

/// How pictures are read: the decoder for what the row readers do not take, and the PNG decoding.
struct PictureReaders {
    /// The window decodes in its own process (DecodeWithImageReader); the tool passes its loaded image-reader module,
    /// so that it starts without the GUI library.
    WholeDecoder DecodeWhole;
    PngDecoding Png = PngDecoding::Fastest;
};

/// A picture opened for a page: its cells and its own size.
struct OpenedPicture {
    std::unique_ptr<PixelSource> Cells;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
};

/// The kind of picture a file holds, told by its first bytes ("PNG", "JPEG", "GIF", "bitmap", "WebP", "TIFF", "SVG",
/// "TGA", ...; a TGA by its header's fields or its closing signature, a compressed SVG by its name):
/// empty when it is no picture this program reads, or no regular file it can open.
std::string PictureKind(const std::string& path);

/// Opens a picture file once, as the opener opens every picture, and tells its kind from its first bytes; path is in
/// the system's bytes. Throws as RequireOpenablePicture.
std::shared_ptr<const PictureFile> OpenPictureFile(const std::string& path);

/// Throws before anything reads a picture file: FormatError "The image file does not exist: path" for a missing
/// file, FileRefused for a folder, a pipe or a device (refused before it is opened), IoError for a file that cannot be
/// opened.
void RequireOpenablePicture(const std::string& path);

/// An error about a picture names its file: "Cannot read \"path\": message", unless it concerns a file already.
void NamePicture(Error& error, const std::string& path);

/// The pixels of a picture, the file opened once and its reader chosen by its first bytes: plain bitmaps streamed from
/// the file, PNGs by rows (libdeflate or libpng), JPEGs by rows at a reduced scale for a page of `columns` cells, GIFs
/// by rows, and the whole decoder for every other kind and for what a row reader leaves (a bitmap with a palette). A
/// folder, a pipe or a device is refused by name before anything opens it (FileRefused), a file that cannot be opened
/// is an IoError. Every error names the file.
PicturePixels OpenPicturePixels(const QString& path, std::int32_t columns, const PictureReaders& readers);

/// The picture opener of window and tool: the cells of a page `columns` cells across (0 or less: the picture's own
/// size), each the average of the pixels it covers, pixels with alpha blended over `background`. Errors as
/// OpenPicturePixels.
OpenedPicture OpenPicture(const QString& path, std::int32_t columns, Rgb background, const PictureReaders& readers);

} // namespace marquetrix
