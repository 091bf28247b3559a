#include "tool/ModuleImage.h"

#include "core/Error.h"
#include "core/Paths.h"

#include <string>

#include <dlfcn.h>

namespace marquetrix {

ModuleImage::ModuleImage(const QString& path, std::int32_t columns)
{
    const std::string module = JoinPath(ExecutableFolder(), ImageReaderModuleName);
    void* library = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        throw Error(std::string("Cannot load the image reader: ") + dlerror());
    const auto open = reinterpret_cast<MarquetrixImageOpenFn>(dlsym(library, "marquetrix_image_open"));
    m_width = reinterpret_cast<MarquetrixImageSizeFn>(dlsym(library, "marquetrix_image_width"));
    m_height = reinterpret_cast<MarquetrixImageSizeFn>(dlsym(library, "marquetrix_image_height"));
    m_row = reinterpret_cast<MarquetrixImageRowFn>(dlsym(library, "marquetrix_image_row"));
    m_close = reinterpret_cast<MarquetrixImageCloseFn>(dlsym(library, "marquetrix_image_close"));
    const auto fullWidth = reinterpret_cast<MarquetrixImageSizeFn>(dlsym(library, "marquetrix_image_full_width"));
    const auto fullHeight = reinterpret_cast<MarquetrixImageSizeFn>(dlsym(library, "marquetrix_image_full_height"));
    const auto hasAlpha = reinterpret_cast<MarquetrixImageHasAlphaFn>(dlsym(library, "marquetrix_image_has_alpha"));
    if (!open || !m_width || !m_height || !m_row || !m_close || !fullWidth || !fullHeight || !hasAlpha)
        throw Error("The image reader " + module + " is incomplete");
    char error[512] = {};
    m_image = open(path.toUtf8().constData(), columns, error, sizeof error);
    if (m_image == nullptr)
        throw FormatError(error);
    m_fullWidth = fullWidth(m_image);
    m_fullHeight = fullHeight(m_image);
    m_alpha = hasAlpha(m_image) != 0;
}

} // namespace marquetrix
