#include "art/ArtGlyphs.h"

#include "core/Error.h"
#include "fonts/FontFace.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <utility>

namespace marquetrix {

namespace {

bool isBlockElement(char32_t c) noexcept
{
    return c >= 0x2580 && c <= 0x259F;
}

std::vector<char32_t> setSymbols(ArtSymbols symbols)
{
    std::vector<char32_t> out{U' '};
    const bool all = symbols == ArtSymbols::All;
    if (symbols == ArtSymbols::Ascii || all) {
        for (char32_t c = 0x21; c <= 0x7E; ++c)
            out.push_back(c);
    }
    if (symbols == ArtSymbols::Blocks || all) {
        for (char32_t c = 0x2580; c <= 0x259F; ++c)
            out.push_back(c);
    }
    if (symbols == ArtSymbols::Braille || all) {
        // The empty pattern U+2800 looks like the blank, which is already there.
        for (char32_t c = 0x2801; c <= 0x28FF; ++c)
            out.push_back(c);
    }
    return out;
}

// The family's regular face at the pixel size whose advance fills the cell, drawing glyphs as a terminal places them:
// the line box centred in the cell, the pen at its left edge.
class CellFont {
public:
    explicit CellFont(const std::string& family) : m_face(family)
    {
        // The advance of "M" at 100 pixels tells the size that fills the cell's width.
        int size = 13;
        const double advance = m_face.UnhintedAdvance(U'M', 100) / 100.0;
        if (advance > 0.05)
            size = std::clamp(static_cast<int>(std::lround(ArtCellPixelWidth / advance)), 4, 64);
        m_face.SetPixelSize(size);
        m_baseline = (ArtCellPixelHeight - (m_face.Ascent() + m_face.Descent())) / 2 + m_face.Ascent();
    }

    /// The glyph's coverage of the cell, or nothing when the font lacks the character.
    bool draw(char32_t c, std::vector<float>& cell) const
    {
        const unsigned glyph = m_face.GlyphIndex(c);
        GlyphBitmap bitmap;
        if (glyph == 0 || !m_face.Draw(glyph, GlyphDrawing::Smooth, bitmap))
            return false;
        cell.assign(ArtCellPixelWidth * ArtCellPixelHeight, 0.0F);
        for (int y = 0; y < bitmap.Rows; ++y) {
            const int cy = m_baseline - bitmap.Top + y;
            if (cy < 0 || cy >= ArtCellPixelHeight)
                continue;
            for (int x = 0; x < bitmap.Width; ++x) {
                const int cx = bitmap.Left + x;
                if (cx < 0 || cx >= ArtCellPixelWidth)
                    continue;
                cell[static_cast<std::size_t>(cy * ArtCellPixelWidth + cx)] =
                    static_cast<float>(bitmap.Coverage[static_cast<std::size_t>(y * bitmap.Width + x)]) / 255.0F;
            }
        }
        return true;
    }

private:
    FontFace m_face;
    int m_baseline = 12;
};

} // namespace

std::vector<float> BlockElementCoverage(char32_t symbol, int width, int height)
{
    std::vector<float> m(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0.0F);
    const auto fill = [&](int x0, int y0, int x1, int y1) {
        for (int y = std::max(0, y0); y < std::min(height, y1); ++y) {
            for (int x = std::max(0, x0); x < std::min(width, x1); ++x)
                m[static_cast<std::size_t>(y * width + x)] = 1.0F;
        }
    };
    const auto ys = [&](double f) { return static_cast<int>(std::lround(height * f)); };
    const auto xs = [&](double f) { return static_cast<int>(std::lround(width * f)); };
    const int o = static_cast<int>(symbol);
    if (o == 0x2580) {
        fill(0, 0, width, ys(0.5));
    } else if (o >= 0x2581 && o <= 0x2588) {
        fill(0, height - ys((o - 0x2580) / 8.0), width, height);
    } else if (o >= 0x2589 && o <= 0x258F) {
        fill(0, 0, xs((0x2590 - o) / 8.0), height);
    } else if (o == 0x2590) {
        fill(xs(0.5), 0, width, height);
    } else if (o >= 0x2591 && o <= 0x2593) {
        // Shades as the regular dot patterns terminals draw: a quarter, half and three quarters of the pixels.
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                bool on = false;
                if (o == 0x2591)
                    on = y % 2 == 0 && x % 2 == 0;
                else if (o == 0x2592)
                    on = (x + y) % 2 == 0;
                else
                    on = !(y % 2 == 0 && x % 2 == 0);
                m[static_cast<std::size_t>(y * width + x)] = on ? 1.0F : 0.0F;
            }
        }
    } else if (o == 0x2594) {
        fill(0, 0, width, ys(1.0 / 8));
    } else if (o == 0x2595) {
        fill(width - xs(1.0 / 8), 0, width, height);
    } else if (o >= 0x2596 && o <= 0x259F) {
        // Quadrants: bit 1 upper left, 2 upper right, 4 lower left, 8 lower right.
        static constexpr int quadrants[] = {4, 8, 1, 1 | 4 | 8, 1 | 8, 1 | 2 | 4, 1 | 2 | 8, 2, 2 | 4, 2 | 4 | 8};
        const int q = quadrants[o - 0x2596];
        const int h2 = ys(0.5);
        const int w2 = xs(0.5);
        if (q & 1)
            fill(0, 0, w2, h2);
        if (q & 2)
            fill(w2, 0, width, h2);
        if (q & 4)
            fill(0, h2, w2, height);
        if (q & 8)
            fill(w2, h2, width, height);
    }
    return m;
}

std::vector<float> BrailleCoverage(char32_t symbol, int width, int height)
{
    std::vector<float> m(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0.0F);
    // Dots 1-3 and 7 down the left column, 4-6 and 8 down the right: bits 0-2, 6 and 3-5, 7 of the pattern.
    static constexpr int column[] = {0, 0, 0, 1, 1, 1, 0, 1};
    static constexpr int row[] = {0, 1, 2, 0, 1, 2, 3, 3};
    const int bits = static_cast<int>(symbol) - 0x2800;
    const int dotW = std::max(1, width / 4);
    const int dotH = std::max(1, height / 8);
    for (int bit = 0; bit < 8; ++bit) {
        if ((bits & (1 << bit)) == 0)
            continue;
        const int cx = width * (2 * column[bit] + 1) / 4;
        const int cy = height * (2 * row[bit] + 1) / 8;
        for (int y = cy - dotH / 2; y < cy - dotH / 2 + dotH; ++y)
            for (int x = cx - dotW / 2; x < cx - dotW / 2 + dotW; ++x)
                if (x >= 0 && x < width && y >= 0 && y < height)
                    m[static_cast<std::size_t>(y * width + x)] = 1.0F;
    }
    return m;
}

std::shared_ptr<const ArtGlyphs> GlyphsFor(ArtSymbols symbols, const std::string& family)
{
    static std::mutex lock;
    static std::map<std::pair<ArtSymbols, std::string>, std::shared_ptr<const ArtGlyphs>> made;
    const std::lock_guard<std::mutex> guard(lock);
    const auto key = std::make_pair(symbols, family);
    if (const auto known = made.find(key); known != made.end())
        return known->second;

    // The font is looked up even for block elements alone, so that an unknown family is always reported.
    const CellFont font(family);
    auto glyphs = std::make_shared<ArtGlyphs>();
    std::vector<float> cell;
    for (const char32_t c : setSymbols(symbols)) {
        if (c == U' ') {
            cell.assign(ArtCellPixelWidth * ArtCellPixelHeight, 0.0F);
        } else if (isBlockElement(c)) {
            cell = BlockElementCoverage(c, ArtCellPixelWidth, ArtCellPixelHeight);
        } else if (!font.draw(c, cell)) {
            // Braille asked for alone from a family without it (DejaVu Sans Mono has none) would leave only blanks;
            // a terminal draws the patterns from a fallback font, dots where the pattern puts them.
            if (symbols != ArtSymbols::Braille || c < 0x2800 || c > 0x28FF)
                continue;
            cell = BrailleCoverage(c, ArtCellPixelWidth, ArtCellPixelHeight);
        }
        glyphs->Symbols.push_back(c);
        glyphs->Pixels.push_back(cell);
    }
    made.emplace(key, glyphs);
    return glyphs;
}

} // namespace marquetrix
