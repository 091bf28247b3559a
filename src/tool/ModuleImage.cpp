#include "tool/ModuleImage.h"

#include "core/Error.h"
#include "core/Paths.h"

#include <memory>
#include <string>

#include <dlfcn.h>

namespace marquetrix {

ModuleImage::ModuleImage(const std::string& path, std::int32_t columns)
{
    const std::string module = JoinPath(ExecutableFolder(), ImageReaderModuleName);
    void* library = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        throw Error(std::string("Cannot load the image reader: ") + dlerror());
    const auto open = reinterpret_cast<MarquetrixImageReadFn>(dlsym(library, "marquetrix_image_read"));
    m_width = reinterpret_cast<MarquetrixImageSizeFn>(dlsym(library, "marquetrix_image_width"));
    m_height = reinterpret_cast<MarquetrixImageSizeFn>(dlsym(library, "marquetrix_image_height"));
    m_row = reinterpret_cast<MarquetrixImageRowFn>(dlsym(library, "marquetrix_image_row"));
    m_close = reinterpret_cast<MarquetrixImageCloseFn>(dlsym(library, "marquetrix_image_close"));
    const auto fullWidth = reinterpret_cast<MarquetrixImageSizeFn>(dlsym(library, "marquetrix_image_full_width"));
    const auto fullHeight = reinterpret_cast<MarquetrixImageSizeFn>(dlsym(library, "marquetrix_image_full_height"));
    const auto hasAlpha = reinterpret_cast<MarquetrixImageHasAlphaFn>(dlsym(library, "marquetrix_image_has_alpha"));
    if (!open || !m_width || !m_height || !m_row || !m_close || !fullWidth || !fullHeight || !hasAlpha)
        throw Error("The image reader " + module + " is incomplete");
    char error[1024] = {};
    int kind = MarquetrixImageError;
    m_image = open(path.c_str(), columns, error, sizeof error, &kind);
    if (m_image == nullptr) {
        // The error the window would throw for the same file; the reader's words name the file already.
        const Message said = Message::Plain(error);
        switch (kind) {
        case MarquetrixImageFileRefused:
            throw FileRefused(said, path);
        case MarquetrixImageIoError:
            throw IoError(said, path);
        case MarquetrixImageFormatError:
            throw FormatError(said, path);
        default:
            throw Error(said, path);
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
