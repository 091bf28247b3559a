#include "art/ArtPalette.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace marquetrix {

namespace {

constexpr Rgb Basic[16] = {{0x00, 0x00, 0x00}, {0xAA, 0x00, 0x00}, {0x00, 0xAA, 0x00}, {0xAA, 0x55, 0x00},
                           {0x00, 0x00, 0xAA}, {0xAA, 0x00, 0xAA}, {0x00, 0xAA, 0xAA}, {0xAA, 0xAA, 0xAA},
                           {0x55, 0x55, 0x55}, {0xFF, 0x55, 0x55}, {0x55, 0xFF, 0x55}, {0xFF, 0xFF, 0x55},
                           {0x55, 0x55, 0xFF}, {0xFF, 0x55, 0xFF}, {0x55, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF}};

// The levels of each channel in the 256 colours' 6 x 6 x 6 cube.
constexpr std::uint8_t CubeLevels[6] = {0, 95, 135, 175, 215, 255};

// Colours whose channels are within this of each other (in levels 0 to 1) are grey.
constexpr float GreyLevels = 0.04F;
// The parts of ColourDifference: lightness, and saturation with hue.
std::pair<float, float> differenceParts(const ArtPalette& palette, const std::array<float, 3>& wanted,
                                        const std::array<float, 3>& shown)
{
    const float dl = wanted[0] - shown[0];
    const float da = wanted[1] - shown[1];
    const float db = wanted[2] - shown[2];
    const float c1 = std::sqrt(wanted[1] * wanted[1] + wanted[2] * wanted[2]);
    const float dc = std::sqrt(shown[1] * shown[1] + shown[2] * shown[2]) - c1;
    const float dh = std::max(0.0F, da * da + db * db - dc * dc);
    const float sc = 1.0F + 0.045F * c1;
    const float sh = 1.0F + 0.015F * c1;
    return {dl * dl,
            (dc < 0 ? palette.SaturationLost : palette.SaturationGained) * dc * dc / (sc * sc) + dh / (sh * sh)};
}

// Distance in encoded values, green weighing most: how a colour of the art is named by its palette number.
float distance(float r1, float g1, float b1, const Rgb& c)
{
    const float dr = r1 - c.red;
    const float dg = g1 - c.green;
    const float db = b1 - c.blue;
    return ArtChannelWeights[0] * dr * dr + ArtChannelWeights[1] * dg * dg + ArtChannelWeights[2] * db * db;
}

ArtPalette withColours(std::vector<Rgb> colours, float saturationLost, float saturationGained)
{
    ArtPalette p;
    p.Colours = std::move(colours);
    p.SaturationLost = saturationLost;
    p.SaturationGained = saturationGained;
    for (const Rgb& c : p.Colours)
        p.Lab.push_back(LabOf({c.red / 255.0F, c.green / 255.0F, c.blue / 255.0F}));
    return p;
}

} // namespace

const ArtPalette& Palette16()
{
    // Sixteen colours are far apart: a colour of the picture is better drawn in one of its hue, even too bright,
    // than in a grey.
    static const ArtPalette palette = withColours(std::vector<Rgb>(std::begin(Basic), std::end(Basic)), 3.0F, 0.3F);
    return palette;
}

const ArtPalette& Palette256()
{
    static const ArtPalette palette = [] {
        std::vector<Rgb> colours(std::begin(Basic), std::end(Basic));
        for (int n = 0; n < 216; ++n)
            colours.push_back({CubeLevels[n / 36], CubeLevels[(n / 6) % 6], CubeLevels[n % 6]});
        for (int n = 0; n < 24; ++n) {
            const auto g = static_cast<std::uint8_t>(8 + 10 * n);
            colours.push_back({g, g, g});
        }
        // Here a colour of about the right saturation is mostly at hand; a brighter one changes a photograph's
        // tones more than it keeps its hue.
        return withColours(std::move(colours), 1.5F, 0.7F);
    }();
    return palette;
}

namespace {

// The palette colours worth comparing with a colour: all of them, except in the 256 colours, where the cube's corners
// around it, the two greys around its mean and the 16 basic colours are the only ones that can be among the nearest.
int candidates(const ArtPalette& palette, float r, float g, float b, std::array<int, 64>& out)
{
    if (IsGreyLevel({r / 255.0F, g / 255.0F, b / 255.0F})) {
        int n = 0;
        for (int i = 0; i < static_cast<int>(palette.Colours.size()) && n < static_cast<int>(out.size()); ++i) {
            const Rgb& c = palette.Colours[static_cast<std::size_t>(i)];
            if (c.red == c.green && c.green == c.blue)
                out[static_cast<std::size_t>(n++)] = i;
        }
        return n;
    }
    if (&palette != &Palette256()) {
        const int n = std::min<int>(static_cast<int>(palette.Colours.size()), static_cast<int>(out.size()));
        for (int i = 0; i < n; ++i)
            out[static_cast<std::size_t>(i)] = i;
        return n;
    }
    int n = 0;
    for (int i = 0; i < 16; ++i)
        out[static_cast<std::size_t>(n++)] = i;
    // The cube's levels: the two around v (the same one twice at the ends).
    const auto around = [](float v, int& low, int& high) {
        low = 0;
        while (low < 4 && v >= CubeLevels[low + 1])
            ++low;
        high = low + 1;
        if (v >= 255.0F)
            low = high = 5;
    };
    int rl = 0;
    int rh = 0;
    int gl = 0;
    int gh = 0;
    int bl = 0;
    int bh = 0;
    around(r, rl, rh);
    around(g, gl, gh);
    around(b, bl, bh);
    for (const int ri : {rl, rh}) {
        for (const int gi : {gl, gh}) {
            for (const int bi : {bl, bh})
                out[static_cast<std::size_t>(n++)] = 16 + ri * 36 + gi * 6 + bi;
        }
    }
    const float mean = (r + g + b) / 3.0F;
    const int grey = std::clamp(static_cast<int>((mean - 8.0F) / 10.0F), 0, 22);
    out[static_cast<std::size_t>(n++)] = 232 + grey;
    out[static_cast<std::size_t>(n++)] = 232 + grey + 1;
    return n;
}

} // namespace

std::array<int, 3> NearestPaletteColours(const ArtPalette& palette, const std::array<float, 3>& encoded,
                                         std::array<float, 3>* differences)
{
    const float r = encoded[0] * 255.0F;
    const float g = encoded[1] * 255.0F;
    const float b = encoded[2] * 255.0F;
    std::array<int, 3> best{-1, -1, -1};
    std::array<float, 3> bestDistance{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                                      std::numeric_limits<float>::max()};
    std::array<int, 64> list{};
    const int count = candidates(palette, r, g, b, list);
    const std::array<float, 3> lab = LabOf(encoded);
    for (int n = 0; n < count; ++n) {
        const int i = list[static_cast<std::size_t>(n)];
        const float d = ColourDifference(palette, lab, palette.Lab[static_cast<std::size_t>(i)]);
        int k = 3;
        while (k > 0 && d < bestDistance[static_cast<std::size_t>(k - 1)])
            --k;
        // A corner of the cube listed twice counts once.
        if (k == 3 || std::find(best.begin(), best.end(), i) != best.end())
            continue;
        for (int j = 2; j > k; --j) {
            bestDistance[static_cast<std::size_t>(j)] = bestDistance[static_cast<std::size_t>(j - 1)];
            best[static_cast<std::size_t>(j)] = best[static_cast<std::size_t>(j - 1)];
        }
        bestDistance[static_cast<std::size_t>(k)] = d;
        best[static_cast<std::size_t>(k)] = i;
    }
    for (std::size_t k = 0; k < 3; ++k) {
        if (best[k] < 0) {
            best[k] = best[0];
            bestDistance[k] = bestDistance[0];
        }
    }
    if (differences != nullptr)
        *differences = bestDistance;
    return best;
}

std::array<float, 3> LabOf(const std::array<float, 3>& encoded) noexcept
{
    // Encoded levels to linear light by a table, interpolated: the matching converts many colours a cell.
    constexpr int Steps = 1024;
    static const std::array<float, Steps + 2> linear = [] {
        std::array<float, Steps + 2> t{};
        for (int i = 0; i <= Steps + 1; ++i) {
            const double v = std::min(1.0, static_cast<double>(i) / Steps);
            t[static_cast<std::size_t>(i)] =
                static_cast<float>(v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
        }
        return t;
    }();
    std::array<float, 3> l{};
    for (std::size_t c = 0; c < 3; ++c) {
        const float at = std::clamp(encoded[c], 0.0F, 1.0F) * Steps;
        const auto i = static_cast<std::size_t>(at);
        l[c] = linear[i] + (at - static_cast<float>(i)) * (linear[i + 1] - linear[i]);
    }
    const auto f = [](float t) { return t > 0.008856F ? std::cbrt(t) : 7.787F * t + 16.0F / 116.0F; };
    const float fx = f((0.4124F * l[0] + 0.3576F * l[1] + 0.1805F * l[2]) / 0.95047F);
    const float fy = f(0.2126F * l[0] + 0.7152F * l[1] + 0.0722F * l[2]);
    const float fz = f((0.0193F * l[0] + 0.1192F * l[1] + 0.9505F * l[2]) / 1.08883F);
    return {116.0F * fy - 16.0F, 500.0F * (fx - fy), 200.0F * (fy - fz)};
}

float ColourDifference(const ArtPalette& palette, const std::array<float, 3>& wanted,
                       const std::array<float, 3>& shown) noexcept
{
    const auto [lightness, colour] = differenceParts(palette, wanted, shown);
    return lightness + colour;
}

float HueDifference(const ArtPalette& palette, const std::array<float, 3>& wanted,
                    const std::array<float, 3>& shown) noexcept
{
    // A lightness of 100 is the whole range of levels.
    return differenceParts(palette, wanted, shown).second / 1.0e4F;
}

bool IsGreyLevel(const std::array<float, 3>& encoded) noexcept
{
    return std::max({encoded[0], encoded[1], encoded[2]}) - std::min({encoded[0], encoded[1], encoded[2]}) < GreyLevels;
}

int PaletteIndex(const ArtPalette& palette, Rgb color)
{
    int best = 0;
    float bestDistance = std::numeric_limits<float>::max();
    for (int i = 0; i < static_cast<int>(palette.Colours.size()); ++i) {
        const float d = distance(color.red, color.green, color.blue, palette.Colours[static_cast<std::size_t>(i)]);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

} // namespace marquetrix
