#pragma once

#include "html/HtmlRenderer.h"

#include <QString>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace marquetrix {

/// The rows of a PNG file with up to 8 bits per channel, not interlaced, decoded one row at a time as the renderer
/// asks for them: the picture is never held whole in memory. Palettes, grey levels and a transparent colour or
/// index are expanded to 8-bit red, green, blue and alpha. Other PNGs go to the image reader.
class PngRows : public PixelSource {
public:
    /// The rows of the file, or nothing when it is no PNG of that kind. Throws FormatError, naming the file, for a
    /// PNG whose header is damaged or whose picture is too large.
    static std::unique_ptr<PngRows> Open(const QString& path);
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
};

} // namespace marquetrix
