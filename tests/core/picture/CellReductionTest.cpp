/*
 * Checks how a picture is cut down to a grid of cells and what page those cells become. CellsFor
 * picks the grid from the source size and a wanted column count. ReducedSource wraps a PixelSource
 * and averages the area each cell covers, after blending any alpha with the background. Render
 * turns the reduced cells into page lines. The tables give each case with cells worked out by
 * hand, and the single tests pin the count and order of source row reads and the pass-through when
 * no reduction is needed.
 */
#include "picture/CellReduction.h"

#include "core/html/HtmlTestPages.h"
#include "html/RandomSource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace marquetrix;

namespace {

// Packs a fully opaque pixel as AARRGGBB, so opaque(90, 30, 150) is 0xFF5A1E96.
std::uint32_t opaque(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return 0xFF000000u | std::uint32_t{r} << 16 | std::uint32_t{g} << 8 | b;
}

// Same packing with the alpha byte given, so a case can hide a colour behind alpha 0 or blend at
// 128 or 51.
std::uint32_t withAlpha(std::uint8_t a, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return std::uint32_t{a} << 24 | std::uint32_t{r} << 16 | std::uint32_t{g} << 8 | b;
}

// Every cell of a source as colours, row by row.
std::vector<Rgb> cellsOf(const PixelSource& source)
{
    // Reads through PixelAt, so every expected vector lists cells row by row, left to right.
    std::vector<Rgb> cells;
    for (std::int32_t y = 0; y < source.Height(); ++y) {
        for (std::int32_t x = 0; x < source.Width(); ++x)
            cells.push_back(source.PixelAt(x, y));
    }
    return cells;
}

} // namespace

struct CellsForCase {
    const char* name;
    std::int32_t w, h, columns;
    CellSize cells;
};

class CellsForCases : public ::testing::TestWithParam<CellsForCase> {};

TEST_P(CellsForCases, KeepsTheShapeAndNeverEnlarges)
{
    const CellsForCase& c = GetParam();
    // Rows follow the source's shape and round to nearest: 4000 by 3000 into 200 columns gives
    // 3000 * 200 / 4000 = 150 rows, 3000 by 4000 gives 266.7, so 267, and 4 by 2 into 3 gives 1.5,
    // so 2. A source no wider than the columns, or a column count of 0, keeps its size, and a long
    // strip keeps one row where the count would round to 0.
    EXPECT_EQ(CellsFor(c.w, c.h, c.columns), c.cells);
}

INSTANTIATE_TEST_SUITE_P(Table, CellsForCases,
                         ::testing::Values(CellsForCase{"Photo", 4000, 3000, 200, {200, 150}},
                                           CellsForCase{"Portrait", 3000, 4000, 200, {200, 267}},
                                           CellsForCase{"NarrowerIsNotEnlarged", 100, 50, 200, {100, 50}},
                                           CellsForCase{"SameWidthUnchanged", 200, 77, 200, {200, 77}},
                                           CellsForCase{"NoWidthKeepsSize", 4000, 3000, 0, {4000, 3000}},
                                           CellsForCase{"HalfRowRoundsUp", 4, 2, 3, {3, 2}},
                                           CellsForCase{"RowsRoundDown", 3, 2, 2, {2, 1}},
                                           CellsForCase{"LongStripGetsOneRow", 100000, 1, 200, {200, 1}},
                                           CellsForCase{"TallStripStaysWhole", 1, 100000, 200, {1, 100000}},
                                           CellsForCase{"WidestPage", 8000, 10, 4000, {4000, 5}},
                                           CellsForCase{"EmptyPicture", 0, 0, 200, {0, 0}}),
                         [](const auto& test) { return std::string(test.param.name); });

// One reduction case: a row-major pixel list cut into rows of width pixels, whether its alpha
// bytes count, the background that transparency shows, the grid to reduce to and the cells
// expected in row order.
struct ReductionCase {
    const char* name;
    std::int32_t width;
    std::vector<std::uint32_t> pixels;
    bool alpha;
    Rgb background;
    CellSize cells;
    std::vector<Rgb> expected;
};

class ReductionCases : public ::testing::TestWithParam<ReductionCase> {};

TEST_P(ReductionCases, CellsAverageTheAreaTheyCover)
{
    const ReductionCase& c = GetParam();
    const ArgbSource source(c.width, c.pixels, c.alpha);
    const ReducedSource reduced(source, c.cells, c.background);
    // Asserted first, since a wrong grid would leave the cell list below unable to line up with
    // the expected one.
    ASSERT_EQ(reduced.Width(), c.cells.Columns);
    ASSERT_EQ(reduced.Height(), c.cells.Rows);
    // Each cell averages by area: three pixels into two cells gives cells 1.5 pixels wide, so the
    // left red is (0 + 0.5 * 90) / 1.5 = 30 and the right (0.5 * 90 + 240) / 1.5 = 190. With alpha
    // on, each pixel is blended over the background first, so alpha 0 (0, 252, 0) beside opaque
    // (200, 100, 50) over black gives (100, 50, 25). Halves round up: 255 / 2 gives 128.
    EXPECT_EQ(cellsOf(reduced), c.expected);
}

// Expected cells worked out by hand: a cell of 1.5 pixels takes one pixel whole and half of the next.
INSTANTIATE_TEST_SUITE_P(
    Table, ReductionCases,
    ::testing::Values(
        ReductionCase{"HalfPixelAtTheRightEdge",
                      3,
                      {opaque(0, 0, 0), opaque(90, 30, 150), opaque(240, 240, 240)},
                      false,
                      {},
                      {2, 1},
                      {{30, 10, 50}, {190, 170, 210}}},
        ReductionCase{"HalfRowAtTheBottomEdge",
                      3,
                      {opaque(0, 0, 0), opaque(0, 0, 0), opaque(0, 0, 0), opaque(60, 120, 180), opaque(60, 120, 180),
                       opaque(60, 120, 180), opaque(255, 255, 255), opaque(255, 255, 255), opaque(255, 255, 255)},
                      false,
                      {},
                      {2, 2},
                      {{20, 40, 60}, {20, 40, 60}, {190, 210, 230}, {190, 210, 230}}},
        ReductionCase{"TwoAndAHalfPixelsPerCell",
                      5,
                      {opaque(10, 0, 0), opaque(20, 0, 0), opaque(30, 0, 0), opaque(40, 0, 0), opaque(50, 0, 0)},
                      false,
                      {},
                      {2, 1},
                      {{18, 0, 0}, {42, 0, 0}}},
        ReductionCase{"HalvesRoundUp", 2, {opaque(0, 0, 0), opaque(1, 3, 255)}, false, {}, {1, 1}, {{1, 2, 128}}},
        ReductionCase{"QuarterCornerOfTwoByTwoCells",
                      3,
                      {opaque(200, 0, 0), opaque(0, 0, 0), opaque(0, 0, 0), opaque(0, 0, 0), opaque(0, 0, 0),
                       opaque(0, 0, 0), opaque(0, 0, 0), opaque(0, 0, 0), opaque(0, 0, 0)},
                      false,
                      {},
                      {2, 2},
                      // The red pixel fills 1 of the 2.25 pixels of the top left cell: 200 / 2.25 = 88.9.
                      {{89, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        ReductionCase{"AlphaBytesIgnoredWithoutAlpha",
                      2,
                      {withAlpha(0, 100, 100, 100), withAlpha(0, 200, 200, 200)},
                      false,
                      {255, 0, 0},
                      {1, 1},
                      {{150, 150, 150}}},
        ReductionCase{"TransparentHalfShowsTheBackground",
                      2,
                      {withAlpha(0, 0, 252, 0), opaque(200, 100, 50)},
                      true,
                      {0, 0, 0},
                      {1, 1},
                      {{100, 50, 25}}},
        ReductionCase{"TransparentPixelsTakeTheBackground",
                      3,
                      {withAlpha(0, 0, 252, 0), withAlpha(0, 1, 2, 3), withAlpha(0, 255, 255, 255)},
                      true,
                      {10, 20, 30},
                      {3, 1},
                      {{10, 20, 30}, {10, 20, 30}, {10, 20, 30}}},
        ReductionCase{"HalfOpaqueBlendsWithoutReduction",
                      2,
                      {withAlpha(128, 255, 0, 0), withAlpha(255, 1, 2, 3)},
                      true,
                      {0, 0, 255},
                      {2, 1},
                      {{128, 0, 127}, {1, 2, 3}}},
        ReductionCase{"HalfOpaqueBlendsBeforeAveraging",
                      2,
                      {withAlpha(51, 255, 255, 255), withAlpha(0, 255, 255, 255)},
                      true,
                      {100, 0, 200},
                      {1, 1},
                      // Left 0.2 white over the background, right the background: (131, 51, 211) and (100, 0, 200).
                      {{116, 26, 206}}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(ReducedSource, UniformPictureStaysItsColour)
{
    const std::vector<std::uint32_t> pixels(421 * 317, opaque(17, 34, 251));
    const ArgbSource source(421, pixels, false);
    // 317 * 20 / 421 is about 15.06, so 15 rows; averaging one colour over cells of about 21
    // pixels must give back that colour exactly, with no rounding drift.
    const CellSize cells = CellsFor(421, 317, 20);
    const ReducedSource reduced(source, cells, {});
    EXPECT_EQ(cells, (CellSize{20, 15}));
    EXPECT_EQ(cellsOf(reduced), std::vector<Rgb>(20 * 15, Rgb{17, 34, 251}));
}

TEST(ReducedSource, ReadsEachSourceRowOnceFromTheTopDown)
{
    // 7 rows into 3: rows 2 and 4 lie across the borders of cell rows and are still read only once.
    const ArgbSource source(7, std::vector<std::uint32_t>(49, opaque(1, 2, 3)), false);
    const ReducedSource reduced(source, {3, 3}, {});
    // Rows are asked for in order from the top; rowsRead is the source's own count of the rows
    // taken from it.
    for (std::int32_t y = 0; y < 3; ++y)
        reduced.Row(y);
    // Seven reads for seven rows means a row shared by two cell rows is kept, not read a second
    // time.
    EXPECT_EQ(source.rowsRead, 7);
}

TEST(ReducedSource, OpaqueSourceOfTheCellsSizeIsHandedOnUntouched)
{
    const ArgbSource source(2, {withAlpha(0, 9, 8, 7), withAlpha(3, 6, 5, 4)}, false);
    // A white background and alpha bytes of 0 and 3 would both change these pixels if any blending
    // ran.
    const ReducedSource same(source, {2, 1}, {255, 255, 255});
    // Row gives a pointer, so this checks that the reduced source hands back the source's own row
    // rather than a changed one.
    EXPECT_EQ(same.Row(0), source.Row(0));
}

TEST(RenderHtmlPage, TransparentPixelsShowTheChosenBackground)
{
    // A hidden green behind alpha 0 must not reach the page.
    const ArgbSource source(2, {withAlpha(0, 0, 252, 0), opaque(255, 0, 0)}, true);
    HtmlPageSettings settings = DefaultSettings();
    settings.BackColor = {255, 255, 255};
    // The background goes to the reduction, which is where the transparent pixel takes it.
    const ReducedSource cells(source, {2, 1}, settings.BackColor);
    const RenderedPage page = Render(cells, settings);
    // White comes out as #FCFCFC and red as #FC0000: each channel is coded with its two low bits
    // cleared, so 255 becomes 252.
    EXPECT_EQ(page.lines.at(7), "<font color=#FCFCFC>AB</font><font color=#FC0000>RI");
}

TEST(RenderHtmlPage, PageOfReducedCells)
{
    // 4 x 2 pixels into 2 x 1 cells: the left pair averages to (100, 50, 0), coded with its green cut to 48.
    const ArgbSource source(4,
                            {opaque(200, 100, 0), opaque(0, 0, 0), opaque(255, 255, 255), opaque(255, 255, 255),
                             opaque(0, 0, 0), opaque(200, 100, 0), opaque(255, 255, 255), opaque(255, 255, 255)},
                            false);
    // CellsFor(4, 2, 2) gives 2 by 1 cells, each averaging a 2 by 2 block; the right block is all
    // white and codes as #FCFCFC.
    const ReducedSource cells(source, CellsFor(4, 2, 2), {});
    const RenderedPage page = Render(cells, DefaultSettings());
    ASSERT_EQ(page.lines.size(), 12u);
    EXPECT_EQ(page.lines[7], "<font color=#643000>AB</font><font color=#FCFCFC>RI");
    // A single row of cells gives a single progress value, 100.
    EXPECT_EQ(page.progress, std::vector<int>{100});
}
