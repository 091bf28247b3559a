#include "art/ArtPalette.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace marquetrix {

namespace {

constexpr Rgb Basic[16] = {{0x00, 0x00, 0x00}, {0xAA, 0x00, 0x00}, {0x00, 0xAA, 0x00}, {0xAA, 0x55, 0x00},
                           {0x00, 0x00, 0xAA}, {0xAA, 0x00, 0xAA}, {0x00, 0xAA, 0xAA}, {0xAA, 0xAA, 0xAA},
                           {0x55, 0x55, 0x55}, {0xFF, 0x55, 0x55}, {0x55, 0xFF, 0x55}, {0xFF, 0xFF, 0x55},
                           {0x55, 0x55, 0xFF}, {0xFF, 0x55, 0xFF}, {0x55, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF}};

// The levels of each channel in the 256 colours' 6 x 6 x 6 cube.
constexpr std::uint8_t CubeLevels[6] = {0, 95, 135, 175, 215, 255};

ArtPalette withColours(std::vector<Rgb> colours)
{
    ArtPalette p;
    p.Colours = std::move(colours);
    return p;
}

// Distance as the eye roughly sees it: in encoded values, green weighing most.
float distance(float r1, float g1, float b1, const Rgb& c)
{
    const float dr = r1 - c.red;
    const float dg = g1 - c.green;
    const float db = b1 - c.blue;
    return ArtChannelWeights[0] * dr * dr + ArtChannelWeights[1] * dg * dg + ArtChannelWeights[2] * db * db;
}

} // namespace

const ArtPalette& Palette16()
{
    static const ArtPalette palette = withColours(std::vector<Rgb>(std::begin(Basic), std::end(Basic)));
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
        return withColours(std::move(colours));
    }();
    return palette;
}

namespace {

// The palette colours worth comparing with a colour: all of them, except in the 256 colours, where the cube's corners
// around it, the two greys around its mean and the 16 basic colours are the only ones that can be among the nearest.
int candidates(const ArtPalette& palette, float r, float g, float b, std::array<int, 64>& out)
{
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

std::array<int, 3> NearestPaletteColours(const ArtPalette& palette, const std::array<float, 3>& encoded)
{
    const float r = encoded[0] * 255.0F;
    const float g = encoded[1] * 255.0F;
    const float b = encoded[2] * 255.0F;
    std::array<int, 3> best{-1, -1, -1};
    std::array<float, 3> bestDistance{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                                      std::numeric_limits<float>::max()};
    std::array<int, 64> list{};
    const int count = candidates(palette, r, g, b, list);
    for (int n = 0; n < count; ++n) {
        const int i = list[static_cast<std::size_t>(n)];
        const float d = distance(r, g, b, palette.Colours[static_cast<std::size_t>(i)]);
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
    for (int& i : best)
        i = i < 0 ? best[0] : i;
    return best;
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
