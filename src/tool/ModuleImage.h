#pragma once

#include "picture/Pixels.h"
#include "picture/PictureOpener.h"
#include "picture/imagereader/ImageReaderModule.h"

#include <cstdint>
#include <memory>
#include <string>

namespace marquetrix {

/// A picture read by the image reader module, which brings the GUI library along; plain bitmaps never need it.
class ModuleImage : public PixelSource {
public:
    /// Reads the file the picture opener opened, from its descriptor. Throws the reader's error as the window's reader
    /// throws it (FormatError when the file is no readable image, IoError when it cannot be read), Error when the
    /// module is missing.
    ModuleImage(const PictureFile& file, std::int32_t columns);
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
    friend class ModuleAnimation;
    /// A frame the module has read.
    explicit ModuleImage(MarquetrixImage* image);
    void bind(MarquetrixImage* image);

    MarquetrixImage* m_image = nullptr;
    std::int32_t m_fullWidth = 0;
    std::int32_t m_fullHeight = 0;
    bool m_alpha = false;
    MarquetrixImageSizeFn m_width = nullptr;
    MarquetrixImageSizeFn m_height = nullptr;
    MarquetrixImageRowFn m_row = nullptr;
    MarquetrixImageCloseFn m_close = nullptr;
};

/// The frames of a picture one at a time through the image reader module (an animated GIF, WebP or MNG).
class ModuleAnimation {
public:
    /// Throws as ModuleImage does.
    explicit ModuleAnimation(const std::string& path);
    ModuleAnimation(const ModuleAnimation&) = delete;
    ModuleAnimation& operator=(const ModuleAnimation&) = delete;
    ~ModuleAnimation();

    /// The frames the reader counts: 1 for a still picture, 0 when unknown.
    std::int32_t FrameCount() const noexcept { return m_frames; }
    /// How often the frames are shown again after the first time: 0 once, -1 for ever.
    std::int32_t LoopCount() const noexcept { return m_loops; }
    /// The next frame, the whole canvas as shown, and in delayMs how long it shows; null after the last one. Throws as
    /// ModuleImage does for a frame that cannot be decoded.
    std::unique_ptr<PixelSource> Next(std::int32_t& delayMs);

private:
    MarquetrixAnimation* m_animation = nullptr;
    std::int32_t m_frames = 0;
    std::int32_t m_loops = 0;
};

/// Throws FileRefused when the file at outPath holds a picture the tool reads: a command writing its `what` ("art",
/// "page") never replaces one. A missing file, a device or a pipe passes.
void RefuseReplacingPicture(const std::string& outPath, const char* what);

/// The tool's whole decoder for the picture opener (PictureReaders::DecodeWhole): the image reader module, so that the
/// tool loads the GUI library only for the pictures that need it. The module reads the opener's open file.
PicturePixels DecodeWithModule(const PictureFile& file, std::int32_t columns);

} // namespace marquetrix
