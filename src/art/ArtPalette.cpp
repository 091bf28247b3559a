#include "art/ArtPalette.h"

#include <cmath>
#include <limits>

namespace marquetrix {

namespace {

constexpr Rgb Basic[16] = {{0x00, 0x00, 0x00}, {0xAA, 0x00, 0x00}, {0x00, 0xAA, 0x00}, {0xAA, 0x55, 0x00},
                           {0x00, 0x00, 0xAA}, {0xAA, 0x00, 0xAA}, {0x00, 0xAA, 0xAA}, {0xAA, 0xAA, 0xAA},
                           {0x55, 0x55, 0x55}, {0xFF, 0x55, 0x55}, {0x55, 0xFF, 0x55}, {0xFF, 0xFF, 0x55},
                           {0x55, 0x55, 0xFF}, {0xFF, 0x55, 0xFF}, {0x55, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF}};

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
    return 0.30F * dr * dr + 0.59F * dg * dg + 0.11F * db * db;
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
        static constexpr std::uint8_t steps[6] = {0, 95, 135, 175, 215, 255};
        for (int n = 0; n < 216; ++n)
            colours.push_back({steps[n / 36], steps[(n / 6) % 6], steps[n % 6]});
        for (int n = 0; n < 24; ++n) {
            const auto g = static_cast<std::uint8_t>(8 + 10 * n);
            colours.push_back({g, g, g});
        }
        return withColours(std::move(colours));
    }();
    return palette;
}

std::array<int, 3> NearestPaletteColours(const ArtPalette& palette, const std::array<float, 3>& encoded)
{
    const float r = encoded[0] * 255.0F;
    const float g = encoded[1] * 255.0F;
    const float b = encoded[2] * 255.0F;
    std::array<int, 3> best{0, 0, 0};
    std::array<float, 3> bestDistance{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                                      std::numeric_limits<float>::max()};
    for (int i = 0; i < static_cast<int>(palette.Colours.size()); ++i) {
        const float d = distance(r, g, b, palette.Colours[static_cast<std::size_t>(i)]);
        int k = 3;
        while (k > 0 && d < bestDistance[static_cast<std::size_t>(k - 1)])
            --k;
        if (k == 3)
            continue;
        for (int j = 2; j > k; --j) {
            bestDistance[static_cast<std::size_t>(j)] = bestDistance[static_cast<std::size_t>(j - 1)];
            best[static_cast<std::size_t>(j)] = best[static_cast<std::size_t>(j - 1)];
        }
        bestDistance[static_cast<std::size_t>(k)] = d;
        best[static_cast<std::size_t>(k)] = i;
    }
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
