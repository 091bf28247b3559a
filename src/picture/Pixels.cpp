/*
 * Reads one pixel through Row(), so a row pointer held from an earlier Row() call stops being
 * valid.
 */
#include "picture/Pixels.h"

namespace marquetrix {

Rgb PixelSource::PixelAt(std::int32_t x, std::int32_t y) const
{
    const std::uint32_t p = Row(y)[x];
    // The casts keep the low byte of each shift: 0x80FF4020 gives 255, 64, 32, and alpha is
    // dropped.
    return Rgb{static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p)};
}

} // namespace marquetrix
