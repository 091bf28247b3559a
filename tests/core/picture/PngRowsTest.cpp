/*
 * Checks the PNG row reader through the picture opener. A table of pictures of different colour
 * types and bit depths must come out as 8-bit 0xAARRGGBB rows from the top. Every row filter must
 * be undone by both decodings, and the decoder actually used must follow the kind of PNG and the
 * decoding asked for. Further tests cover one-pixel strips, rows read out of order or again, files
 * chosen by content rather than name, and errors that name the file for missing, oversized or
 * cut-off data.
 */
#include "picture/PngRows.h"

#include "core/Error.h"
#include "picture/ImageFile.h"
#include "picture/PictureOpener.h"
#include "RowReading.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <tuple>
#include <vector>

using namespace marquetrix;
using testsupport::DataFile;
using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

namespace {

// Joins the rows in order, Width() words each, so a 3x2 source gives six words with row 0 first;
// whole pictures are compared this way.
std::vector<std::uint32_t> rowsOf(const PixelSource& source)
{
    std::vector<std::uint32_t> pixels;
    for (std::int32_t y = 0; y < source.Height(); ++y) {
        const std::uint32_t* row = source.Row(y);
        pixels.insert(pixels.end(), row, row + source.Width());
    }
    return pixels;
}

// The opener takes a QString path, while DataFile and TempDir give std::string.
QString q(const std::string& path)
{
    return QString::fromStdString(path);
}

} // namespace

// One row of the table gives the picture's expected width, whether the reader must report alpha,
// and every pixel from the top.
struct PictureCase {
    const char* name;
    const char* file;
    std::int32_t width;
    bool alpha;
    std::vector<std::uint32_t> pixels; // 0xAARRGGBB, the alpha byte 0xFF where the picture has none
};

class PictureKinds : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PictureKinds, ReadAsEightBitChannelsFromTheTop)
{
    const PictureCase& c = GetParam();
    // Opened with ImageReaders() rather than the empty PictureReaders{} that the later tests pass.
    const std::unique_ptr<PixelSource> source = OpenPicturePixels(q(DataFile(c.file)), 0, ImageReaders()).Pixels;
    ASSERT_EQ(source->Width(), c.width);
    EXPECT_EQ(source->HasAlpha(), c.alpha);
    std::vector<std::uint32_t> got = rowsOf(*source);
    // Without alpha the top byte the reader leaves is not compared; setting it to 0xFF matches the
    // table's convention.
    if (!c.alpha) {
        for (std::uint32_t& p : got)
            p |= 0xFF000000u;
    }
    EXPECT_EQ(got, c.pixels);
}

// Each case is named by its name field. The GIF case expects 8 equal pixels at width 4, that is
// two rows.
INSTANTIATE_TEST_SUITE_P(
    Table, PictureKinds,
    ::testing::Values(
        PictureCase{"PaletteWithTransparentIndex",
                    "good/html/png/palette_transparent_index.png",
                    3,
                    true,
                    {0xFFFF0000, 0x8000FF00, 0x000000FF, 0x000000FF, 0x000000FF, 0xFFFF0000}},
        PictureCase{
            "TwoBitGrey", "good/html/png/grey2.png", 4, false, {0xFF000000, 0xFF555555, 0xFFAAAAAA, 0xFFFFFFFF}},
        PictureCase{"SixteenBit", "good/html/png/sixteen_bit.png", 2, false, {0xFF127FFF, 0xFF00FE01}},
        PictureCase{"InterlacedSixteenBitWithAlpha",
                    "good/html/png/interlaced_sixteen_bit_alpha.png",
                    5,
                    true,
                    {0xFF000012, 0xEF330012, 0xDF660012, 0xCF990012, 0xBFCC0012, 0xFF007F12, 0xEF337F12, 0xDF667F12,
                     0xCF997F12, 0xBFCC7F12, 0xFF00FF12, 0xEF33FF12, 0xDF66FF12, 0xCF99FF12, 0xBFCCFF12}},
        PictureCase{
            "AlphaKeepsItsHiddenColourForTheBlend", "good/html/png/rgba.png", 2, true, {0xFFFF0000, 0x0000FC00}},
        PictureCase{"AnimationGivesItsFirstFrame", "good/html/animated.gif", 4, false,
                    std::vector<std::uint32_t>(8, 0xFFFF0000)}),
    [](const auto& test) { return std::string(test.param.name); });

// The parameter is a file stem under good/html/png and the decoding to ask for; each of the three
// pictures runs with both decodings.
class FilteredRows : public ::testing::TestWithParam<std::tuple<const char*, PngDecoding>> {};

// Every row filter undone: the pixels match the colours written beside the picture (AARRGGBB or RRGGBB words).
TEST_P(FilteredRows, MatchTheColoursWrittenBesideThem)
{
    const std::string name = std::get<0>(GetParam());
    const std::unique_ptr<PngRows> rows =
        OpenRows<PngRows>(DataFile("good/html/png/" + name + ".png"), 0, std::get<1>(GetParam()));
    ASSERT_NE(rows, nullptr);
    std::istringstream text(testsupport::ReadBytes(DataFile("good/html/png/" + name + ".txt")));
    std::vector<std::uint32_t> expected;
    // Each hex word becomes a pixel. A 6-digit RRGGBB word gets alpha 0xFF, so 12ab34 gives
    // 0xFF12AB34, while an 8-digit word is taken as it is.
    for (std::string word; text >> word;)
        expected.push_back(static_cast<std::uint32_t>(std::stoul(word, nullptr, 16)) |
                           (word.size() == 6 ? 0xFF000000u : 0));
    std::vector<std::uint32_t> got = rowsOf(*rows);
    if (!rows->HasAlpha()) {
        for (std::uint32_t& p : got)
            p |= 0xFF000000u;
    }
    EXPECT_EQ(got, expected);
    // Reading a row again, after later ones, gives it unchanged.
    EXPECT_EQ(rows->Row(3)[6],
              expected[static_cast<std::size_t>(3 * rows->Width() + 6)] | (rows->HasAlpha() ? 0 : 0xFF000000u));
}

// Both decoders: inflated in one go, and libpng row by row; an interlaced picture by one reading in each pass.
INSTANTIATE_TEST_SUITE_P(Kind, FilteredRows,
                         ::testing::Combine(::testing::Values("filters_rgb", "filters_rgba", "interlaced"),
                                            ::testing::Values(PngDecoding::Fastest, PngDecoding::Rows)));

// The decoder a file must report when opened with the given decoding.
struct DecoderCase {
    const char* name;
    const char* file;
    PngDecoding decoding;
    PngDecoder decoder;
};

class DecoderChoice : public ::testing::TestWithParam<DecoderCase> {};

// libdeflate is part of the build: 8-bit true-colour PNGs are inflated by it whenever the fastest decoding is asked
// for, on every machine; everything else is libpng's.
TEST_P(DecoderChoice, SaysWhichDecoderRuns)
{
    const DecoderCase& c = GetParam();
    const std::unique_ptr<PngRows> rows = OpenRows<PngRows>(DataFile(c.file), 0, c.decoding);
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->Decoder(), c.decoder);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DecoderChoice,
    ::testing::Values(
        DecoderCase{"TrueColourFastest", "good/html/png/filters_rgb.png", PngDecoding::Fastest, PngDecoder::Libdeflate},
        DecoderCase{"TrueColourAlphaFastest", "good/html/png/filters_rgba.png", PngDecoding::Fastest,
                    PngDecoder::Libdeflate},
        DecoderCase{"TrueColourByRows", "good/html/png/filters_rgb.png", PngDecoding::Rows, PngDecoder::Libpng},
        DecoderCase{"PaletteFastest", "good/html/png/palette_transparent_index.png", PngDecoding::Fastest,
                    PngDecoder::Libpng},
        DecoderCase{"GreyFastest", "good/html/png/grey2.png", PngDecoding::Fastest, PngDecoder::Libpng},
        DecoderCase{"InterlacedFastest", "good/html/png/interlaced.png", PngDecoding::Fastest, PngDecoder::Libpng},
        // Inflated whole it would take more than a picture may: libpng's rows instead.
        DecoderCase{"TooLargeToInflateAtOnce", "bad/html/png_rgba_6000x6000_data_cut.png", PngDecoding::Fastest,
                    PngDecoder::Libpng}),
    [](const auto& test) { return std::string(test.param.name); });

// Extreme shapes: 100000 pixels in one row, and 100000 rows of one pixel each. Only the colour
// bits are compared, masked with 0xFFFFFF, so alpha plays no part.
TEST(PngRows, StripsOfOnePixelAcrossOrDown)
{
    const std::unique_ptr<PngRows> wide = OpenRows<PngRows>(DataFile("good/html/png/strip_100000x1.png"));
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->Width(), 100000);
    EXPECT_EQ(wide->Height(), 1);
    EXPECT_EQ(wide->Row(0)[300] & 0xFFFFFF, 0x2C2C2Cu);
    const std::unique_ptr<PngRows> tall = OpenRows<PngRows>(DataFile("good/html/png/strip_1x100000.png"));
    ASSERT_NE(tall, nullptr);
    // The last row is read first, so row 300, read next, lies behind the reader.
    EXPECT_EQ(tall->Height(), 100000);
    EXPECT_EQ(tall->Row(99999)[0] & 0xFFFFFF, 0x9F9F9Fu);
    // An earlier row starts the decoding again from the top.
    EXPECT_EQ(tall->Row(300)[0] & 0xFFFFFF, 0x2C2C2Cu);
}

// A file is a PNG by its first bytes, not by its name; a missing one is no picture for any reader.
TEST(PngRows, OtherFilesAreLeftToOtherReaders)
{
    TempDir dir;
    const std::string named = dir.file("bitmap.png");
    // A bitmap's bytes stored under a .png name: the opener must pick by content, so the result is
    // not a PngRows.
    WriteBytes(named, ReadBytes(DataFile("good/html/example.bmp")));
    const PicturePixels bitmap = OpenPicturePixels(q(named), 0, PictureReaders{});
    EXPECT_EQ(dynamic_cast<const PngRows*>(bitmap.Pixels.get()), nullptr);
    // A missing file already fails in the opener, as a FormatError.
    EXPECT_THROW(OpenPicturePixels(q(DataFile("bad/html/no_such_file.png")), 0, PictureReaders{}), FormatError);
}

// Every row of an interlaced picture gathers its pixels from the passes, also read again after later rows.
TEST(PngRows, InterlacedRowsInAnyOrder)
{
    const std::unique_ptr<PngRows> rows = OpenRows<PngRows>(DataFile("good/html/png/interlaced.png"));
    ASSERT_NE(rows, nullptr);
    const std::vector<std::uint32_t> all = rowsOf(*rows);
    // The order mixes backward jumps, a repeat (4, 4) and row 0 after later rows. Each row must
    // equal its slice of the full read.
    for (const std::int32_t y : {8, 3, 0, 7, 4, 4, 1}) {
        const std::uint32_t* row = rows->Row(y);
        EXPECT_EQ(std::vector<std::uint32_t>(row, row + rows->Width()),
                  std::vector<std::uint32_t>(all.begin() + y * rows->Width(), all.begin() + (y + 1) * rows->Width()))
            << y;
    }
}

// Opening must fail at once, with a message that names both the file and the header's size as
// 65000*65000.
TEST(PngRows, HugeHeaderInAShortFileIsRefusedByName)
{
    const QString path = q(DataFile("bad/html/huge_dimensions_short_file.png"));
    try {
        OpenPicturePixels(path, 0, PictureReaders{});
        FAIL() << "no error";
    } catch (const FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("huge_dimensions_short_file.png"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("65000*65000"), std::string::npos) << e.what();
    }
}

class CutOffRows : public ::testing::TestWithParam<PngDecoding> {};

TEST_P(CutOffRows, GiveAnErrorNamingTheFile)
{
    // Opening succeeds. The error must come from one of the Row() calls and must name the file;
    // running through every row without one fails the test.
    const std::unique_ptr<PngRows> rows = OpenRows<PngRows>(DataFile("bad/html/truncated_png_rows.png"), 0, GetParam());
    ASSERT_NE(rows, nullptr);
    try {
        for (std::int32_t y = 0; y < rows->Height(); ++y)
            rows->Row(y);
        FAIL() << "no error";
    } catch (const FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("truncated_png_rows.png"), std::string::npos) << e.what();
    }
}

// The cut-off file is tried with both decodings.
INSTANTIATE_TEST_SUITE_P(OneGo, CutOffRows, ::testing::Values(PngDecoding::Fastest, PngDecoding::Rows));
