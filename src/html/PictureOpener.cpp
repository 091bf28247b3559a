#include "html/PictureOpener.h"

#include "core/Error.h"
#include "core/RegularFile.h"
#include "html/BitmapRows.h"
#include "html/CellReduction.h"
#include "html/JpegRows.h"
#include "html/PngRows.h"

#include <utility>

namespace marquetrix {

namespace {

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
    if (std::unique_ptr<JpegRows> jpeg = JpegRows::Open(path, columns)) {
        const std::int32_t w = jpeg->FullWidth();
        const std::int32_t h = jpeg->FullHeight();
        return {std::move(jpeg), w, h};
    }
    if (!readers.DecodeWhole)
        throw FormatError("Cannot read \"" + local + "\": no image reader for this kind of picture");
    return readers.DecodeWhole(local, columns);
}

} // namespace

std::string MessageNamingPicture(const std::string& message, const std::string& path)
{
    if (message.find(path) != std::string::npos)
        return message;
    return "Cannot read \"" + path + "\": " + message;
}

PicturePixels OpenPicturePixels(const QString& path, std::int32_t columns, const PictureReaders& readers)
{
    const std::string local = LocalPath(path);
    // A folder, a pipe or a device is refused before anything opens it: a pipe would block the opening.
    RequireRegularFile(local);
    try {
        return openPixels(path, local, columns, readers);
    } catch (const FormatError& e) {
        throw FormatError(MessageNamingPicture(e.what(), local));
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
