#include "tool/ModuleImage.h"

#include "core/Error.h"
#include "tool/ToolCommand.h"

#include <memory>
#include <string>

namespace marquetrix {

ModuleImage::ModuleImage(const std::string& path, std::int32_t columns)
{
    const auto function = [](const char* symbol) { return LoadedFunction(ImageReaderModuleName, symbol); };
    const auto open = reinterpret_cast<MarquetrixImageReadFn>(function("marquetrix_image_read"));
    m_width = reinterpret_cast<MarquetrixImageSizeFn>(function("marquetrix_image_width"));
    m_height = reinterpret_cast<MarquetrixImageSizeFn>(function("marquetrix_image_height"));
    m_row = reinterpret_cast<MarquetrixImageRowFn>(function("marquetrix_image_row"));
    m_close = reinterpret_cast<MarquetrixImageCloseFn>(function("marquetrix_image_close"));
    const auto fullWidth = reinterpret_cast<MarquetrixImageSizeFn>(function("marquetrix_image_full_width"));
    const auto fullHeight = reinterpret_cast<MarquetrixImageSizeFn>(function("marquetrix_image_full_height"));
    const auto hasAlpha = reinterpret_cast<MarquetrixImageHasAlphaFn>(function("marquetrix_image_has_alpha"));
    char error[1024] = {};
    int kind = MarquetrixImageError;
    m_image = open(path.c_str(), columns, error, sizeof error, &kind);
    if (m_image == nullptr) {
        // The error the window would throw for the same file.
        switch (kind) {
        case MarquetrixImageFileRefused:
            throw FileRefused(error);
        case MarquetrixImageIoError:
            throw IoError(error);
        case MarquetrixImageFormatError:
            throw FormatError(error);
        default:
            throw Error(error);
        }
    }
    m_fullWidth = fullWidth(m_image);
    m_fullHeight = fullHeight(m_image);
    m_alpha = hasAlpha(m_image) != 0;
}

void RefuseReplacingPicture(const std::string& outPath, const char* what)
{
    const std::string kind = PictureKind(outPath);
    if (!kind.empty()) {
        throw FileRefused("\"" + outPath + "\" holds a " + kind + " picture, which the " + what +
                          " would replace; choose another file for the " + what);
    }
}

PicturePixels DecodeWithModule(const std::string& path, std::int32_t columns)
{
    auto image = std::make_unique<ModuleImage>(path, columns);
    const std::int32_t fullWidth = image->FullWidth();
    const std::int32_t fullHeight = image->FullHeight();
    return {std::move(image), fullWidth, fullHeight};
}

} // namespace marquetrix
