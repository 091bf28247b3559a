#include "art/ArtGlyphs.h"

#include "core/Error.h"
#include "fonts/FontFace.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace marquetrix {

namespace {

bool isBlockElement(char32_t c) noexcept
{
    return c >= 0x2580 && c <= 0x259F;
}

bool isBraille(char32_t c) noexcept
{
    return c >= 0x2800 && c <= 0x28FF;
}

bool isMosaic(char32_t c) noexcept
{
    return c >= 0x1FB00 && c <= 0x1FB7B;
}

bool isBoxDrawing(char32_t c) noexcept
{
    return c >= 0x2500 && c <= 0x257F;
}

// The box-drawing lines worth drawing a picture with: light and heavy straight lines, light corners (square and
// round), tees and the cross, the double lines, half lines and the diagonals.
constexpr char32_t BoxLines[] = {U'\u2500', U'\u2501', U'\u2502', U'\u2503', U'\u250C', U'\u2510', U'\u2514',
                                 U'\u2518', U'\u251C', U'\u2524', U'\u252C', U'\u2534', U'\u253C', U'\u2550',
                                 U'\u2551', U'\u256D', U'\u256E', U'\u256F', U'\u2570', U'\u2571', U'\u2572',
                                 U'\u2573', U'\u2574', U'\u2575', U'\u2576', U'\u2577'};

// The symbols of each single class, in the order they are offered.
std::vector<char32_t> classSymbols(ArtSymbols one)
{
    std::vector<char32_t> out;
    const auto range = [&out](char32_t first, char32_t last) {
        for (char32_t c = first; c <= last; ++c)
            out.push_back(c);
    };
    switch (one) {
    case ArtSymbols::Ascii:
        range(0x21, 0x7E);
        break;
    case ArtSymbols::Half:
        out = {U'\u2580', U'\u2584', U'\u2588', U'\u258C', U'\u2590'};
        break;
    case ArtSymbols::Quarter:
        range(0x2596, 0x259F);
        break;
    case ArtSymbols::Eighth:
        out = {U'\u2581', U'\u2582', U'\u2583', U'\u2585', U'\u2586', U'\u2587', U'\u2589',
               U'\u258A', U'\u258B', U'\u258D', U'\u258E', U'\u258F', U'\u2594', U'\u2595'};
        break;
    case ArtSymbols::Shade:
        range(0x2591, 0x2593);
        break;
    case ArtSymbols::Sextant:
        range(0x1FB00, 0x1FB3B);
        break;
    case ArtSymbols::Wedge:
        range(0x1FB3C, 0x1FB6F);
        break;
    case ArtSymbols::Box:
        out.assign(std::begin(BoxLines), std::end(BoxLines));
        break;
    case ArtSymbols::Stripe:
        range(0x1FB70, 0x1FB7B);
        break;
    case ArtSymbols::Braille:
        // The empty pattern U+2800 looks like the blank, which is already there.
        range(0x2801, 0x28FF);
        break;
    default:
        break;
    }
    return out;
}

std::vector<char32_t> setSymbols(ArtSymbols symbols)
{
    std::vector<char32_t> out{U' '};
    for (const ArtSymbolClass& c : ArtSymbolClasses()) {
        // Single classes only: the groups are made of them.
        const auto bits = static_cast<std::uint32_t>(c.Value);
        if ((bits & (bits - 1)) != 0 || !HasSymbols(symbols, c.Value))
            continue;
        const std::vector<char32_t> more = classSymbols(c.Value);
        out.insert(out.end(), more.begin(), more.end());
    }
    // In code point order, so that of two symbols that draw a cell equally well the earlier wins, as it always has.
    std::sort(out.begin() + 1, out.end());
    return out;
}

// The diagonal mosaics U+1FB3C to U+1FB67: the part of the cell on a corner's side of a line from one edge to
// another. Points across in halves of the cell (0 to 2), down in thirds (0 to 3), as the sextants divide it.
enum Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
struct Wedge {
    Corner corner;
    int ax, ay, bx, by;
};
constexpr Wedge Wedges[] = {
    {LowerLeft, 0, 2, 1, 3},  {LowerLeft, 0, 2, 2, 3},  {LowerLeft, 0, 1, 1, 3},  {LowerLeft, 0, 1, 2, 3},
    {LowerLeft, 0, 0, 1, 3},  {LowerRight, 0, 1, 1, 0}, {LowerRight, 0, 1, 2, 0}, {LowerRight, 0, 2, 1, 0},
    {LowerRight, 0, 2, 2, 0}, {LowerRight, 0, 3, 1, 0}, {LowerRight, 0, 2, 2, 1}, {LowerRight, 1, 3, 2, 2},
    {LowerRight, 0, 3, 2, 2}, {LowerRight, 1, 3, 2, 1}, {LowerRight, 0, 3, 2, 1}, {LowerRight, 1, 3, 2, 0},
    {LowerLeft, 1, 0, 2, 1},  {LowerLeft, 0, 0, 2, 1},  {LowerLeft, 1, 0, 2, 2},  {LowerLeft, 0, 0, 2, 2},
    {LowerLeft, 1, 0, 2, 3},  {LowerLeft, 0, 1, 2, 2},  {UpperRight, 0, 2, 1, 3}, {UpperRight, 0, 2, 2, 3},
    {UpperRight, 0, 1, 1, 3}, {UpperRight, 0, 1, 2, 3}, {UpperRight, 0, 0, 1, 3}, {UpperLeft, 0, 1, 1, 0},
    {UpperLeft, 0, 1, 2, 0},  {UpperLeft, 0, 2, 1, 0},  {UpperLeft, 0, 2, 2, 0},  {UpperLeft, 0, 3, 1, 0},
    {UpperLeft, 0, 2, 2, 1},  {UpperLeft, 1, 3, 2, 2},  {UpperLeft, 0, 3, 2, 2},  {UpperLeft, 1, 3, 2, 1},
    {UpperLeft, 0, 3, 2, 1},  {UpperLeft, 1, 3, 2, 0},  {UpperRight, 1, 0, 2, 1}, {UpperRight, 0, 0, 2, 1},
    {UpperRight, 1, 0, 2, 2}, {UpperRight, 0, 0, 2, 2}, {UpperRight, 1, 0, 2, 3}, {UpperRight, 0, 1, 2, 2}};

// Whether the point (u, v) of the cell, 0 to 1 across and down, is inside the mosaic.
bool insideMosaic(int o, double u, double v)
{
    if (o <= 0x1FB3B) {
        // Sextants: bit 0 upper left, 1 upper right, 2 middle left, ... 5 lower right; the patterns that are half
        // blocks (the left or right column) are not among them.
        int bits = o - 0x1FB00 + 1;
        if (bits >= 21)
            ++bits;
        if (bits >= 42)
            ++bits;
        const int bit = std::min(2, static_cast<int>(v * 3)) * 2 + (u < 0.5 ? 0 : 1);
        return (bits & (1 << bit)) != 0;
    }
    if (o <= 0x1FB67) {
        const Wedge& w = Wedges[o - 0x1FB3C];
        const double ax = w.ax / 2.0;
        const double ay = w.ay / 3.0;
        const double dx = w.bx / 2.0 - ax;
        const double dy = w.by / 3.0 - ay;
        const double cu = w.corner == UpperRight || w.corner == LowerRight ? 1.0 : 0.0;
        const double cv = w.corner == LowerLeft || w.corner == LowerRight ? 1.0 : 0.0;
        const double side = dx * (v - ay) - dy * (u - ax);
        const double cornerSide = dx * (cv - ay) - dy * (cu - ax);
        return side * cornerSide > 0;
    }
    if (o >= 0x1FB70) {
        // Stripes: down the cell at the second to seventh eighth across, then across it at the same eighths down.
        const int eighth = (o - 0x1FB70) % 6 + 1;
        const double at = o <= 0x1FB75 ? u : v;
        return at >= eighth / 8.0 && at < (eighth + 1) / 8.0;
    }
    // The triangles of a quarter of the cell against each edge, and the rest of the cell beside each of them.
    const bool left = u < v && u < 1 - v;
    const bool upper = v < u && v < 1 - u;
    const bool right = u > v && u > 1 - v;
    const bool lower = v > u && v > 1 - u;
    switch (o) {
    case 0x1FB68:
        return !left;
    case 0x1FB69:
        return !upper;
    case 0x1FB6A:
        return !right;
    case 0x1FB6B:
        return !lower;
    case 0x1FB6C:
        return left;
    case 0x1FB6D:
        return upper;
    case 0x1FB6E:
        return right;
    default:
        return lower;
    }
}

constexpr ArtSymbolClass SymbolClasses[] = {
    {"ascii", ArtSymbols::Ascii, "the printable ASCII characters"},
    {"half", ArtSymbols::Half, "half blocks and the full block"},
    {"quarter", ArtSymbols::Quarter, "quadrant blocks"},
    {"eighth", ArtSymbols::Eighth, "blocks of one to seven eighths"},
    {"shade", ArtSymbols::Shade, "light, medium and dark shades"},
    {"sextant", ArtSymbols::Sextant, "sextants, the cell in 2 x 3 parts"},
    {"wedge", ArtSymbols::Wedge, "diagonal mosaics"},
    {"box", ArtSymbols::Box, "box-drawing lines"},
    {"braille", ArtSymbols::Braille, "braille dots"},
    {"stripe", ArtSymbols::Stripe, "thin stripes across and down"},
    {"blocks", ArtSymbols::Blocks, "half, quarter, eighth and shade"},
    {"all", ArtSymbols::All, "every class"},
};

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

std::vector<float> MosaicCoverage(char32_t symbol, int width, int height)
{
    std::vector<float> m(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0.0F);
    const int o = static_cast<int>(symbol);
    if (!isMosaic(symbol))
        return m;
    // Each pixel the share of a fine grid of points in it that fall inside the shape.
    constexpr int Fine = 16;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int in = 0;
            for (int j = 0; j < Fine; ++j) {
                for (int i = 0; i < Fine; ++i) {
                    const double u = (x + (i + 0.5) / Fine) / width;
                    const double v = (y + (j + 0.5) / Fine) / height;
                    in += insideMosaic(o, u, v) ? 1 : 0;
                }
            }
            m[static_cast<std::size_t>(y * width + x)] = static_cast<float>(in) / (Fine * Fine);
        }
    }
    return m;
}

std::span<const ArtSymbolClass> ArtSymbolClasses()
{
    return SymbolClasses;
}

std::string ArtSymbolClassNames()
{
    std::string out;
    const std::size_t n = std::size(SymbolClasses);
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0)
            out += i + 1 == n ? " or " : ", ";
        out += SymbolClasses[i].Name;
    }
    return out;
}

std::optional<ArtSymbols> ParseArtSymbols(std::string_view list)
{
    ArtSymbols set = ArtSymbols::None;
    char sign = '=';
    while (true) {
        const std::size_t end = list.find_first_of("+-");
        const std::string_view name = list.substr(0, end);
        const auto known = std::find_if(std::begin(SymbolClasses), std::end(SymbolClasses),
                                        [name](const ArtSymbolClass& c) { return c.Name == name; });
        if (known == std::end(SymbolClasses))
            return std::nullopt;
        if (sign == '-')
            set = set & ~known->Value;
        else
            set = set | known->Value;
        if (end == std::string_view::npos)
            break;
        sign = list[end];
        list.remove_prefix(end + 1);
    }
    if (set == ArtSymbols::None)
        return std::nullopt;
    return set;
}

ArtGlyphs MakeArtGlyphs(ArtSymbols symbols, const std::string& family)
{
    // The font is looked up even for block elements alone, so that an unknown family is always reported.
    const CellFont font(family);
    ArtGlyphs glyphs;
    std::vector<float> cell;
    for (const char32_t c : setSymbols(symbols)) {
        if (c == U' ') {
            cell.assign(ArtCellPixelWidth * ArtCellPixelHeight, 0.0F);
        } else if (isBlockElement(c)) {
            cell = BlockElementCoverage(c, ArtCellPixelWidth, ArtCellPixelHeight);
        } else if (isBraille(c)) {
            // Braille is dots where the pattern puts them, whichever font a terminal takes it from (DejaVu Sans
            // Mono has none).
            cell = BrailleCoverage(c, ArtCellPixelWidth, ArtCellPixelHeight);
        } else if (isMosaic(c)) {
            cell = MosaicCoverage(c, ArtCellPixelWidth, ArtCellPixelHeight);
        } else if (!font.draw(c, cell)) {
            continue;
        } else if (isBoxDrawing(c)) {
            // Terminals carry a stroke that reaches the line box's top or bottom on to the cell's edge.
            for (const auto& [edge, inner] :
                 {std::pair{0, 1}, std::pair{ArtCellPixelHeight - 1, ArtCellPixelHeight - 2}}) {
                float most = 0;
                for (int x = 0; x < ArtCellPixelWidth; ++x)
                    most = std::max(most, cell[static_cast<std::size_t>(inner * ArtCellPixelWidth + x)]);
                if (most <= 0.3F)
                    continue;
                for (int x = 0; x < ArtCellPixelWidth; ++x) {
                    float& to = cell[static_cast<std::size_t>(edge * ArtCellPixelWidth + x)];
                    to = std::max(to, cell[static_cast<std::size_t>(inner * ArtCellPixelWidth + x)]);
                }
            }
        }
        glyphs.Symbols.push_back(c);
        glyphs.Pixels.push_back(cell);
    }
    return glyphs;
}

} // namespace marquetrix
