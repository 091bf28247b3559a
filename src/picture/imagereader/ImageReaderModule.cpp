#include "picture/imagereader/ImageReaderModule.h"

#include "core/Error.h"
#include "picture/ImageFile.h"

#include <cstring>
#include <exception>

struct MarquetrixImage {
    marquetrix::PicturePixels picture;
};

namespace {
void copyMessage(const char* message, char* error, std::size_t errorSize)
{
    if (errorSize == 0)
        return;
    std::strncpy(error, message, errorSize - 1);
    error[errorSize - 1] = '\0';
}
} // namespace

extern "C" {

__attribute__((visibility("default"))) MarquetrixImage*
marquetrix_image_read(const char* path, std::int32_t columns, char* error, std::size_t errorSize, int* errorKind)
{
    int kind = MarquetrixImageError;
    try {
        return new MarquetrixImage{marquetrix::DecodeWithImageReader(path, columns)};
    } catch (const marquetrix::FileRefused& e) {
        kind = MarquetrixImageFileRefused;
        copyMessage(e.what(), error, errorSize);
    } catch (const marquetrix::IoError& e) {
        kind = MarquetrixImageIoError;
        copyMessage(e.what(), error, errorSize);
    } catch (const marquetrix::FormatError& e) {
        kind = MarquetrixImageFormatError;
        copyMessage(e.what(), error, errorSize);
    } catch (const std::exception& e) {
        copyMessage(e.what(), error, errorSize);
    } catch (...) {
        copyMessage("Unknown error", error, errorSize);
    }
    if (errorKind != nullptr)
        *errorKind = kind;
    return nullptr;
}

__attribute__((visibility("default"))) std::int32_t marquetrix_image_width(const MarquetrixImage* image)
{
    return image->picture.Pixels->Width();
}

__attribute__((visibility("default"))) std::int32_t marquetrix_image_height(const MarquetrixImage* image)
{
    return image->picture.Pixels->Height();
}

__attribute__((visibility("default"))) std::int32_t marquetrix_image_full_width(const MarquetrixImage* image)
{
    return image->picture.FullWidth;
}

__attribute__((visibility("default"))) std::int32_t marquetrix_image_full_height(const MarquetrixImage* image)
{
    return image->picture.FullHeight;
}

__attribute__((visibility("default"))) int marquetrix_image_has_alpha(const MarquetrixImage* image)
{
    return image->picture.Pixels->HasAlpha() ? 1 : 0;
}

__attribute__((visibility("default"))) const std::uint32_t* marquetrix_image_row(const MarquetrixImage* image,
                                                                                 std::int32_t y)
{
    return image->picture.Pixels->Row(y);
}

__attribute__((visibility("default"))) void marquetrix_image_close(MarquetrixImage* image)
{
    delete image;
}
}
