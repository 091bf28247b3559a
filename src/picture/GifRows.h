#pragma once

#include "core/Message.h"
#include "picture/PictureFile.h"
#include "picture/Pixels.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace marquetrix {

class PictureOpener;

/// The first picture of a GIF file, decoded from its LZW codes one row at a time as the renderer asks for it: the
/// picture is never held whole. An interlaced picture, whose rows are stored in four passes, is read by four readings
/// of the file at once, one in each pass. Pixels of the screen outside the first picture, and its transparent colour,
/// are transparent. Data that is damaged or ends before the picture's last row is an error.
class GifRows : public PixelSource {
public:
    ~GifRows() override;
    GifRows(const GifRows&) = delete;
    GifRows& operator=(const GifRows&) = delete;

    /// The logical screen's size.
    std::int32_t Width() const override { return m_width; }
    std::int32_t Height() const override { return m_height; }
    bool HasAlpha() const override { return m_alpha; }
    /// Decodes up to row y (starting again from the top for an earlier row); throws FormatError, naming the file, for
    /// damaged data or data that ends early.
    const std::uint32_t* Row(std::int32_t y) const override;

    class Codes;

private:
    friend class PictureOpener;
    /// The rows of the GIF the opener opened. Throws FormatError, naming the file and what is wrong, for a GIF whose
    /// header is damaged, that holds no picture, or that is too large.
    static std::unique_ptr<GifRows> Open(std::shared_ptr<const PictureFile> file);

    GifRows() = default;
    [[noreturn]] void fail(const Message& what) const;
    // The reading of the frame's row r (0 from the frame's top) into m_indices.
    void frameRow(std::int32_t r) const;

    std::shared_ptr<const PictureFile> m_file;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
    bool m_alpha = false;
    // The first picture's place on the screen, its size and where its codes start in the file.
    std::int32_t m_left = 0;
    std::int32_t m_top = 0;
    std::int32_t m_frameWidth = 0;
    std::int32_t m_frameHeight = 0;
    bool m_interlaced = false;
    int m_codeSize = 0;
    std::uint64_t m_dataOffset = 0;
    // 0xAARRGGBB of each index; indices beyond the palette are opaque black.
    std::array<std::uint32_t, 256> m_colours{};
    // One reading per pass (one for a picture that is not interlaced), and the next frame row each gives.
    mutable std::array<std::unique_ptr<Codes>, 4> m_passes;
    mutable std::array<std::int32_t, 4> m_passNext{};
    mutable std::vector<std::uint8_t> m_indices;
    mutable std::vector<std::uint32_t> m_row;
};

} // namespace marquetrix
