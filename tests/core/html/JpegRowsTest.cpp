/*
 * Tests the JPEG row reader. It opens a JPEG only when a column count is given, and it decodes at
 * the smallest of 1/8, 1/4, 1/2 or whole scale that still leaves each column a decoded pixel. It
 * reports both the full size and the decoded size. Cells built from its rows keep the colours of
 * the picture's two halves.
 */
#include "html/JpegRows.h"

#include "core/Error.h"
#include "html/CellReduction.h"
#include "html/ImageFile.h"
#include "support/TestSupport.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace marquetrix;

namespace {

// A JPEG of one colour in each half: left (200, 40, 40), right (40, 40, 200).
std::string halvesJpeg(const testsupport::TempDir& dir, int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(qRgb(200, 40, 40));
    for (int y = 0; y < h; ++y) {
        for (int x = w / 2; x < w; ++x)
            image.setPixel(x, y, qRgb(40, 40, 200));
    }
    const std::string path = dir.file("halves.jpg");
    // Quality 100 keeps each half close to its colour; near still allows a difference of 3 either
    // way per channel.
    EXPECT_TRUE(image.save(QString::fromStdString(path), "JPEG", 100));
    return path;
}

bool near(std::uint32_t pixel, int r, int g, int b)
{
    // The pixel holds red in bits 16–23, green in bits 8–15 and blue in bits 0–7.
    return std::abs(int((pixel >> 16) & 0xFF) - r) <= 3 && std::abs(int((pixel >> 8) & 0xFF) - g) <= 3 &&
           std::abs(int(pixel & 0xFF) - b) <= 3;
}

} // namespace

struct ScaleCase {
    std::int32_t columns;
    std::int32_t decodedWidth;
};

class JpegScales : public ::testing::TestWithParam<ScaleCase> {};

// The smallest of 1/8, 1/4, 1/2 and the whole size that still leaves every cell a decoded pixel.
TEST_P(JpegScales, DecodeAtTheSmallestScaleTheCellsAllow)
{
    const testsupport::TempDir dir;
    const std::string path = halvesJpeg(dir, 640, 480);
    const std::unique_ptr<JpegRows> rows = JpegRows::Open(QString::fromStdString(path), GetParam().columns);
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->FullWidth(), 640);
    EXPECT_EQ(rows->FullHeight(), 480);
    EXPECT_EQ(rows->Width(), GetParam().decodedWidth);
    // The 4:3 shape is kept, so a decoded width of 80 gives a height of 60.
    EXPECT_EQ(rows->Height(), GetParam().decodedWidth * 3 / 4);
}

// For a width of 640: 80 columns fit 640/8 = 80. 81 columns need 1/4 (160), 200 need 1/2 (320),
// and 321 need the whole 640; any larger count stays at 640.
INSTANTIATE_TEST_SUITE_P(Table, JpegScales,
                         ::testing::Values(ScaleCase{80, 80}, ScaleCase{81, 160}, ScaleCase{200, 320},
                                           ScaleCase{321, 640}, ScaleCase{4000, 640}));

TEST(JpegRows, CellsOfAReducedJpegKeepTheirColours)
{
    const testsupport::TempDir dir;
    const QString path = QString::fromStdString(halvesJpeg(dir, 640, 480));
    const std::unique_ptr<PixelSource> cells = OpenCellSource(path, 4, {});
    // Four columns of a 640 × 480 picture give 3 rows.
    ASSERT_EQ(cells->Width(), 4);
    ASSERT_EQ(cells->Height(), 3);
    for (std::int32_t y = 0; y < 3; ++y) {
        const std::uint32_t* row = cells->Row(y);
        EXPECT_TRUE(near(row[0], 200, 40, 40)) << std::hex << row[0];
        EXPECT_TRUE(near(row[3], 40, 40, 200)) << std::hex << row[3];
    }
}

TEST(JpegRows, OriginalSizeAndOtherFilesAreLeftToTheImageReader)
{
    const testsupport::TempDir dir;
    const QString path = QString::fromStdString(halvesJpeg(dir, 64, 48));
    // A column count of 0 and a PNG file both give null, not an error.
    EXPECT_EQ(JpegRows::Open(path, 0), nullptr);
    EXPECT_EQ(JpegRows::Open(QString::fromStdString(testsupport::DataFile("good/html/example.png")), 8), nullptr);
}
