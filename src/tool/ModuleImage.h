#pragma once

#include "html/HtmlRenderer.h"
#include "html/imagereader/ImageReaderModule.h"

#include <QString>

#include <cstdint>

namespace marquetrix {

/// A picture read by the image reader module, which brings the GUI library along; plain bitmaps never need it.
class ModuleImage : public PixelSource {
public:
    /// Throws FormatError with the reader's message when the file is no readable image, Error when the module is
    /// missing.
    ModuleImage(const QString& path, std::int32_t columns);
    ModuleImage(const ModuleImage&) = delete;
    ModuleImage& operator=(const ModuleImage&) = delete;
    ~ModuleImage() override { m_close(m_image); }

    std::int32_t Width() const override { return m_width(m_image); }
    std::int32_t Height() const override { return m_height(m_image); }
    const std::uint32_t* Row(std::int32_t y) const override { return m_row(m_image, y); }
    bool HasAlpha() const override { return m_alpha; }
    /// The picture's own size; the pixels may have been decoded at a smaller scale.
    std::int32_t FullWidth() const { return m_fullWidth; }
    std::int32_t FullHeight() const { return m_fullHeight; }

private:
    MarquetrixImage* m_image = nullptr;
    std::int32_t m_fullWidth = 0;
    std::int32_t m_fullHeight = 0;
    bool m_alpha = false;
    MarquetrixImageSizeFn m_width = nullptr;
    MarquetrixImageSizeFn m_height = nullptr;
    MarquetrixImageRowFn m_row = nullptr;
    MarquetrixImageCloseFn m_close = nullptr;
};

} // namespace marquetrix
