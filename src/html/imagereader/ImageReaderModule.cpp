/*
 * Exposes the image reader as plain C functions. marquetrix_image_open reads a file into an
 * ImagePixelSource held in a heap MarquetrixImage. The accessors forward size, alpha and rows to
 * that object, and marquetrix_image_close frees it. No exception leaves the module: open catches
 * them and copies the message into the caller's buffer. Every accessor dereferences the handle, so
 * it must come from a non-null open and not yet be closed.
 */
#include "html/imagereader/ImageReaderModule.h"

#include "html/ImageFile.h"

#include <cstring>
#include <exception>

// Pairs the decoded pixels with the picture's own size before any smaller scale.
struct MarquetrixImage {
    MarquetrixImage(const QImage& image, QSize full) : source(image), fullSize(full) {}
    marquetrix::ImagePixelSource source;
    QSize fullSize;
};

namespace {
void copyMessage(const char* message, char* error, std::size_t errorSize)
{
    // A zero-size buffer gets nothing. Otherwise the message is cut to errorSize - 1 bytes and
    // always terminated; for example, size 4 keeps three bytes.
    if (errorSize == 0)
        return;
    std::strncpy(error, message, errorSize - 1);
    error[errorSize - 1] = '\0';
}
} // namespace

extern "C" {

__attribute__((visibility("default"))) MarquetrixImage* marquetrix_image_open(const char* path, std::int32_t columns,
                                                                              char* error, std::size_t errorSize)
{
    try {
        QSize fullSize;
        QImage image = marquetrix::ReadImageFile(QString::fromUtf8(path), columns, &fullSize);
        // Without a valid full size from the reader, the decoded size is used.
        return new MarquetrixImage(image, fullSize.isValid() ? fullSize : image.size());
    } catch (const std::exception& e) {
        copyMessage(e.what(), error, errorSize);
    } catch (...) {
        copyMessage("Unknown error", error, errorSize);
    }
    return nullptr;
}

__attribute__((visibility("default"))) std::int32_t marquetrix_image_width(const MarquetrixImage* image)
{
    return image->source.Width();
}

__attribute__((visibility("default"))) std::int32_t marquetrix_image_height(const MarquetrixImage* image)
{
    return image->source.Height();
}

__attribute__((visibility("default"))) std::int32_t marquetrix_image_full_width(const MarquetrixImage* image)
{
    return image->fullSize.width();
}

__attribute__((visibility("default"))) std::int32_t marquetrix_image_full_height(const MarquetrixImage* image)
{
    return image->fullSize.height();
}

__attribute__((visibility("default"))) int marquetrix_image_has_alpha(const MarquetrixImage* image)
{
    return image->source.HasAlpha() ? 1 : 0;
}

__attribute__((visibility("default"))) const std::uint32_t* marquetrix_image_row(const MarquetrixImage* image,
                                                                                 std::int32_t y)
{
    return image->source.Row(y);
}

__attribute__((visibility("default"))) void marquetrix_image_close(MarquetrixImage* image)
{
    delete image;
}
}
