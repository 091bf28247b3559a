#include "picture/JpegRows.h"

#include "core/Error.h"
#include "picture/CellReduction.h"
#include "picture/ImageFile.h"
#include "picture/PictureOpener.h"
#include "RowReading.h"
#include "support/TestSupport.h"

#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <jpeglib.h>

using namespace marquetrix;
using testsupport::DataFile;
using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

namespace {

QString q(const std::string& path)
{
    return QString::fromStdString(path);
}

// A JPEG of one colour in each half: left (200, 40, 40), right (40, 40, 200).
std::string halvesJpeg(const TempDir& dir, int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(qRgb(200, 40, 40));
    for (int y = 0; y < h; ++y) {
        for (int x = w / 2; x < w; ++x)
            image.setPixel(x, y, qRgb(40, 40, 200));
    }
    const std::string path = dir.file("halves.jpg");
    EXPECT_TRUE(image.save(q(path), "JPEG", 100));
    return path;
}

// A photograph-like JPEG: gradients with fine detail, so that every part of its data codes something.
std::string detailedJpeg(const TempDir& dir, bool progressive)
{
    QImage image(48, 40, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * 5 + y * y) & 0xFF, (x * x + y * 3) & 0xFF, ((x ^ y) * 9) & 0xFF));
    }
    const std::string path = dir.file(progressive ? "detailed-progressive.jpg" : "detailed.jpg");
    QImageWriter writer(q(path), "jpeg");
    writer.setQuality(85);
    writer.setProgressiveScanWrite(progressive);
    EXPECT_TRUE(writer.write(image));
    return path;
}

bool near(std::uint32_t pixel, int r, int g, int b)
{
    return std::abs(int((pixel >> 16) & 0xFF) - r) <= 3 && std::abs(int((pixel >> 8) & 0xFF) - g) <= 3 &&
           std::abs(int(pixel & 0xFF) - b) <= 3;
}

// Every row, top down, colours only.
std::vector<std::uint32_t> rowsOf(const PixelSource& source)
{
    std::vector<std::uint32_t> pixels;
    for (std::int32_t y = 0; y < source.Height(); ++y) {
        const std::uint32_t* row = source.Row(y);
        for (std::int32_t x = 0; x < source.Width(); ++x)
            pixels.push_back(row[x] & 0xFFFFFFu);
    }
    return pixels;
}

// The RRGGBB words written beside a fixture.
std::vector<std::uint32_t> coloursBeside(const std::string& text)
{
    std::istringstream in(ReadBytes(DataFile(text)));
    std::vector<std::uint32_t> colours;
    for (std::string word; in >> word;)
        colours.push_back(static_cast<std::uint32_t>(std::stoul(word, nullptr, 16)) & 0xFFFFFFu);
    return colours;
}

// What Qt's own reader makes of a JPEG, turned as its Exif data says.
std::vector<std::uint32_t> qtPixels(const std::string& path, QSize* size = nullptr)
{
    QImageReader reader(q(path));
    reader.setAutoTransform(true);
    const QImage image = reader.read().convertToFormat(QImage::Format_RGB32);
    if (size != nullptr)
        *size = image.size();
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            pixels.push_back(image.pixel(x, y) & 0xFFFFFFu);
    }
    return pixels;
}

RowReading readJpeg(const std::string& path)
{
    return ReadRows(path, [](const PixelSource& rows) { return rowsOf(rows); });
}

// libjpeg's own count of warnings while it decodes every row, as a program with its default handlers sees them.
struct LibjpegVerdict {
    bool failed = false;
    long warnings = 0;
};

struct CountingErrors {
    jpeg_error_mgr errors;
    std::jmp_buf jump;
};

void countingExit(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<CountingErrors*>(info->err)->jump, 1);
}

void quietMessage(j_common_ptr info, int level)
{
    if (level < 0)
        ++info->err->num_warnings;
}

LibjpegVerdict libjpegVerdict(const std::string& bytes)
{
    LibjpegVerdict verdict;
    jpeg_decompress_struct info{};
    CountingErrors errors{};
    info.err = jpeg_std_error(&errors.errors);
    errors.errors.error_exit = countingExit;
    errors.errors.emit_message = quietMessage;
    jpeg_create_decompress(&info);
    std::vector<JSAMPLE> row;
    if (setjmp(errors.jump)) {
        verdict.failed = true;
    } else {
        jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        jpeg_read_header(&info, TRUE);
        jpeg_start_decompress(&info);
        row.resize(static_cast<std::size_t>(info.output_width) * static_cast<std::size_t>(info.output_components));
        while (info.output_scanline < info.output_height) {
            JSAMPROW rows[1] = {row.data()};
            jpeg_read_scanlines(&info, rows, 1);
        }
    }
    verdict.warnings = errors.errors.num_warnings;
    jpeg_destroy_decompress(&info);
    return verdict;
}

// Where the first scan's data starts: after the SOS segment.
std::size_t scanData(const std::string& bytes)
{
    const std::size_t sos = bytes.find("\xFF\xDA");
    EXPECT_NE(sos, std::string::npos);
    const std::size_t length =
        static_cast<unsigned char>(bytes[sos + 2]) << 8 | static_cast<unsigned char>(bytes[sos + 3]);
    return sos + 2 + length;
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
    const TempDir dir;
    const std::string path = halvesJpeg(dir, 640, 480);
    const std::unique_ptr<JpegRows> rows = OpenRows<JpegRows>(path, GetParam().columns);
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->FullWidth(), 640);
    EXPECT_EQ(rows->FullHeight(), 480);
    EXPECT_EQ(rows->Width(), GetParam().decodedWidth);
    EXPECT_EQ(rows->Height(), GetParam().decodedWidth * 3 / 4);
}

INSTANTIATE_TEST_SUITE_P(Table, JpegScales,
                         ::testing::Values(ScaleCase{80, 80}, ScaleCase{81, 160}, ScaleCase{200, 320},
                                           ScaleCase{321, 640}, ScaleCase{4000, 640}, ScaleCase{0, 640}));

TEST(JpegRows, CellsOfAReducedJpegKeepTheirColours)
{
    const TempDir dir;
    const QString path = q(halvesJpeg(dir, 640, 480));
    const std::unique_ptr<PixelSource> cells = OpenPicture(path, 4, {}, ImageReaders()).Cells;
    ASSERT_EQ(cells->Width(), 4);
    ASSERT_EQ(cells->Height(), 3);
    for (std::int32_t y = 0; y < 3; ++y) {
        const std::uint32_t* row = cells->Row(y);
        EXPECT_TRUE(near(row[0], 200, 40, 40)) << std::hex << row[0];
        EXPECT_TRUE(near(row[3], 40, 40, 200)) << std::hex << row[3];
    }
}

// At its own size a JPEG is read by rows as well, as the image reader would draw it; other files are no JPEG.
TEST(JpegRows, OwnSizeByRowsTooAsTheImageReaderDrawsIt)
{
    const TempDir dir;
    for (const bool progressive : {false, true}) {
        const std::string path = detailedJpeg(dir, progressive);
        EXPECT_EQ(readJpeg(path).pixels, qtPixels(path)) << path;
    }
    const PicturePixels png = OpenPicturePixels(q(DataFile("good/html/example.png")), 8, PictureReaders{});
    EXPECT_EQ(dynamic_cast<const JpegRows*>(png.Pixels.get()), nullptr);
}

// Flat blocks decode to exactly their levels, baseline and progressive, grey and CMYK as Adobe writes it.
TEST(JpegRows, BlocksDecodeToTheirLevels)
{
    const std::vector<std::uint32_t> levels = coloursBeside("good/html/jpeg/grey_blocks.txt");
    EXPECT_EQ(readJpeg(DataFile("good/html/jpeg/grey_blocks.jpg")).pixels, levels);
    EXPECT_EQ(readJpeg(DataFile("good/html/jpeg/grey_blocks_progressive.jpg")).pixels, levels);
    const std::string cmyk = DataFile("good/html/jpeg/cmyk_adobe.jpg");
    EXPECT_EQ(readJpeg(cmyk).pixels, qtPixels(cmyk));
}

class ExifTurns : public ::testing::TestWithParam<int> {};

// Each of the eight orientations of the Exif data gives the picture as the image reader turns it.
TEST_P(ExifTurns, GiveThePictureTurnedAsTheImageReaderTurnsIt)
{
    const std::string path = DataFile("good/html/jpeg/turned_" + std::to_string(GetParam()) + ".jpg");
    const std::unique_ptr<JpegRows> rows = OpenRows<JpegRows>(path);
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->Orientation(), GetParam());
    QSize size;
    const std::vector<std::uint32_t> expected = qtPixels(path, &size);
    EXPECT_EQ(rows->FullWidth(), size.width());
    EXPECT_EQ(rows->FullHeight(), size.height());
    EXPECT_EQ(rowsOf(*rows), expected);
    // For a width, at a reduced scale: the cells are counted from the turned size.
    const OpenedPicture cells = OpenPicture(q(path), 2, Rgb{}, ImageReaders());
    EXPECT_EQ(cells.Width, size.width());
    EXPECT_EQ(cells.Cells->Width(), 2);
    EXPECT_EQ(cells.Cells->Height(), GetParam() >= 5 ? 3 : 1);
}

INSTANTIATE_TEST_SUITE_P(Orientation, ExifTurns, ::testing::Range(1, 9));

class BadExif : public ::testing::TestWithParam<const char*> {};

// An Exif block that lies (offsets near 2^32 or past its end, no byte order, no 42, a count past its end, an
// orientation of 9) is ignored: the picture is drawn as it is stored, and nothing reads outside the block.
TEST_P(BadExif, IsIgnoredAndThePictureDrawnAsStored)
{
    const std::string path = DataFile(std::string("bad/html/") + GetParam() + ".jpg");
    for (const std::int32_t columns : {0, 3}) {
        const std::unique_ptr<JpegRows> rows = OpenRows<JpegRows>(path, columns);
        ASSERT_NE(rows, nullptr);
        EXPECT_EQ(rows->Orientation(), 1);
        EXPECT_EQ(rows->FullWidth(), 24);
    }
    EXPECT_EQ(readJpeg(path).pixels, coloursBeside("good/html/jpeg/grey_blocks.txt"));
}

INSTANTIATE_TEST_SUITE_P(Fixture, BadExif,
                         ::testing::Values("exif_ifd_offset_near_4g", "exif_ifd_offset_past_segment",
                                           "exif_entry_count_past_segment", "exif_unknown_byte_order", "exif_not_42",
                                           "exif_orientation_nine", "exif_segment_too_short"));

class CutJpegs : public ::testing::TestWithParam<const char*> {};

// Every cut of the file: an error naming the file, or (a cut after the last coded block) the whole picture. A cut
// inside the coded data is always an error, never a picture filled out with grey.
TEST_P(CutJpegs, AreAnErrorOrTheWholePicture)
{
    const TempDir dir;
    std::string source = GetParam();
    if (source == "detailed")
        source = detailedJpeg(dir, false);
    else if (source == "detailed-progressive")
        source = detailedJpeg(dir, true);
    else
        source = DataFile("good/html/jpeg/" + source + ".jpg");
    const std::string bytes = ReadBytes(source);
    const std::vector<std::uint32_t> whole = readJpeg(source).pixels;
    ASSERT_FALSE(whole.empty());
    const std::string cut = dir.file("cut.jpg");
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        WriteBytes(cut, bytes.substr(0, size));
        const RowReading reading = readJpeg(cut);
        if (reading.error.empty()) {
            EXPECT_EQ(reading.pixels, whole) << "a cut after " << size << " bytes gave another picture";
        }
        if (size + 2 < bytes.size()) {
            EXPECT_FALSE(reading.error.empty()) << "a cut after " << size << " bytes gave a picture";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Fixture, CutJpegs,
                         ::testing::Values("grey_blocks", "grey_blocks_progressive", "colour_420", "detailed",
                                           "detailed-progressive"),
                         [](const auto& test) {
                             std::string name = test.param;
                             std::erase(name, '-');
                             std::erase(name, '_');
                             return name;
                         });

// A bit flipped in the coded data: where libjpeg itself warns that the data is corrupt, the picture is an error that
// names the file; where it does not, the rows are read.
TEST(JpegRows, CorruptDataThatLibjpegWarnsOfIsAnError)
{
    const TempDir dir;
    for (const bool progressive : {false, true}) {
        const std::string bytes = ReadBytes(detailedJpeg(dir, progressive));
        const std::string flipped = dir.file("flipped.jpg");
        int warned = 0;
        for (std::size_t at = scanData(bytes); at + 2 < bytes.size(); at += 3) {
            std::string damaged = bytes;
            damaged[at] = static_cast<char>(damaged[at] ^ (1 << (at % 8)));
            WriteBytes(flipped, damaged);
            const LibjpegVerdict verdict = libjpegVerdict(damaged);
            const RowReading reading = readJpeg(flipped);
            if (verdict.failed || verdict.warnings > 0) {
                ++warned;
                EXPECT_FALSE(reading.error.empty()) << "byte " << at << " flipped: libjpeg warned, and a picture came";
            } else {
                EXPECT_TRUE(reading.error.empty()) << "byte " << at << ": " << reading.error;
            }
        }
        // The flips reach damage that libjpeg sees, so the comparison above is not empty.
        EXPECT_GT(warned, 0);
    }
}
