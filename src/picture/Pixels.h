#pragma once

#include <cstdint>

namespace marquetrix {

/// A colour as red, green and blue, each 0 to 255.
struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

/// Pixels handed out a whole row at a time, the top row of the picture as displayed first.
class PixelSource {
public:
    virtual ~PixelSource() = default;
    virtual std::int32_t Width() const = 0;
    virtual std::int32_t Height() const = 0;
    /// Row y as Width() values 0xAARRGGBB; valid until the next call. The alpha byte counts only when HasAlpha().
    virtual const std::uint32_t* Row(std::int32_t y) const = 0;
    /// True when the alpha bytes hold each pixel's opacity (0 transparent, 255 opaque); the renderer itself ignores
    /// them, a ReducedSource blends them over the page's background.
    virtual bool HasAlpha() const { return false; }
    /// The colour of one pixel; reading changes nothing.
    Rgb PixelAt(std::int32_t x, std::int32_t y) const;
};

} // namespace marquetrix
