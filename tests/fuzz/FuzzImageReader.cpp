// Any bytes as a picture file: opening and reading it never crash, and a plain bitmap that the opener streams from
// the file gives exactly the pixels the image reader makes of it.
#include "core/Error.h"
#include "picture/BitmapRows.h"
#include "picture/ImageFile.h"
#include "picture/PictureOpener.h"

#include <QString>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("marquetrix-fuzz-" + std::to_string(getpid()) + ".img")).string();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const QString file = QString::fromStdString(path);
    // The picture opener's row readers (the whole decoder is read below), whose reader of a plain bitmap streams it
    // from the file.
    std::unique_ptr<marquetrix::PixelSource> opened;
    try {
        opened = marquetrix::OpenPicturePixels(file, 0, marquetrix::PictureReaders{}).Pixels;
        for (std::int32_t y = 0; y < opened->Height(); ++y)
            opened->Row(y);
    } catch (const marquetrix::Error&) {
    }
    const auto* streamed = dynamic_cast<const marquetrix::BitmapRows*>(opened.get());
    try {
        // The window's whole decoder, as the opener hands it what no row reader takes.
        const marquetrix::PicturePixels decoded =
            marquetrix::DecodeWithImageReader(*marquetrix::OpenPictureFile(path), 0);
        const marquetrix::PixelSource& whole = *decoded.Pixels;
        if (streamed) {
            if (streamed->Width() != whole.Width() || streamed->Height() != whole.Height())
                std::abort();
            for (std::int32_t y = 0; y < whole.Height(); ++y) {
                const std::uint32_t* a = streamed->Row(y);
                const std::uint32_t* b = whole.Row(y);
                for (std::int32_t x = 0; x < whole.Width(); ++x) {
                    if ((a[x] & 0xFFFFFFu) != (b[x] & 0xFFFFFFu))
                        std::abort();
                }
            }
        }
    } catch (const marquetrix::Error&) {
    }
    std::filesystem::remove(path);
    return 0;
}
