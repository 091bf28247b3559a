#pragma once

#include "picture/Pixels.h"

#include <array>
#include <vector>

namespace marquetrix {

/// How much each of red, green and blue counts in a difference of colours: green most for the eye, blue least.
inline constexpr std::array<float, 3> ArtChannelWeights = {0.30F, 0.59F, 0.11F};

/// The colours a terminal palette offers, in the order of their numbers.
struct ArtPalette {
    std::vector<Rgb> Colours;
};

/// The 16 basic terminal colours (the VGA console's): 0-7 normal, 8-15 bright.
const ArtPalette& Palette16();

/// The 256 colours of xterm: the 16 basic ones, a 6 x 6 x 6 cube and 24 greys.
const ArtPalette& Palette256();

/// The numbers of the three palette colours nearest to a colour given as encoded levels 0 to 1, nearest first.
std::array<int, 3> NearestPaletteColours(const ArtPalette& palette, const std::array<float, 3>& encoded);

/// The number of the palette colour nearest to `color` (its own number when it is one of them).
int PaletteIndex(const ArtPalette& palette, Rgb color);

} // namespace marquetrix
