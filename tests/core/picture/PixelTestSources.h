/*
 * Two in-memory PixelSource types for tests: GridSource packs red, green and blue triples into
 * opaque 0xFFRRGGBB words, and ArgbSource keeps the given words as they are and counts its row
 * reads. Both hand out a row as a pointer into one flat, row-major vector.
 */
#pragma once

#include "picture/Pixels.h"

#include <string>
#include <vector>

// A picture held in memory, row by row, for feeding the readers and renderers in tests.
class GridSource : public marquetrix::PixelSource {
public:
    GridSource(std::int32_t width, std::int32_t height, std::vector<marquetrix::Rgb> pixels = {})
        : m_width(width), m_height(height)
    {
        // Negative sizes count as zero, so width -2 and height 5 give no pixels. A pixel list
        // shorter than width*height is padded with default Rgb values and a longer one is cut: at
        // 3x2 only the first 6 are kept.
        const std::size_t count = static_cast<std::size_t>(width > 0 ? width : 0) * (height > 0 ? height : 0);
        pixels.resize(count);
        for (const marquetrix::Rgb& p : pixels)
            m_pixels.push_back(0xFF000000u | std::uint32_t{p.red} << 16 | std::uint32_t{p.green} << 8 | p.blue);
    }
    std::int32_t Width() const override { return m_width; }
    std::int32_t Height() const override { return m_height; }
    const std::uint32_t* Row(std::int32_t y) const override
    {
        // Row y starts y*width words into the vector, so at width 3 row 1 starts at index 3.
        return m_pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width);
    }

private:
    std::int32_t m_width;
    std::int32_t m_height;
    std::vector<std::uint32_t> m_pixels;
};

// A picture given as raw 0xAARRGGBB values, with or without alpha.
class ArgbSource : public marquetrix::PixelSource {
public:
    // Height is the number of whole rows the words fill. Seven words at width 3 give height 2, and
    // the seventh word lies in no row.
    ArgbSource(std::int32_t width, std::vector<std::uint32_t> pixels, bool alpha)
        : m_width(width), m_height(static_cast<std::int32_t>(pixels.size()) / width), m_pixels(std::move(pixels)),
          m_alpha(alpha)
    {
    }
    std::int32_t Width() const override { return m_width; }
    std::int32_t Height() const override { return m_height; }
    bool HasAlpha() const override { return m_alpha; }
    const std::uint32_t* Row(std::int32_t y) const override
    {
        ++rowsRead;
        return m_pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width);
    }
    // This is mutable so that the const Row() can count its calls, and public so a caller can see
    // how many rows were fetched.
    mutable int rowsRead = 0;

private:
    std::int32_t m_width;
    std::int32_t m_height;
    std::vector<std::uint32_t> m_pixels;
    bool m_alpha;
};
