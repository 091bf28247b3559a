#pragma once

#include "picture/Pixels.h"
#include "picture/PictureLimits.h"
#include "picture/PictureOpener.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace marquetrix {

/// The whole decoder of this process (Qt's image readers), for PictureReaders::DecodeWhole: the pixels of the file the
/// opener opened, read from its descriptor, as displayed at its own size whatever the width (a drawing, SVG, smaller
/// than `columns` pixels is drawn that wide), in whatever kind of pixel the reader gives, turned into 32 bits a row at
/// a time. A picture that would take more than PictureMemoryLimit is refused from its header before it is read; a
/// header that lies (bitmaps, WebP) and data the reader cannot decode are FormatErrors that say what is wrong and name
/// the file.
PicturePixels DecodeWithImageReader(const PictureFile& file, std::int32_t columns);

/// The frames of a picture as Qt's readers give them one at a time (an animated GIF, WebP or MNG), each the whole
/// canvas as shown, the earlier frames' disposal done by the reader: only one frame is held at once. The file is opened
/// once as the picture opener opens it; opening checks it as DecodeWithImageReader does and throws its errors.
class ImageFrames {
public:
    explicit ImageFrames(const std::string& path);
    ImageFrames(const ImageFrames&) = delete;
    ImageFrames& operator=(const ImageFrames&) = delete;
    ~ImageFrames();

    /// The frames the reader counts: 1 for a still picture, 0 when it cannot tell before reading them.
    std::int32_t FrameCount() const noexcept { return m_frames; }
    /// How often the frames are shown again after the first time: 0 once, -1 for ever.
    std::int32_t LoopCount() const noexcept { return m_loops; }
    /// The next frame and how many milliseconds it shows; false after the last one. Throws FormatError naming the file
    /// for a frame that cannot be decoded.
    bool Next(QImage& frame, std::int32_t& delayMs);

private:
    struct Reader;
    std::unique_ptr<Reader> m_reader;
    std::string m_path;
    std::int32_t m_frames = 0;
    std::int32_t m_loops = 0;
    std::int32_t m_read = 0;
};

/// The picture readers of this process: the row readers, then Qt's image readers.
PictureReaders ImageReaders(PngDecoding png = PngDecoding::Fastest);

/// The open dialog's filters: bitmaps first, then every image kind the reader knows.
QStringList ImageFileFilters();

/// The same filters as messages, for the window to show in its language.
std::vector<Message> ImageFileFilterMessages();

/// The pixels of an image, row by row: 32-bit images (RGB32 or ARGB32) through their own scan lines, any other kind
/// turned into 32 bits a row at a time.
class ImagePixelSource : public PixelSource {
public:
    explicit ImagePixelSource(const QImage& image);
    std::int32_t Width() const override { return m_image.width(); }
    std::int32_t Height() const override { return m_image.height(); }
    bool HasAlpha() const override { return m_image.hasAlphaChannel(); }
    const std::uint32_t* Row(std::int32_t y) const override;

private:
    QImage m_image;
    // The row turned last.
    mutable QImage m_line;
};

} // namespace marquetrix
