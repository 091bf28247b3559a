#pragma once

#include "html/HtmlRenderer.h"

#include <QString>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace marquetrix {

/// The rows of a PNG file with up to 8 bits per channel, not interlaced, as the renderer asks for them. Palettes,
/// grey levels and a transparent colour or index are expanded to 8-bit red, green, blue and alpha. Other PNGs go to
/// the image reader. Where the system has libdeflate, true-colour PNGs (the photographs) are inflated by it in one
/// go, which takes well under half the time of libpng's inflating; everything else is decoded by libpng a row at a
/// time, never holding the picture whole.
class PngRows : public PixelSource {
public:
    struct MappedBytes;

    /// The rows of the file, or nothing when it is no PNG of that kind; oneGo false keeps to libpng's rows. Throws
    /// FormatError, naming the file, for a PNG whose header is damaged or whose picture is too large.
    static std::unique_ptr<PngRows> Open(const QString& path, bool oneGo = true);
    ~PngRows() override;
    PngRows(const PngRows&) = delete;
    PngRows& operator=(const PngRows&) = delete;

    std::int32_t Width() const override { return m_width; }
    std::int32_t Height() const override { return m_height; }
    bool HasAlpha() const override { return m_alpha; }
    /// Decodes up to row y (starting again from the top for an earlier row); throws FormatError when the file is
    /// damaged or ends before that row.
    const std::uint32_t* Row(std::int32_t y) const override;

private:
    PngRows() = default;
    // Opens the file and reads the header; false with m_message set when libpng refuses it.
    bool start() const;
    void finish() const noexcept;
    [[noreturn]] void fail(const std::string& what) const;
    // The one-go path: reads and inflates the whole file, then unfilters rows as they are asked for.
    void inflateAll() const;
    const std::uint32_t* fastRow(std::int32_t y) const;

    std::string m_path;
    mutable std::FILE* m_file = nullptr;
    mutable void* m_png = nullptr;
    mutable void* m_info = nullptr;
    mutable std::int32_t m_next = 0;
    mutable std::string m_message;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
    mutable bool m_alpha = false;
    mutable bool m_plainKind = false;
    mutable std::vector<std::uint32_t> m_row;
    mutable int m_storedDepth = 0;
    mutable int m_storedColorType = 0;
    mutable bool m_storedTransparentColor = false;
    bool m_fast = false;
    int m_bytesPerPixel = 0;
    mutable std::unique_ptr<MappedBytes> m_inflated;
    mutable std::int32_t m_unfiltered = 0;
};

} // namespace marquetrix
