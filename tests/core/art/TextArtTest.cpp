#include "art/TextArt.h"

#include "art/ArtGlyphs.h"
#include "art/ArtSampler.h"
#include "art/SymbolMap.h"
#include "core/Error.h"
#include "core/picture/PixelTestSources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include <string>
#include <vector>

using namespace marquetrix;

namespace {

const Rgb Black{0, 0, 0};
const Rgb White{255, 255, 255};
const Rgb Red{255, 0, 0};
const Rgb Blue{0, 0, 255};

// One cell's worth of picture: 8 x 16 pixels, twice as tall as wide like a character cell, so that one column gives
// one row.
GridSource cellPicture(const std::function<Rgb(int x, int y)>& pixel)
{
    std::vector<Rgb> pixels;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 8; ++x)
            pixels.push_back(pixel(x, y));
    }
    return GridSource(8, 16, pixels);
}

ArtSettings settingsFor(ArtSymbols symbols, ArtColors colors, std::int32_t columns = 1)
{
    ArtSettings s;
    s.Columns = columns;
    s.Symbols = symbols;
    s.Colors = colors;
    return s;
}

// The art of pixels, its bands put together.
ArtPicture wholeArt(const PixelSource& picture, const ArtSettings& settings)
{
    ArtPicture art;
    MakeArt(picture, settings, CollectArt(art));
    return art;
}

// The number of characters of each line of UTF-8 text.
std::vector<int> lineWidths(const std::string& text)
{
    std::vector<int> widths{0};
    for (const char c : text) {
        if (c == '\n')
            widths.push_back(0);
        else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++widths.back();
    }
    widths.pop_back();
    return widths;
}

} // namespace

struct RowsCase {
    const char* name;
    std::int32_t columns, width, height, rows;
};

class ArtRowsCases : public ::testing::TestWithParam<RowsCase> {};

TEST_P(ArtRowsCases, HalfTheWidthsShareAtLeastOneRow)
{
    const RowsCase& c = GetParam();
    EXPECT_EQ(ArtRows(c.columns, c.width, c.height), c.rows);
}

INSTANTIATE_TEST_SUITE_P(ArtRows, ArtRowsCases,
                         ::testing::Values(RowsCase{"Photo", 80, 640, 480, 30}, RowsCase{"Square", 80, 100, 100, 40},
                                           RowsCase{"RoundsHalfUp", 3, 4, 3, 1}, RowsCase{"Strip", 80, 100000, 1, 1},
                                           RowsCase{"TallStripStopsAtTheLimit", 80, 1, 100000, MaxArtRows},
                                           RowsCase{"Icon", 80, 16, 16, 40}),
                         [](const auto& test) { return test.param.name; });

struct SizeCase {
    const char* name;
    std::int32_t columns, maxRows;
    double ratio;
    bool stretch;
    std::int32_t width, height, wantColumns, wantRows;
};

class ArtSizeCases : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ArtSizeCases, KeepThePicturesShapeWithinTheBounds)
{
    const SizeCase& c = GetParam();
    ArtSettings settings;
    settings.Columns = c.columns;
    settings.MaxRows = c.maxRows;
    settings.CellRatio = c.ratio;
    settings.Stretch = c.stretch;
    const ArtSize size = ArtSizeFor(settings, c.width, c.height);
    EXPECT_EQ(size.Columns, c.wantColumns);
    EXPECT_EQ(size.Rows, c.wantRows);
}

INSTANTIATE_TEST_SUITE_P(ArtSizeFor, ArtSizeCases,
                         ::testing::Values(SizeCase{"WidthAloneAsArtRows", 80, 0, 0.5, false, 640, 480, 80, 30},
                                           SizeCase{"WideFitsItsColumns", 100, 29, 0.5, false, 1920, 1080, 100, 28},
                                           SizeCase{"TallFitsItsRows", 100, 29, 0.5, false, 1080, 1920, 33, 29},
                                           SizeCase{"SquareCellsTwiceTheRows", 40, 0, 1.0, false, 100, 100, 40, 40},
                                           SizeCase{"StretchFillsBoth", 50, 10, 0.5, true, 100, 100, 50, 10},
                                           SizeCase{"StripKeepsOneColumnAtLeast", 80, 5, 0.5, false, 1, 100000, 1, 5},
                                           SizeCase{"RowsBoundBeyondTheLimitIsTheLimit", 80, 10000, 0.5, false, 1,
                                                    100000, 1, MaxArtRows},
                                           SizeCase{"EmptyPictureOneRow", 30, 10, 0.5, false, 0, 0, 30, 1}),
                         [](const auto& test) { return test.param.name; });

struct CellCase {
    const char* name;
    ArtSymbols symbols;
    ArtColors colors;
    std::function<Rgb(int, int)> pixel;
    std::vector<char32_t> symbol;
};

class KnownCells : public ::testing::TestWithParam<CellCase> {};

TEST_P(KnownCells, GiveTheSymbolOfTheirShape)
{
    const CellCase& c = GetParam();
    const ArtPicture art = wholeArt(cellPicture(c.pixel), settingsFor(c.symbols, c.colors));
    ASSERT_EQ(art.Columns, 1);
    ASSERT_EQ(art.Rows, 1);
    const char32_t got = art.At(0, 0).Symbol;
    EXPECT_NE(std::find(c.symbol.begin(), c.symbol.end(), got), c.symbol.end())
        << "got U+" << std::hex << static_cast<unsigned>(got);
}

namespace {

Rgb black(int, int)
{
    return Black;
}
Rgb leftWhite(int x, int)
{
    return x < 4 ? White : Black;
}
// A bright stroke from the lower left to the upper right, two pixels wide.
Rgb rising(int x, int y)
{
    const int along = 16 - 2 * x;
    return std::abs(y - along) <= 2 ? White : Black;
}
Rgb falling(int x, int y)
{
    return rising(7 - x, y);
}

} // namespace

INSTANTIATE_TEST_SUITE_P(
    MakeArt, KnownCells,
    ::testing::Values(CellCase{"BlackIsBlankInAscii", ArtSymbols::Ascii, ArtColors::None, black, {U' '}},
                      CellCase{"BlackIsBlankInAll", ArtSymbols::All, ArtColors::None, black, {U' ', U'\u2800'}},
                      CellCase{"BlackIsBlankInColour", ArtSymbols::All, ArtColors::Full, black, {U' '}},
                      CellCase{
                          "LeftHalfIsTheLeftHalfBlock", ArtSymbols::Blocks, ArtColors::None, leftWhite, {U'\u258C'}},
                      CellCase{"RisingStrokeIsASlash", ArtSymbols::Ascii, ArtColors::None, rising, {U'/'}},
                      CellCase{"FallingStrokeIsABackslash", ArtSymbols::Ascii, ArtColors::None, falling, {U'\\'}}),
    [](const auto& test) { return test.param.name; });

TEST(MakeArt, TopRedBottomBlueIsTheUpperHalfRedOnBlue)
{
    const ArtPicture art = wholeArt(cellPicture([](int, int y) { return y < 8 ? Red : Blue; }),
                                    settingsFor(ArtSymbols::Blocks, ArtColors::Full));
    ASSERT_EQ(art.Cells.size(), 1u);
    const ArtCell& cell = art.At(0, 0);
    // The lower half blue on red is the same picture; the upper half comes first.
    EXPECT_EQ(cell.Symbol, U'\u2580');
    EXPECT_EQ(cell.Foreground, Red);
    EXPECT_EQ(cell.Background, Blue);
}

TEST(MakeArt, PaletteModesUseOnlyPaletteColours)
{
    const GridSource picture = cellPicture([](int x, int y) {
        return Rgb{static_cast<std::uint8_t>(30 * x), 90, static_cast<std::uint8_t>(15 * y)};
    });
    ArtSettings s = settingsFor(ArtSymbols::All, ArtColors::Sixteen, 1);
    const ArtPicture art = wholeArt(picture, s);
    const std::vector<Rgb> basic = {{0, 0, 0},          {0xAA, 0, 0},       {0, 0xAA, 0},       {0xAA, 0x55, 0},
                                    {0, 0, 0xAA},       {0xAA, 0, 0xAA},    {0, 0xAA, 0xAA},    {0xAA, 0xAA, 0xAA},
                                    {0x55, 0x55, 0x55}, {0xFF, 0x55, 0x55}, {0x55, 0xFF, 0x55}, {0xFF, 0xFF, 0x55},
                                    {0x55, 0x55, 0xFF}, {0xFF, 0x55, 0xFF}, {0x55, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF}};
    for (const ArtCell& cell : art.Cells) {
        EXPECT_NE(std::find(basic.begin(), basic.end(), cell.Background), basic.end());
        if (cell.Symbol != U' ') {
            EXPECT_NE(std::find(basic.begin(), basic.end(), cell.Foreground), basic.end());
        }
    }
}

TEST(MakeArt, OddPicturesGiveSensibleArt)
{
    // A strip one pixel wide and 100000 tall: enlarged across, squeezed to the most rows, every line full.
    std::vector<Rgb> strip(100000);
    for (std::size_t i = 0; i < strip.size(); ++i)
        strip[i] = i % 2000 < 1000 ? White : Black;
    const ArtPicture tall = wholeArt(GridSource(1, 100000, strip), settingsFor(ArtSymbols::Ascii, ArtColors::None, 8));
    EXPECT_EQ(tall.Rows, MaxArtRows);
    EXPECT_EQ(lineWidths(ArtText(tall)), std::vector<int>(MaxArtRows, 8));

    // Fully transparent: the ground shows, which is blank.
    const ArgbSource clear(4, std::vector<std::uint32_t>(16, 0x00FF0000u), true);
    for (const ArtColors colors : {ArtColors::None, ArtColors::Full}) {
        const ArtPicture art = wholeArt(clear, settingsFor(ArtSymbols::All, colors, 10));
        for (const ArtCell& cell : art.Cells) {
            EXPECT_EQ(cell.Symbol, U' ');
            EXPECT_EQ(cell.Background, Black);
        }
    }

    // One colour: a flat grey shows as a mix of symbols in monochrome, and as its own colour in colour.
    const GridSource grey(40, 40, std::vector<Rgb>(1600, Rgb{128, 128, 128}));
    const std::string text = ArtText(wholeArt(grey, settingsFor(ArtSymbols::Ascii, ArtColors::None, 20)));
    EXPECT_NE(text.find_first_not_of(" \n"), std::string::npos) << "mid grey came out black";
    for (const ArtCell& cell : wholeArt(grey, settingsFor(ArtSymbols::All, ArtColors::Full, 20)).Cells) {
        EXPECT_NEAR(cell.Background.red, 128, 2);
        if (cell.Symbol != U' ') {
            EXPECT_NEAR(cell.Foreground.green, 128, 2);
        }
    }
}

TEST(MakeArt, InvertedArtDrawsDarkOnLight)
{
    ArtSettings s = settingsFor(ArtSymbols::Ascii, ArtColors::None);
    s.Invert = true;
    const ArtPicture white = wholeArt(cellPicture([](int, int) { return White; }), s);
    EXPECT_EQ(white.At(0, 0).Symbol, U' ');
    const ArtPicture dark = wholeArt(cellPicture(black), s);
    EXPECT_NE(dark.At(0, 0).Symbol, U' ');
}

// A picture of two flat halves, left and right, each `cells` cells wide, cut at a cell's edge.
GridSource twoHalves(Rgb left, Rgb right, int cells)
{
    const int width = 2 * cells * 8;
    const int height = 12 * 16;
    std::vector<Rgb> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            pixels.push_back(x < width / 2 ? left : right);
    }
    return GridSource(width, height, pixels);
}

struct FlatCase {
    const char* name;
    ArtColors colors;
    ArtDither dither;
    ArtSymbols symbols;
    Rgb left, right;
};

class FlatAreas : public ::testing::TestWithParam<FlatCase> {};

// Colours that no palette has: between the palette's, each is still drawn in one solid colour throughout its area,
// with no specks or stripes, drawn in a cell or handed on from cell to cell.
TEST_P(FlatAreas, AreOneColourPairThroughout)
{
    const FlatCase& c = GetParam();
    constexpr int cells = 12;
    ArtSettings s = settingsFor(c.symbols, c.colors, 2 * cells);
    s.Dither = c.dither;
    const ArtPicture art = wholeArt(twoHalves(c.left, c.right, cells), s);
    ASSERT_EQ(art.Rows, 12);
    // Away from the cut by a cell: each half's cells are all alike.
    for (const auto& [from, to] : {std::pair{0, cells - 1}, std::pair{cells + 1, 2 * cells}}) {
        const ArtCell& first = art.At(from, 0);
        // One solid colour: a symbol mixing two would draw stripes or specks the picture does not have.
        EXPECT_TRUE(first.Symbol == U' ' || first.Foreground == first.Background)
            << "cell " << from << ",0 mixes two colours";
        for (std::int32_t y = 0; y < art.Rows; ++y) {
            for (std::int32_t x = from; x < to; ++x) {
                const ArtCell& cell = art.At(x, y);
                EXPECT_TRUE(cell.Symbol == first.Symbol && cell.Foreground == first.Foreground &&
                            cell.Background == first.Background)
                    << "cell " << x << "," << y << " differs from cell " << from << ",0";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(MakeArt, FlatAreas,
                         ::testing::Values(FlatCase{"SkyOnLightGrey16",
                                                    ArtColors::Sixteen,
                                                    ArtDither::Diffusion,
                                                    ArtSymbols::All,
                                                    {135, 206, 235},
                                                    {236, 239, 244}},
                                           FlatCase{"SkyOnLightGrey256",
                                                    ArtColors::TwoFiftySix,
                                                    ArtDither::Diffusion,
                                                    ArtSymbols::All,
                                                    {135, 206, 235},
                                                    {236, 239, 244}},
                                           FlatCase{"BrownOnDarkBlue16",
                                                    ArtColors::Sixteen,
                                                    ArtDither::Diffusion,
                                                    ArtSymbols::Blocks,
                                                    {200, 120, 40},
                                                    {20, 30, 90}},
                                           FlatCase{"MidGreys16",
                                                    ArtColors::Sixteen,
                                                    ArtDither::Diffusion,
                                                    ArtSymbols::Ascii,
                                                    {120, 120, 120},
                                                    {200, 200, 200}}),
                         [](const ::testing::TestParamInfo<FlatCase>& test) { return std::string(test.param.name); });

struct HueCase {
    const char* name;
    Rgb colour;
    // The channel that is strongest in the colour: it stays strongest in the palette colour it is drawn in.
    int strongest;
};

class PaletteHues : public ::testing::TestWithParam<HueCase> {};

// A flat area of a colour the 16 colours lack is drawn in the palette colour of its hue, not in a grey of about its
// brightness: a blue title bar stays blue, a green bar of a chart green.
TEST_P(PaletteHues, AreKeptInSixteenColours)
{
    const HueCase& c = GetParam();
    const ArtPicture art =
        wholeArt(twoHalves(c.colour, c.colour, 4), settingsFor(ArtSymbols::Blocks, ArtColors::Sixteen, 8));
    const ArtCell& cell = art.At(3, 3);
    const std::array<int, 3> channels{cell.Background.red, cell.Background.green, cell.Background.blue};
    for (int k = 0; k < 3; ++k) {
        if (k != c.strongest) {
            EXPECT_GT(channels[static_cast<std::size_t>(c.strongest)], channels[static_cast<std::size_t>(k)])
                << "drawn as " << channels[0] << "," << channels[1] << "," << channels[2];
        }
    }
}

INSTANTIATE_TEST_SUITE_P(MakeArt, PaletteHues,
                         ::testing::Values(HueCase{"DullBlue", {40, 90, 170}, 2},
                                           HueCase{"SteelBlue", {52, 101, 164}, 2},
                                           HueCase{"LeafGreen", {112, 173, 71}, 1},
                                           HueCase{"DarkGreen", {60, 120, 70}, 1},
                                           HueCase{"DarkBrown", {90, 50, 30}, 0}),
                         [](const ::testing::TestParamInfo<HueCase>& test) { return std::string(test.param.name); });

// A ramp from black to white across the picture, 32 cells wide and 8 high.
GridSource greyRamp()
{
    std::vector<Rgb> pixels;
    for (int y = 0; y < 8 * 16; ++y) {
        for (int x = 0; x < 32 * 8; ++x) {
            const auto v = static_cast<std::uint8_t>(x * 255 / (32 * 8 - 1));
            pixels.push_back({v, v, v});
        }
    }
    return GridSource(32 * 8, 8 * 16, pixels);
}

// A grey ramp between the palette's few greys: every cell in greys, solid or an even shade of two, never a colour (a
// speck) nor an eighth block (a stripe across the ramp); where the ramp does not change down, neither does the art.
TEST(MakeArt, GreyRampsAreGreysAndShades)
{
    const auto grey = [](Rgb c) { return c.red == c.green && c.green == c.blue; };
    const auto shade = [](char32_t c) { return c >= U'\u2591' && c <= U'\u2593'; };
    for (const ArtColors colors : {ArtColors::Sixteen, ArtColors::TwoFiftySix}) {
        for (const ArtDither dither : {ArtDither::None, ArtDither::Diffusion}) {
            ArtSettings s = settingsFor(ArtSymbols::Blocks, colors, 32);
            s.Dither = dither;
            const ArtPicture art = wholeArt(greyRamp(), s);
            const std::string what = std::string(colors == ArtColors::Sixteen ? "16" : "256") +
                                     (dither == ArtDither::None ? " colours" : " colours, diffused");
            int shades = 0;
            for (std::int32_t y = 0; y < art.Rows; ++y) {
                for (std::int32_t x = 0; x < art.Columns; ++x) {
                    const ArtCell& cell = art.At(x, y);
                    EXPECT_TRUE(grey(cell.Foreground) && grey(cell.Background)) << what << ": cell " << x << "," << y;
                    EXPECT_TRUE(cell.Symbol == U' ' || cell.Symbol == U'\u2588' || shade(cell.Symbol))
                        << what << ": cell " << x << "," << y << " is U+" << std::hex
                        << static_cast<std::uint32_t>(cell.Symbol);
                    shades += shade(cell.Symbol) ? 1 : 0;
                    if (dither == ArtDither::None) {
                        const ArtCell& top = art.At(x, 0);
                        EXPECT_TRUE(cell.Symbol == top.Symbol && cell.Foreground == top.Foreground &&
                                    cell.Background == top.Background)
                            << what << ": cell " << x << "," << y << " differs from the top row";
                    }
                }
            }
            if (colors == ArtColors::Sixteen) {
                EXPECT_GT(shades, 0) << what << ": the levels between the four greys are not drawn";
            }
        }
    }
}

TEST(MakeArt, OrderedDitherPatternsPaletteColoursAndIsStable)
{
    for (const ArtColors colors : {ArtColors::Sixteen, ArtColors::TwoFiftySix}) {
        ArtSettings s = settingsFor(ArtSymbols::Blocks, colors, 32);
        s.Dither = ArtDither::None;
        const std::string plain = ArtAnsi(wholeArt(greyRamp(), s), colors);
        s.Dither = ArtDither::Ordered;
        const std::string ordered = ArtAnsi(wholeArt(greyRamp(), s), colors);
        EXPECT_NE(ordered, plain) << "ordered dithering changed nothing";
        EXPECT_EQ(ArtAnsi(wholeArt(greyRamp(), s), colors), ordered) << "ordered dithering is not the same twice";
        // A colour the palette has, away from its other colours, is shown as it is, not patterned.
        const Rgb exact = colors == ArtColors::Sixteen ? Rgb{0xAA, 0, 0} : Rgb{0x5F, 0x87, 0xD7};
        for (const ArtCell& cell : wholeArt(twoHalves(exact, exact, 8), s).Cells)
            EXPECT_EQ(cell.Background, exact);
    }
}

// 4 x 4 pixels: an opaque red pixel in one corner, the rest transparent.
ArgbSource mostlyClear()
{
    std::vector<std::uint32_t> pixels(16, 0x00000000u);
    pixels[0] = 0xFFFF0000u;
    return ArgbSource(4, pixels, true);
}

struct GroundCase {
    const char* name;
    ArtColors colors;
    bool invert;
    std::optional<Rgb> background;
    Rgb ground;
};

class ColourGrounds : public ::testing::TestWithParam<GroundCase> {};

TEST_P(ColourGrounds, TransparentPartsShowTheGround)
{
    const GroundCase& c = GetParam();
    ArtSettings s = settingsFor(ArtSymbols::Blocks, c.colors, 8);
    s.Invert = c.invert;
    s.Background = c.background;
    EXPECT_EQ(ArtGround(s), c.ground);
    const ArtPicture art = wholeArt(mostlyClear(), s);
    EXPECT_EQ(art.Ground, c.ground);
    // The bottom right quarter is transparent throughout: blank on the ground.
    for (std::int32_t y = art.Rows / 2 + 1; y < art.Rows; ++y) {
        for (std::int32_t x = art.Columns / 2 + 1; x < art.Columns; ++x) {
            EXPECT_EQ(art.At(x, y).Symbol, U' ');
            EXPECT_EQ(art.At(x, y).Background, c.ground) << x << "," << y;
        }
    }
    // The page of the art has the ground as its background.
    const std::string page = ArtHtml(art, "t");
    char code[8];
    std::snprintf(code, sizeof code, "#%02x%02x%02x", c.ground.red, c.ground.green, c.ground.blue);
    EXPECT_NE(page.find(std::string("body { background: ") + code), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    MakeArt, ColourGrounds,
    ::testing::Values(
        GroundCase{"BlackByDefault", ArtColors::Full, false, std::nullopt, Black},
        GroundCase{"InvertedIsWhite", ArtColors::Full, true, std::nullopt, White},
        GroundCase{"InvertedIsWhite16", ArtColors::Sixteen, true, std::nullopt, White},
        GroundCase{"ChosenGround", ArtColors::Full, false, Rgb{0x33, 0x66, 0x99}, {0x33, 0x66, 0x99}},
        GroundCase{"ChosenGroundOverInvert", ArtColors::Full, true, Rgb{0, 0, 0x80}, {0, 0, 0x80}},
        GroundCase{"ChosenPaletteGround256", ArtColors::TwoFiftySix, false, Rgb{0x5f, 0x87, 0xaf}, {0x5f, 0x87, 0xaf}}),
    [](const ::testing::TestParamInfo<GroundCase>& test) { return std::string(test.param.name); });

TEST(MakeArt, ForegroundOnlyWritesNoBackgroundAndFitsOverTheGround)
{
    const GridSource picture = twoHalves(Rgb{0, 0, 0xFF}, Rgb{0xFF, 0xFF, 0}, 6);
    for (const ArtColors colors : {ArtColors::Sixteen, ArtColors::TwoFiftySix, ArtColors::Full}) {
        for (const std::optional<Rgb> ground : {std::optional<Rgb>{}, std::optional<Rgb>{White}}) {
            ArtSettings s = settingsFor(ArtSymbols::Blocks, colors, 12);
            s.ForegroundOnly = true;
            s.Background = ground;
            const ArtPicture art = wholeArt(picture, s);
            EXPECT_TRUE(art.ForegroundOnly);
            for (const ArtCell& cell : art.Cells)
                EXPECT_EQ(cell.Background, ground.value_or(Black));
            // The cells are drawn in foreground colours: nothing is left blank over the ground.
            EXPECT_NE(art.At(0, 0).Symbol, U' ');
            EXPECT_NE(art.At(11, 0).Symbol, U' ');
            const std::string ansi = ArtAnsi(art, colors);
            // Every SGR parameter list: none sets a background (40-49, 100-107).
            std::size_t at = 0;
            while ((at = ansi.find("\x1b[", at)) != std::string::npos) {
                const std::size_t end = ansi.find('m', at);
                ASSERT_NE(end, std::string::npos);
                const std::string params = ansi.substr(at + 2, end - at - 2);
                const int first = std::atoi(params.c_str());
                EXPECT_FALSE((first >= 40 && first <= 49) || (first >= 100 && first <= 107)) << params;
                EXPECT_EQ(params.find(";4"), std::string::npos) << params;
                at = end;
            }
        }
    }
}

TEST(MakeArt, UnknownFontFamilyIsNamed)
{
    ArtSettings s = settingsFor(ArtSymbols::Ascii, ArtColors::None);
    s.FontFamily = "No Such Family 4711";
    try {
        wholeArt(cellPicture(black), s);
        FAIL() << "an unknown family was accepted";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("No Such Family 4711"), std::string::npos) << e.what();
    }
}

namespace {

// A picture like a photograph, made from a seed: soft colour fields, fine grain and a few hard edges.
GridSource photoLike(int width, int height)
{
    std::uint32_t state = 12345;
    const auto random = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    };
    std::vector<Rgb> pixels;
    pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(width);
            const float v = static_cast<float>(y) / static_cast<float>(height);
            float r = 0.5F + 0.35F * std::sin(6.0F * u + 2.0F * v) + 0.1F * std::sin(40.0F * u * v);
            float g = 0.45F + 0.3F * std::cos(5.0F * v - 3.0F * u) + 0.1F * std::sin(23.0F * u);
            float b = 0.4F + 0.3F * std::sin(9.0F * v + 1.0F) * std::cos(4.0F * u);
            // A dark disc and a bright bar: edges a photograph has.
            if ((u - 0.3F) * (u - 0.3F) + (v - 0.6F) * (v - 0.6F) < 0.04F)
                r = g = b = 0.1F;
            if (u > 0.7F && u < 0.78F)
                r = g = b = 0.95F;
            const float grain = (random() - 0.5F) * 0.12F;
            const auto level = [grain](float c) {
                return static_cast<std::uint8_t>(std::clamp(c + grain, 0.0F, 1.0F) * 255.0F);
            };
            pixels.push_back(Rgb{level(r), level(g), level(b)});
        }
    }
    return GridSource(width, height, pixels);
}

bool isLetterOrDigit(char32_t c)
{
    return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
}

} // namespace

// Letters and digits scattered among blocks read as noise on a photograph: with every symbol at hand, at most one
// cell in a hundred is one.
TEST(MakeArt, PhotographsGetFewLettersAmongOtherSymbols)
{
    const GridSource picture = photoLike(640, 480);
    for (const ArtColors colors : {ArtColors::Full, ArtColors::TwoFiftySix, ArtColors::Sixteen, ArtColors::None}) {
        for (const std::int32_t columns : {80, 160}) {
            const ArtPicture art = wholeArt(picture, settingsFor(ArtSymbols::All, colors, columns));
            const auto letters = std::count_if(art.Cells.begin(), art.Cells.end(),
                                               [](const ArtCell& c) { return isLetterOrDigit(c.Symbol); });
            EXPECT_LE(static_cast<double>(letters), 0.01 * static_cast<double>(art.Cells.size()))
                << "colours " << static_cast<int>(colors) << ", " << columns << " columns: " << letters << " of "
                << art.Cells.size() << " cells are letters or digits";
        }
    }
}

namespace {

// How bright a cell is drawn at pixel row y: its symbol's coverage of that row blends foreground over background.
double rowBrightness(const ArtCell& cell, const ArtGlyphs& glyphs, int y)
{
    const auto at = std::find(glyphs.Symbols.begin(), glyphs.Symbols.end(), cell.Symbol);
    if (at == glyphs.Symbols.end())
        return -1;
    const std::vector<float>& pixels = glyphs.Pixels[static_cast<std::size_t>(at - glyphs.Symbols.begin())];
    double total = 0;
    for (int x = 0; x < ArtCellPixelWidth; ++x) {
        const double a = pixels[static_cast<std::size_t>(y * ArtCellPixelWidth + x)];
        total += a * cell.Foreground.green + (1 - a) * cell.Background.green;
    }
    return total / ArtCellPixelWidth;
}

} // namespace

// A black line one pixel thick on white, at every height within a cell: in colour its ink stays where the line is
// (within a pixel of it), neither lost nor smeared into a pale band; without colours (dark on light) every cell it
// crosses draws something.
TEST(MakeArt, ThinLinesSurvive)
{
    const ArtGlyphs all = MakeArtGlyphs(ArtSymbols::All, "DejaVu Sans Mono");
    const ArtGlyphs* const glyphs = &all;
    for (int line = 0; line < 16; ++line) {
        std::vector<Rgb> pixels;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 80; ++x)
                pixels.push_back(y == line ? Black : White);
        }
        const GridSource picture(80, 16, pixels);
        const ArtPicture colour = wholeArt(picture, settingsFor(ArtSymbols::All, ArtColors::Full, 10));
        ASSERT_EQ(colour.Rows, 1);
        for (const ArtCell& cell : colour.Cells) {
            double near = 0;
            double away = 0;
            for (int y = 0; y < 16; ++y) {
                const double ink = 255 - rowBrightness(cell, *glyphs, y);
                (std::abs(y - line) <= 1 ? near : away) += ink;
            }
            EXPECT_GE(near, 0.75 * 255) << "row " << line << ": the line came out pale";
            EXPECT_LE(away, 0.25 * 255) << "row " << line << ": the line was smeared";
        }
        ArtSettings paper = settingsFor(ArtSymbols::All, ArtColors::None, 10);
        paper.Invert = true;
        for (const ArtCell& cell : wholeArt(picture, paper).Cells)
            EXPECT_NE(cell.Symbol, U' ') << "row " << line << ": the line was lost";
    }
}

// How much of its cell a symbol covers, 0 to 1.
double symbolCoverage(const ArtGlyphs& glyphs, char32_t symbol)
{
    const auto at = std::find(glyphs.Symbols.begin(), glyphs.Symbols.end(), symbol);
    if (at == glyphs.Symbols.end())
        return -1;
    const std::vector<float>& pixels = glyphs.Pixels[static_cast<std::size_t>(at - glyphs.Symbols.begin())];
    double total = 0;
    for (const float a : pixels)
        total += a;
    return total / static_cast<double>(pixels.size());
}

// Light on dark in ASCII, the default: a dark line one pixel thick across white paper, down a cell anywhere or across
// it away from its top and bottom rows, is drawn as a plainly darker character than the paper's wherever it runs,
// not lost in the wall of bright characters that is the paper.
TEST(MakeArt, ThinDarkLinesOnWhiteShowInAscii)
{
    const ArtGlyphs glyphs = MakeArtGlyphs(ArtSymbols::Ascii, "DejaVu Sans Mono");
    const ArtSettings settings = settingsFor(ArtSymbols::Ascii, ArtColors::None, 10);
    const char32_t paperSymbol =
        wholeArt(GridSource(80, 32, std::vector<Rgb>(80 * 32, White)), settings).At(4, 0).Symbol;
    const double paper = symbolCoverage(glyphs, paperSymbol);
    for (const bool down : {false, true}) {
        for (int at = down ? 0 : 2; at < (down ? 8 : 14); ++at) {
            // 10 cells across and 2 down; the line runs through cell column 4 (down) or cell row 0 (across).
            std::vector<Rgb> pixels;
            for (int y = 0; y < 32; ++y) {
                for (int x = 0; x < 80; ++x)
                    pixels.push_back((down ? x == 4 * 8 + at : y == at) ? Black : White);
            }
            const ArtPicture art = wholeArt(GridSource(80, 32, pixels), settings);
            ASSERT_EQ(art.Rows, 2);
            for (int k = 0; k < (down ? 2 : 10); ++k) {
                const ArtCell& cell = down ? art.At(4, k) : art.At(k, 0);
                EXPECT_LT(symbolCoverage(glyphs, cell.Symbol), 0.92 * paper)
                    << (down ? "down" : "across") << " at " << at << ": the line's cell " << k << " is '"
                    << static_cast<char>(cell.Symbol) << "', the paper's '" << static_cast<char>(paperSymbol) << "'";
            }
        }
    }
}

struct SymbolsCase {
    const char* name;
    const char* list;
    std::optional<ArtSymbols> symbols;
};

class SymbolLists : public ::testing::TestWithParam<SymbolsCase> {};

TEST_P(SymbolLists, StartFromAClassAndAddOrTakeAway)
{
    const SymbolsCase& c = GetParam();
    EXPECT_EQ(ParseArtSymbols(c.list), c.symbols);
}

INSTANTIATE_TEST_SUITE_P(
    ArtSymbols, SymbolLists,
    ::testing::Values(
        SymbolsCase{"Ascii", "ascii", ArtSymbols::Ascii}, SymbolsCase{"Blocks", "blocks", ArtSymbols::Blocks},
        SymbolsCase{"Braille", "braille", ArtSymbols::Braille}, SymbolsCase{"All", "all", ArtSymbols::All},
        SymbolsCase{"AddAndTakeAway", "blocks+braille-ascii", ArtSymbols::Blocks | ArtSymbols::Braille},
        SymbolsCase{"TakeAPartOfAGroup", "blocks-shade-eighth", ArtSymbols::Half | ArtSymbols::Quarter},
        SymbolsCase{"LaterWins", "sextant-sextant+sextant", ArtSymbols::Sextant},
        SymbolsCase{"AllButLetters", "all-ascii", ArtSymbols::All & ~ArtSymbols::Ascii},
        SymbolsCase{"Empty", "", std::nullopt}, SymbolsCase{"Unknown", "latin", std::nullopt},
        SymbolsCase{"CaseMatters", "Blocks", std::nullopt}, SymbolsCase{"TrailingSign", "blocks+", std::nullopt},
        SymbolsCase{"LeadingSign", "+blocks", std::nullopt}, SymbolsCase{"TwoSigns", "blocks--half", std::nullopt},
        SymbolsCase{"Spaces", "blocks + half", std::nullopt}, SymbolsCase{"NothingLeft", "ascii-ascii", std::nullopt}),
    [](const auto& test) { return test.param.name; });

// Braille, sextants, wedges and stripes are drawn as exact shapes, whatever the font has: the whole set of braille in
// "all" (DejaVu Sans Mono has none), and each mosaic covering its share of the cell.
TEST(ArtGlyphs, MosaicsAndBrailleAreExactShapes)
{
    const ArtGlyphs symbols = MakeArtGlyphs(ArtSymbols::All, "DejaVu Sans Mono");
    const ArtGlyphs* const all = &symbols;
    for (char32_t c = 0x2801; c <= 0x28FF; ++c) {
        const auto at = std::find(all->Symbols.begin(), all->Symbols.end(), c);
        ASSERT_NE(at, all->Symbols.end()) << "braille U+" << std::hex << static_cast<unsigned>(c) << " missing";
        EXPECT_EQ(all->Pixels[static_cast<std::size_t>(at - all->Symbols.begin())],
                  BrailleCoverage(c, ArtCellPixelWidth, ArtCellPixelHeight));
    }
    const struct {
        char32_t symbol;
        double share;
        int x, y;
        bool covered;
    } cases[] = {
        {U'\U0001FB00', 1.0 / 6, 0, 0, true},   // sextant 1: the upper left
        {U'\U0001FB00', 1.0 / 6, 7, 15, false}, //
        {U'\U0001FB3B', 5.0 / 6, 0, 0, false},  // sextants 2 to 6
        {U'\U0001FB3D', 1.0 / 6, 0, 15, true},  // lower left, from two thirds down the left to the lower right
        {U'\U0001FB4B', 1.0 / 4, 7, 15, true},  // lower right, from the bottom's centre to the upper right
        {U'\U0001FB6C', 1.0 / 4, 0, 8, true},   // the left triangle
        {U'\U0001FB68', 3.0 / 4, 0, 8, false},  // all but the left triangle
        {U'\U0001FB72', 1.0 / 8, 3, 5, true},   // a stripe down, the fourth eighth across
        {U'\U0001FB79', 1.0 / 8, 3, 9, true},   // a stripe across, the fifth eighth down
    };
    for (const auto& c : cases) {
        const std::vector<float> m = MosaicCoverage(c.symbol, ArtCellPixelWidth, ArtCellPixelHeight);
        double total = 0;
        for (const float a : m)
            total += a;
        EXPECT_NEAR(total / static_cast<double>(m.size()), c.share, 0.01)
            << std::hex << static_cast<unsigned>(c.symbol);
        EXPECT_EQ(m[static_cast<std::size_t>(c.y * ArtCellPixelWidth + c.x)] > 0.5F, c.covered)
            << std::hex << static_cast<unsigned>(c.symbol);
    }
}

TEST(ArtWriters, TextAnsiAndHtmlCarryTheCells)
{
    ArtPicture art;
    art.Columns = 3;
    art.Rows = 2;
    art.Coloured = true;
    art.Cells = {{U'\u2580', Red, Blue}, {U'\u2580', Red, Blue}, {U' ', White, Black},
                 {U'<', White, Black},   {U'&', White, Black},   {U'\u2588', Red, Black}};
    EXPECT_EQ(ArtText(art), "\u2580\u2580 \n<&\u2588\n");
    EXPECT_EQ(ArtAnsi(art, ArtColors::Full), "\x1b[38;2;255;0;0;48;2;0;0;255m\u2580\u2580\x1b[48;2;0;0;0m \x1b[0m\n"
                                             "\x1b[38;2;255;255;255;48;2;0;0;0m<&\x1b[38;2;255;0;0m\u2588\x1b[0m\n");
    EXPECT_EQ(ArtAnsi(art, ArtColors::TwoFiftySix).substr(0, 22), "\x1b[38;5;196;48;5;21m\u2580");
    EXPECT_EQ(ArtAnsi(art, ArtColors::Sixteen).substr(0, 11), "\x1b[31;44m\u2580");

    const std::string page = ArtHtml(art, "A & B");
    EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_NE(page.find("<title>A &amp; B</title>"), std::string::npos);
    EXPECT_NE(page.find("monospace"), std::string::npos);
    EXPECT_NE(page.find("<span style=\"color:#ff0000;background:#0000ff\">\u2580\u2580</span>"), std::string::npos);
    EXPECT_NE(page.find("&lt;&amp;</span>"), std::string::npos);
    EXPECT_EQ(page.find("<pre>"), page.rfind("<pre>"));
}

TEST(ArtWriters, MonochromeIsPlainTextOnTheArtsGround)
{
    ArtPicture art;
    art.Columns = 2;
    art.Rows = 1;
    art.Cells = {{U'#', Black, White}, {U' ', Black, White}};
    EXPECT_EQ(ArtText(art), "# \n");
    EXPECT_EQ(ArtAnsi(art, ArtColors::None), "# \n");
    EXPECT_NE(ArtHtml(art, "t").find("background: #ffffff"), std::string::npos);
}

// The tool writes art a band of rows at a time as it is made: the bands' text, colour escapes and page rows put
// together are exactly those of the whole art.
TEST(ArtWriters, BandByBandGiveTheWholeArt)
{
    std::vector<Rgb> pixels;
    for (int y = 0; y < 90; ++y) {
        for (int x = 0; x < 700; ++x)
            pixels.push_back(Rgb{static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 11), 90});
    }
    const GridSource picture(700, 90, pixels);
    const ArtSettings settings = settingsFor(ArtSymbols::All, ArtColors::TwoFiftySix, 700);
    const ArtPicture whole = wholeArt(picture, settings);
    std::string text;
    std::string ansi;
    std::string html;
    int bands = 0;
    MakeArt(picture, settings, [&](const ArtPicture& band) {
        if (bands++ == 0)
            html += ArtHtmlStart(band, "t");
        text += ArtText(band);
        ansi += ArtAnsi(band, ArtColors::TwoFiftySix);
        html += ArtHtmlRows(band);
    });
    html += ArtHtmlEnd();
    ASSERT_GT(bands, 1);
    EXPECT_EQ(text, ArtText(whole));
    EXPECT_EQ(ansi, ArtAnsi(whole, ArtColors::TwoFiftySix));
    EXPECT_EQ(html, ArtHtml(whole, "t"));
}

// The cells are matched by several threads side by side (with diffusion, beside the sampling of the next band): the
// art is the same, cell for cell, whatever the number of threads, in every colour depth, kind of dithering and
// ground; one map of symbols serves all of them.
TEST(MakeArt, TheSameCellsWhateverTheThreads)
{
    // A photograph's mix: smooth gradients, hard edges and grain, over several bands of rows.
    std::vector<Rgb> pixels;
    std::uint32_t grain = 12345;
    for (int y = 0; y < 72; ++y) {
        for (int x = 0; x < 128; ++x) {
            grain = grain * 1103515245U + 12345U;
            const int noise = static_cast<int>((grain >> 16) % 41) - 20;
            const bool disc = (x - 80) * (x - 80) + (y - 36) * (y - 36) < 24 * 24;
            const auto level = [noise](int v) { return static_cast<std::uint8_t>(std::clamp(v + noise, 0, 255)); };
            pixels.push_back(disc ? Rgb{level(230), level(200 - y / 2), level(40)}
                                  : Rgb{level(x), level(y + 40), level(255 - x / 2)});
        }
    }
    const GridSource picture(128, 72, pixels);
    const SymbolMap shapes(ArtSymbols::Blocks | ArtSymbols::Sextant, "DejaVu Sans Mono");
    const SymbolMap ascii(ArtSymbols::Ascii, "DejaVu Sans Mono");
    const SymbolMap dots(ArtSymbols::Blocks | ArtSymbols::Braille, "DejaVu Sans Mono");
    for (const ArtColors colors : {ArtColors::None, ArtColors::Sixteen, ArtColors::TwoFiftySix, ArtColors::Full}) {
        for (const ArtDither dither : {ArtDither::None, ArtDither::Ordered, ArtDither::Diffusion}) {
            for (const int look : {0, 1, 2}) {
                // The look: blocks and sextants on black; ASCII inverted; blocks and braille (enough symbols to be
                // narrowed down for each cell) in the foreground only over a ground.
                const SymbolMap& symbols = look == 0 ? shapes : look == 1 ? ascii : dots;
                ArtSettings settings = settingsFor(symbols.symbols(), colors, 32);
                settings.Dither = dither;
                settings.Invert = look == 1;
                settings.ForegroundOnly = look == 2;
                if (look == 2)
                    settings.Background = Rgb{32, 48, 64};
                const auto made = [&](std::int32_t threads) {
                    ArtPicture art;
                    MakeArt(picture, settings, symbols, CollectArt(art), threads);
                    return ArtAnsi(art, colors == ArtColors::None ? ArtColors::Full : colors);
                };
                const std::string one = made(1);
                ASSERT_GT(one.size(), 32U * 9U);
                EXPECT_EQ(made(3), one) << "colours " << static_cast<int>(colors) << ", dither "
                                        << static_cast<int>(dither) << ", look " << look;
            }
        }
    }
}

// Each sample is the average of the picture's area it covers, whether the picture has more rows than the samples
// (added up first, then resampled across) or fewer (resampled across first, each row shared).
TEST(ArtSampler, SamplesAverageTheAreaTheyCover)
{
    const struct {
        std::int32_t width, height, samplesAcross, samplesDown;
    } cases[] = {{3, 1000, 6, 10}, {5, 7, 2, 3}, {2, 2, 8, 8}, {1, 1, 5, 3}, {1000, 3, 10, 6}};
    for (const auto& c : cases) {
        std::vector<Rgb> pixels;
        for (std::int32_t y = 0; y < c.height; ++y) {
            for (std::int32_t x = 0; x < c.width; ++x)
                pixels.push_back(Rgb{static_cast<std::uint8_t>((x * 37 + y * 13) & 0xFF), 0, 0});
        }
        const GridSource picture(c.width, c.height, pixels);
        ArtSampler sampler(picture, c.samplesAcross, c.samplesDown, Black);
        std::vector<float> red(static_cast<std::size_t>(c.samplesAcross));
        std::vector<float> green(red.size());
        std::vector<float> blue(red.size());
        for (std::int32_t sy = 0; sy < c.samplesDown; ++sy) {
            sampler.next(red.data(), green.data(), blue.data());
            for (std::int32_t sx = 0; sx < c.samplesAcross; ++sx) {
                // The sample's area in picture pixels, each pixel weighted by the part of it inside.
                const double left = double(sx) * c.width / c.samplesAcross;
                const double right = double(sx + 1) * c.width / c.samplesAcross;
                const double top = double(sy) * c.height / c.samplesDown;
                const double bottom = double(sy + 1) * c.height / c.samplesDown;
                double sum = 0;
                for (std::int32_t y = 0; y < c.height; ++y) {
                    const double down = std::max(0.0, std::min<double>(bottom, y + 1) - std::max<double>(top, y));
                    for (std::int32_t x = 0; x < c.width && down > 0; ++x) {
                        const double across = std::max(0.0, std::min<double>(right, x + 1) - std::max<double>(left, x));
                        sum +=
                            across * down * ArtSampler::Linear(pixels[static_cast<std::size_t>(y * c.width + x)].red);
                    }
                }
                const double average = sum / ((right - left) * (bottom - top));
                EXPECT_NEAR(red[static_cast<std::size_t>(sx)], average, 1e-4)
                    << c.width << "x" << c.height << " at " << sx << "," << sy;
                EXPECT_EQ(green[static_cast<std::size_t>(sx)], 0.0F);
            }
        }
    }
}
