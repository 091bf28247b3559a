#include "art/TextArt.h"

#include "art/ArtSampler.h"
#include "core/Error.h"
#include "core/html/HtmlTestSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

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
                         [](const auto& info) { return info.param.name; });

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
                         [](const auto& info) { return info.param.name; });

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
    [](const auto& info) { return info.param.name; });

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
