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
    /// The same colours in CIELAB (LabOf).
    std::vector<std::array<float, 3>> Lab;
    /// How much saturation a colour loses and gains counts in ColourDifference (hue and lightness count 1).
    float SaturationLost = 1.0F;
    float SaturationGained = 1.0F;
};

/// The 16 basic terminal colours (the VGA console's): 0-7 normal, 8-15 bright.
const ArtPalette& Palette16();

/// The 256 colours of xterm: the 16 basic ones, a 6 x 6 x 6 cube and 24 greys.
const ArtPalette& Palette256();

/// The numbers of the three palette colours nearest to a colour given as encoded levels 0 to 1, nearest first. A grey
/// is given greys only: a colour among them would be a speck the picture does not have.
/// With `differences`, their ColourDifference from the colour too.
std::array<int, 3> NearestPaletteColours(const ArtPalette& palette, const std::array<float, 3>& encoded,
                                         std::array<float, 3>* differences = nullptr);

/// A colour given as encoded levels 0 to 1 in CIELAB (D65 white).
std::array<float, 3> LabOf(const std::array<float, 3>& encoded) noexcept;

/// How different `shown` looks from `wanted` (both CIELAB), squared, when drawn from `palette`: lightness, saturation
/// and hue as CIE94 weighs them, except that saturation lost and gained count as the palette says. A person reads a
/// blue drawn grey as wrong and a blue drawn a little brighter as blue.
float ColourDifference(const ArtPalette& palette, const std::array<float, 3>& wanted,
                       const std::array<float, 3>& shown) noexcept;

/// ColourDifference without its lightness, on the scale of a squared difference of encoded levels (0 to 1).
float HueDifference(const ArtPalette& palette, const std::array<float, 3>& wanted,
                    const std::array<float, 3>& shown) noexcept;

/// True when a colour (encoded levels 0 to 1) is as good as grey.
bool IsGreyLevel(const std::array<float, 3>& encoded) noexcept;

/// The number of the palette colour nearest to `color` (its own number when it is one of them).
int PaletteIndex(const ArtPalette& palette, Rgb color);

} // namespace marquetrix
