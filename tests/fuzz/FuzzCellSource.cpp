// Any bytes as a picture file converted at several widths, through the picture opener as the window and the tool call
// it (JPEGs by rows with their Exif data, PNGs by rows or inflated whole, GIFs by rows, Qt's readers last): reading
// never crashes or hangs, every row of the cells can be read, and a PNG gives the same pixels whether it is inflated
// in one go or row by row by libpng.
#include "core/Error.h"
#include "picture/CellReduction.h"
#include "picture/ImageFile.h"
#include "picture/PictureOpener.h"
#include "picture/PngRows.h"

#include <QString>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

std::vector<std::uint32_t> rowsOf(const marquetrix::PixelSource& source)
{
    std::vector<std::uint32_t> pixels;
    for (std::int32_t y = 0; y < source.Height(); ++y) {
        const std::uint32_t* row = source.Row(y);
        pixels.insert(pixels.end(), row, row + source.Width());
    }
    return pixels;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("marquetrix-fuzz-cells-" + std::to_string(getpid()) + ".img"))
            .string();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const QString file = QString::fromStdString(path);
    // The window reads PNGs by rows; the tool's html command inflates them whole where it may. Both take Qt's
    // readers last (the tool through its module, which holds the same code).
    const marquetrix::PictureReaders readers[] = {
        marquetrix::ImageReaders(marquetrix::PngDecoding::Rows),
        {marquetrix::DecodeWithImageReader, marquetrix::PngDecoding::Fastest},
    };
    for (const marquetrix::PictureReaders& reading : readers) {
        for (const std::int32_t columns : {0, 3, 200}) {
            try {
                const marquetrix::OpenedPicture picture =
                    marquetrix::OpenPicture(file, columns, marquetrix::Rgb{10, 20, 30}, reading);
                if (columns > 0 && picture.Cells->Width() > columns)
                    std::abort();
                rowsOf(*picture.Cells);
            } catch (const marquetrix::Error&) {
            }
        }
    }
    // A PNG's pixels as the opener's PNG reader gives them, read in one go or by rows as asked.
    const auto pngPixels = [&file](marquetrix::PngDecoding decoding, std::vector<std::uint32_t>& pixels) {
        try {
            const marquetrix::PicturePixels picture = marquetrix::OpenPicturePixels(file, 0, {nullptr, decoding});
            if (dynamic_cast<const marquetrix::PngRows*>(picture.Pixels.get()) == nullptr)
                return false;
            pixels = rowsOf(*picture.Pixels);
            return true;
        } catch (const marquetrix::Error&) {
            return false;
        }
    };
    std::vector<std::uint32_t> oneGo;
    std::vector<std::uint32_t> byRows;
    const bool oneGoRead = pngPixels(marquetrix::PngDecoding::Fastest, oneGo);
    const bool byRowsRead = pngPixels(marquetrix::PngDecoding::Rows, byRows);
    if (oneGoRead && byRowsRead && oneGo != byRows)
        std::abort();
    std::filesystem::remove(path);
    return 0;
}
