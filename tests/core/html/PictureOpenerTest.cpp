#include "html/PictureOpener.h"

#include "core/Error.h"
#include "html/CellReduction.h"
#include "html/ImageFile.h"
#include "support/TestSupport.h"

#include <QImage>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace marquetrix;
using testsupport::DataFile;
using testsupport::TempDir;

namespace {

QString q(const std::string& s)
{
    return QString::fromStdString(s);
}

// The in-process decoder, with a note of every picture handed to it.
struct RecordingDecoder {
    std::vector<std::pair<std::string, std::int32_t>> calls;
    PictureReaders readers()
    {
        return {[this](const std::string& path, std::int32_t columns) {
                    calls.emplace_back(path, columns);
                    return DecodeWithImageReader(path, columns);
                },
                PngDecoding::Fastest};
    }
};

std::string jpegOf(const TempDir& dir, int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(qRgb(200, 40, 40));
    const std::string path = dir.file("p.jpg");
    EXPECT_TRUE(image.save(q(path), "JPEG", 90));
    return path;
}

} // namespace

struct OpenerCase {
    const char* name;
    std::string file;
    std::int32_t columns;
    bool decodedWhole;
};

class OpenerOrder : public ::testing::TestWithParam<OpenerCase> {};

// Row readers first; the whole decoder only for what none of them takes, with the picture's path and the width.
TEST_P(OpenerOrder, WholeDecoderOnlyForWhatNoRowReaderTakes)
{
    const OpenerCase& c = GetParam();
    RecordingDecoder decoder;
    const OpenedPicture picture = OpenPicture(q(DataFile(c.file)), c.columns, Rgb{}, decoder.readers());
    ASSERT_NE(picture.Cells, nullptr);
    if (c.decodedWhole) {
        ASSERT_EQ(decoder.calls.size(), 1u);
        EXPECT_EQ(decoder.calls[0].first, DataFile(c.file));
        EXPECT_EQ(decoder.calls[0].second, c.columns);
    } else {
        EXPECT_TRUE(decoder.calls.empty());
    }
    // The cells are counted from the picture's own size.
    const CellSize cells = CellsFor(picture.Width, picture.Height, c.columns);
    EXPECT_EQ(picture.Cells->Width(), cells.Columns);
    EXPECT_EQ(picture.Cells->Height(), cells.Rows);
}

INSTANTIATE_TEST_SUITE_P(Table, OpenerOrder,
                         ::testing::Values(OpenerCase{"PlainBitmap", "good/html/bmp/rgb24.bmp", 2, false},
                                           OpenerCase{"PaletteBitmap", "good/html/bmp/pal4.bmp", 2, true},
                                           OpenerCase{"Png", "good/html/png/rgba.png", 0, false},
                                           OpenerCase{"SixteenBitPng", "good/html/png/sixteen_bit.png", 1, true},
                                           OpenerCase{"Gif", "good/html/animated.gif", 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A JPEG for a width is read by rows at a reduced scale; at its own size it goes to the whole decoder.
TEST(PictureOpener, JpegByRowsOnlyForAWidth)
{
    TempDir dir;
    const std::string path = jpegOf(dir, 64, 32);
    RecordingDecoder decoder;
    const OpenedPicture reduced = OpenPicture(q(path), 8, Rgb{}, decoder.readers());
    EXPECT_TRUE(decoder.calls.empty());
    EXPECT_EQ(reduced.Width, 64);
    EXPECT_EQ(reduced.Cells->Width(), 8);
    EXPECT_EQ(reduced.Cells->Height(), 4);
    const OpenedPicture whole = OpenPicture(q(path), 0, Rgb{}, decoder.readers());
    EXPECT_EQ(decoder.calls.size(), 1u);
    EXPECT_EQ(whole.Cells->Width(), 64);
}

// Without a whole decoder a picture no row reader takes is an error that names the file.
TEST(PictureOpener, NoWholeDecoderNamesTheFile)
{
    const std::string path = DataFile("good/html/animated.gif");
    try {
        OpenPicture(q(path), 0, Rgb{}, PictureReaders{});
        FAIL() << "no error";
    } catch (const FormatError& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
}

// The one call for anything that turns a picture into cells: reduced, blended over the background.
TEST(OpenCellSource, ReducesAndBlendsOverTheBackground)
{
    const std::unique_ptr<PixelSource> cells =
        OpenCellSource(q(DataFile("good/html/png/rgba.png")), 1, Rgb{255, 255, 255});
    ASSERT_EQ(cells->Width(), 1);
    // An opaque red pixel beside a fully transparent one: half red, half the white background.
    const Rgb cell = cells->PixelAt(0, 0);
    EXPECT_NEAR(cell.red, 255, 1);
    EXPECT_NEAR(cell.green, 128, 1);
    EXPECT_NEAR(cell.blue, 128, 1);
}
