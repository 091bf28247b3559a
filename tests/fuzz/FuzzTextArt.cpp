// Any bytes as a picture file made into text art, as the window makes it (whole, PNGs by rows) and as the tool makes
// it (band by band, Qt's readers last): it never crashes or hangs, every band has the art's width, and a file is art
// for both or for neither. (The art itself is not compared: Qt's bitmap reader leaves the pixels of run-length data
// that ends early as memory held them.)
#include "art/TextArt.h"
#include "core/Error.h"
#include "picture/ImageFile.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("marquetrix-fuzz-art-" + std::to_string(getpid()) + ".img"))
            .string();
    if (size == 0)
        return 0;
    // The first byte chooses the width and the settings; the rest is the file.
    const std::uint8_t choice = data[0];
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    marquetrix::ArtSettings settings;
    settings.Columns = 1 + choice % 24;
    static constexpr marquetrix::ArtSymbols sets[] = {marquetrix::ArtSymbols::Ascii, marquetrix::ArtSymbols::Blocks,
                                                      marquetrix::ArtSymbols::Braille, marquetrix::ArtSymbols::All};
    settings.Symbols = sets[(choice >> 5) % 4];
    settings.Colors = (choice & 0x80) != 0 ? marquetrix::ArtColors::Full : marquetrix::ArtColors::None;
    settings.Invert = (choice & 0x10) != 0;
    marquetrix::ArtPicture window;
    bool windowRead = false;
    try {
        window = marquetrix::MakeArtFromFile(path, settings, marquetrix::ImageReaders(marquetrix::PngDecoding::Rows));
        windowRead = true;
    } catch (const marquetrix::Error&) {
    }
    marquetrix::ArtPicture tool;
    bool toolRead = false;
    try {
        marquetrix::MakeArtFromFile(path, settings, {marquetrix::DecodeWithImageReader, marquetrix::PngDecoding::Rows},
                                    [&](const marquetrix::ArtPicture& band) {
                                        if (band.Columns != settings.Columns ||
                                            band.Cells.size() != static_cast<std::size_t>(band.Columns) * band.Rows)
                                            std::abort();
                                        marquetrix::CollectArt(tool)(band);
                                    });
        toolRead = true;
    } catch (const marquetrix::Error&) {
    }
    if (windowRead != toolRead || (windowRead && (window.Rows != tool.Rows || window.Columns != tool.Columns)))
        std::abort();
    std::filesystem::remove(path);
    return 0;
}
