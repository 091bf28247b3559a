#pragma once

#include "html/HtmlRenderer.h"

#include <cstdint>
#include <vector>

namespace marquetrix {

/// A picture resampled to a grid of width x height samples in linear light, red, green and blue 0 to 1, handed out
/// row by row from the top. Each sample is the average of the picture's area it covers (a box filter that also
/// enlarges, each picture pixel then covering several samples); pixels with alpha are blended over the background
/// first. The picture's rows are read once, top down.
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
    const float* sourceRow(std::int32_t y);

    const PixelSource& m_source;
    std::int32_t m_width;
    Rgb m_background;
    std::vector<Span> m_columns;
    std::vector<Span> m_rows;
    std::int32_t m_nextRow = 0;
    // The horizontally resampled source row read last (three planes), since one row may serve two samples' rows.
    std::vector<float> m_row;
    std::int32_t m_rowIndex = -1;
};

} // namespace marquetrix
