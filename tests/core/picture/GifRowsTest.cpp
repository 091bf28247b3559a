#include "picture/GifRows.h"

#include "core/Error.h"
#include "picture/ImageFile.h"
#include "picture/PictureOpener.h"
#include "RowReading.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace marquetrix;
using testsupport::DataFile;
using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

namespace {

// Every pixel as AARRGGBB, a transparent one as 0 whatever colour it hides.
std::vector<std::uint32_t> pixelsOf(const PixelSource& source)
{
    std::vector<std::uint32_t> pixels;
    for (std::int32_t y = 0; y < source.Height(); ++y) {
        const std::uint32_t* row = source.Row(y);
        for (std::int32_t x = 0; x < source.Width(); ++x) {
            const std::uint32_t p = source.HasAlpha() ? row[x] : row[x] | 0xFF000000u;
            pixels.push_back((p >> 24) == 0 ? 0 : p);
        }
    }
    return pixels;
}

std::vector<std::uint32_t> pixelsBeside(const std::string& text)
{
    std::istringstream in(ReadBytes(DataFile(text)));
    std::vector<std::uint32_t> pixels;
    for (std::string word; in >> word;)
        pixels.push_back(static_cast<std::uint32_t>(std::stoul(word, nullptr, 16)));
    return pixels;
}

RowReading readGif(const std::string& path)
{
    return ReadRows(path, [](const PixelSource& rows) { return pixelsOf(rows); });
}

} // namespace

struct GifCase {
    const char* name;
    bool alpha;
};

class GoodGifs : public ::testing::TestWithParam<GifCase> {};

// Plain, interlaced (four passes), with a transparent index, a small frame on a larger screen, long runs of one
// colour: the pixels written beside each, and the pixels the image reader makes of it where it can show them.
TEST_P(GoodGifs, GiveThePixelsWrittenBesideThem)
{
    const std::string path = DataFile(std::string("good/html/gif/") + GetParam().name + ".gif");
    // The opener takes GIFs by rows: it has no whole decoder to ask.
    const std::unique_ptr<GifRows> rows = OpenRows<GifRows>(path);
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->HasAlpha(), GetParam().alpha);
    const std::vector<std::uint32_t> expected = pixelsBeside(std::string("good/html/gif/") + GetParam().name + ".txt");
    EXPECT_EQ(pixelsOf(*rows), expected);
    // Rows asked for again, from the bottom up, are the same.
    for (std::int32_t y = rows->Height() - 1; y >= 0; --y) {
        const std::uint32_t* row = rows->Row(y);
        for (std::int32_t x = 0; x < rows->Width(); ++x) {
            const std::uint32_t p = row[x] | (rows->HasAlpha() ? 0 : 0xFF000000u);
            EXPECT_EQ((p >> 24) == 0 ? 0 : p, expected[static_cast<std::size_t>(y * rows->Width() + x)]);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Fixture, GoodGifs,
                         ::testing::Values(GifCase{"plain", false}, GifCase{"interlaced", false},
                                           GifCase{"transparent", true}, GifCase{"frame_inside_screen", true},
                                           GifCase{"long_runs", false}),
                         [](const auto& test) { return std::string(test.param.name); });

// The image reader's pixels for the GIFs it reads whole, an animation's first frame among them.
TEST(GifRows, MatchTheImageReader)
{
    for (const std::string name : {"good/html/gif/plain.gif", "good/html/gif/interlaced.gif",
                                   "good/html/gif/transparent.gif", "good/html/animated.gif"}) {
        const std::string path = DataFile(name);
        const RowReading reading = readGif(path);
        ASSERT_TRUE(reading.error.empty()) << reading.error;
        EXPECT_EQ(reading.pixels, pixelsOf(*DecodeWithImageReader(*OpenPictureFile(path), 0).Pixels)) << name;
    }
}

struct BadGif {
    const char* file;
    const char* message;
};

class BadGifs : public ::testing::TestWithParam<BadGif> {};

// What is wrong is said, naming the file, where the image reader says "Unable to read image data" or draws what it
// has.
TEST_P(BadGifs, SayWhatIsWrong)
{
    const std::string path = DataFile(std::string("bad/html/") + GetParam().file);
    const RowReading reading = readGif(path);
    EXPECT_NE(reading.error.find(GetParam().message), std::string::npos) << reading.error;
}

INSTANTIATE_TEST_SUITE_P(
    Fixture, BadGifs,
    ::testing::Values(BadGif{"gif_without_picture.gif", "the GIF holds no picture"},
                      BadGif{"gif_code_beyond_table.gif", "a code beyond the table of strings"},
                      BadGif{"gif_code_size_twelve.gif", "its code size 12 is not one of 1 to 8"},
                      BadGif{"gif_ends_inside_picture.gif", "the file ends inside the picture's data"},
                      BadGif{"gif_data_ends_before_last_row.gif", "the picture's data ends before its last row"},
                      BadGif{"gif_zero_size_screen.gif", "the GIF's first picture has no pixels"},
                      BadGif{"gif_claims_16000x16000.gif", "claims 16000*16000 pixels, more than its 34 bytes"}),
    [](const auto& test) {
        const std::string name = test.param.file;
        return name.substr(0, name.find('.'));
    });

class CutGifs : public ::testing::TestWithParam<const char*> {};

// Every cut of the file: an error naming the file, or (a cut after the last pixel's code) the whole picture. A cut
// before the picture's data ends is always an error, never half a picture.
TEST_P(CutGifs, AreAnErrorOrTheWholePicture)
{
    const std::string source = DataFile(std::string("good/html/gif/") + GetParam() + ".gif");
    const std::string bytes = ReadBytes(source);
    const std::vector<std::uint32_t> whole = readGif(source).pixels;
    ASSERT_FALSE(whole.empty());
    const TempDir dir;
    const std::string cut = dir.file("cut.gif");
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        WriteBytes(cut, bytes.substr(0, size));
        const RowReading reading = readGif(cut);
        if (reading.error.empty()) {
            EXPECT_EQ(reading.pixels, whole) << "a cut after " << size << " bytes gave another picture";
        }
        // The last four bytes may hold no more than the end code (two bytes at most), the empty block and the
        // trailer.
        if (size + 4 < bytes.size()) {
            EXPECT_FALSE(reading.error.empty()) << "a cut after " << size << " bytes gave a picture";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Fixture, CutGifs, ::testing::Values("plain", "interlaced", "transparent", "long_runs"));
