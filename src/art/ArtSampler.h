#pragma once

#include "picture/Pixels.h"

#include <cstdint>
#include <vector>

namespace marquetrix {

/// A picture resampled to a grid of width x height samples in linear light, red, green and blue 0 to 1, handed out
/// row by row from the top. Each sample is the average of the picture's area it covers (a box filter that also
/// enlarges, each picture pixel then covering several samples); pixels with alpha are blended over the background
/// first. The picture's rows are read once, top down. The work is that of reading the picture and of the samples:
/// rows of a picture that is taller than the grid are added up at the picture's width before they are resampled
/// across, rows of a shorter one are resampled across once and then shared by the samples' rows they cover.
class ArtSampler {
public:
    ArtSampler(const PixelSource& source, std::int32_t width, std::int32_t height, Rgb background);

    /// The next row of samples into three arrays of width values each.
    void next(float* red, float* green, float* blue);

    /// Linear light of an 8-bit encoded channel value.
    static float Linear(std::uint8_t value) noexcept;
    /// The 8-bit encoded value of linear light 0 to 1 (clamped).
    static std::uint8_t Encoded(float linear) noexcept;

private:
    struct Span {
        std::int32_t first = 0;
        // The weight of each source index from first on; the weights of a sample add up to 1.
        std::vector<float> weights;
    };
    static std::vector<Span> spans(std::int32_t from, std::int32_t to);
    // Source row y in linear light at the source's width (three planes), kept as the row read last.
    const float* linearRow(std::int32_t y);
    // Three planes of the source's width resampled across into three of the grid's.
    void across(const float* in, float* red, float* green, float* blue) const;
    // Source row y resampled across (three planes of the grid's width), kept as the row resampled last.
    const float* acrossRow(std::int32_t y);

    const PixelSource& m_source;
    std::int32_t m_width;
    std::int32_t m_sourceWidth;
    Rgb m_background;
    std::vector<Span> m_columns;
    std::vector<Span> m_rows;
    std::int32_t m_nextRow = 0;
    // Down first (add up source rows, then resample across) when the picture has more rows than the grid.
    bool m_downFirst = false;
    std::vector<float> m_linear;
    std::int32_t m_linearIndex = -1;
    std::vector<float> m_sum;
    std::vector<float> m_row;
    std::int32_t m_rowIndex = -1;
};

} // namespace marquetrix
