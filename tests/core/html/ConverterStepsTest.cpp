/*
 * Checks the steps between a picture and its HTML page: where the preview sits in its box, the
 * size caption, how each bitmap layout and other image kinds decode, which broken or non-regular
 * inputs are refused and with what message, and how WriteHtmlPage writes, reports progress and
 * fails. Pictures are opened two ways, through OpenPicturePixels with its readers or through
 * DecodeWithImageReader alone, and several checks run both so the two must agree. Fixtures come
 * from DataFile, and written pages go into a TempDir whose listing shows any file left behind.
 */
#include "html/ConverterSteps.h"

#include "core/html/HtmlTestPages.h"
#include "core/Error.h"
#include "core/RegularFile.h"
#include "picture/ImageFile.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <sys/stat.h>

using namespace marquetrix;
using testsupport::DataFile;
using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

namespace {

// Paths here are std::string, while the steps under test take QString.
QString q(const std::string& path)
{
    return QString::fromStdString(path);
}

// A picture as the window opens it: row readers first, Qt's image readers last.
std::unique_ptr<PixelSource> opened(const QString& path)
{
    // Only the pixel source is kept; the rest of what OpenPicturePixels returns is dropped.
    return OpenPicturePixels(path, 0, ImageReaders()).Pixels;
}

// A picture as Qt's image readers alone decode it.
std::unique_ptr<PixelSource> decoded(const QString& path)
{
    // The path goes through LocalPath before the file is opened, so a QString name reaches the
    // file system as its original bytes.
    return DecodeWithImageReader(*OpenPictureFile(LocalPath(path)), 0).Pixels;
}

// Sorted, so a leftover temporary file shows up as an extra name in a comparison with an exact
// list.
std::vector<std::string> filesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The exact bytes expected from good/html/example.bmp with DefaultSettings: CRLF line ends, one
// line per picture row, and two text characters per pixel ("AB" "RI", then "GH" "TM"). The second
// row starts with "GH" and no new tag, because its first pixel keeps the red of the one before it.
const char ExamplePage[] = "<html><head>\r\n"
                           "<meta name=\"Generator\" content=\"Microsoft FrontPage 4.0\" >\r\n"
                           "<title>ASCII Art - By Marquetrix</title>\r\n"
                           "<style type=\"text/css\">\r\n"
                           "BODY {FONT-SIZE:6pt;}\r\n"
                           "</style></head>\r\n"
                           "<body bgcolor=\"#000000\"><center><pre><font face=\"Arial\">\r\n"
                           "<font color=#FC0000>ABRI\r\n"
                           "GH</font><font color=#0080FC>TM\r\n"
                           "</font>\r\n"
                           "</font></pre></center>\r\n"
                           "</body>\r\n"
                           "</html>\r\n";

} // namespace

// A picture's width and height, and the place FitPreview must return for it.
struct FitCase {
    std::int32_t w, h;
    PreviewPlace place;
};

// The expected places fit a box 201 wide and 145 high, read as left, top, width, height. For
// 640*480 the height limits: 145/480*640 is about 193, centred at (201-193)/2 = 4. For 800*200 the
// width limits: 201/800*200 is about 50, centred at (145-50)/2, giving 47. A zero or near-zero
// side collapses to 0 and sits at the middle (100 or 72).
const FitCase FitCases[] = {
    {640, 480, {4, 0, 193, 145}},
    {800, 200, {0, 47, 201, 50}},
    {201, 145, {0, 0, 201, 145}},
    {402, 290, {0, 0, 201, 145}},
    {100, 100, {28, 0, 145, 145}},
    {1000, 1, {0, 72, 201, 0}},
    {1, 1000, {100, 0, 0, 145}},
    {0, 50, {100, 0, 0, 145}},
    {50, 0, {0, 72, 201, 0}},
    // No pixels at all: an empty preview in the middle instead of a division by zero.
    {0, 0, {100, 72, 0, 0}},
};

class FitPreviewCases : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitPreviewCases, KeepsShapeAndCentres)
{
    EXPECT_EQ(FitPreview(GetParam().w, GetParam().h), GetParam().place);
}

// Test names come from the size, e.g. "640x480", so a failing case names itself.
INSTANTIATE_TEST_SUITE_P(Table, FitPreviewCases, ::testing::ValuesIn(FitCases), [](const auto& test) {
    return std::to_string(test.param.w) + "x" + std::to_string(test.param.h);
});

TEST(ImageSizeText, WidthStarHeight)
{
    // Width and height are joined with "*", and zero is written as it is.
    EXPECT_EQ(ImageSizeText(640, 480), QStringLiteral("Image Size: 640*480"));
    EXPECT_EQ(ImageSizeText(0, 0), QStringLiteral("Image Size: 0*0"));
}

// Every bitmap layout gives the same picture, rows from the top. 16-bit layouts hold 5 or 6 bits per channel.
struct BitmapCase {
    // Base name of a fixture pair under good/html/bmp: NAME.bmp and NAME.txt with the expected
    // pixels.
    const char* name;
    // Allowed difference per channel; 5 or 6 bits per channel leave steps of up to 8 after
    // widening to 8 bits.
    int tolerance;
};

const BitmapCase BitmapCases[] = {
    {"pal1", 0},  {"pal4", 0},          {"pal8", 0},  {"rle4", 0},         {"rle8", 0},        {"rgb555", 8},
    {"rgb24", 0}, {"rgb24_topdown", 0}, {"rgb32", 0}, {"bitfields565", 8}, {"bitfields32", 0},
};

class BitmapVariants : public ::testing::TestWithParam<BitmapCase> {};

TEST_P(BitmapVariants, ReadAsTheSamePixelsFromTheTop)
{
    // Only DecodeWithImageReader is used here; the streamed path is compared in
    // StreamedRowsMatchTheImageReader.
    const std::string base = DataFile(std::string("good/html/bmp/") + GetParam().name);
    const std::unique_ptr<PixelSource> read = decoded(q(base + ".bmp"));
    const PixelSource& source = *read;
    // The .txt holds one line per row from the top, each pixel a hex RRGGBB code separated by
    // spaces, e.g. "FC0000" is red 252.
    std::istringstream expected(ReadBytes(base + ".txt"));
    std::string line;
    std::int32_t y = 0;
    while (std::getline(expected, line)) {
        std::istringstream row(line);
        std::string code;
        std::int32_t x = 0;
        while (row >> code) {
            const unsigned value = static_cast<unsigned>(std::stoul(code, nullptr, 16));
            const Rgb want{static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
                           static_cast<std::uint8_t>(value)};
            // Asserted before PixelAt so that a picture smaller than the expectation stops the
            // test instead of reading outside it.
            ASSERT_LT(x, source.Width());
            ASSERT_LT(y, source.Height());
            const Rgb got = source.PixelAt(x, y);
            EXPECT_NEAR(got.red, want.red, GetParam().tolerance) << x << "," << y;
            EXPECT_NEAR(got.green, want.green, GetParam().tolerance) << x << "," << y;
            EXPECT_NEAR(got.blue, want.blue, GetParam().tolerance) << x << "," << y;
            ++x;
        }
        // Each row of the text must cover the full width, and the number of lines the full height,
        // so a picture larger than the expectation also fails.
        EXPECT_EQ(x, source.Width());
        ++y;
    }
    EXPECT_EQ(y, source.Height());
}

INSTANTIATE_TEST_SUITE_P(Layout, BitmapVariants, ::testing::ValuesIn(BitmapCases),
                         [](const auto& test) { return std::string(test.param.name); });

struct BadCase {
    const char* file;
    const char* message;
};

// Each message fragment must appear in the error's text; the file name is checked as well in
// GiveAClearError.
const BadCase BadCases[] = {
    {"absurd_dimensions.bmp", "The image is too large: 100000*100000 pixels"},
    {"overflowing_dimensions.bmp", "The image is too large: 2147483647*2147483647 pixels"},
    {"truncated_pixel_rows.bmp", "truncated"},
    {"truncated_bitfield_rows.bmp", "truncated"},
    {"not_an_image.bmp", "Unsupported image format"},
    {"empty_file.bmp", "Unsupported image format"},
    {"no_such_file.bmp", "does not exist"},
    // Headers that claim far more pixels than their few bytes hold, refused before anything is decoded.
    {"topdown_bitfield16_huge_rows.bmp", "truncated"},
    {"topdown_bitfield32_huge_rows.bmp", "truncated"},
    {"topdown_v5_bitfield_huge_rows.bmp", "truncated"},
    {"rle8_claims_16000x16000.bmp", "claims 16000*16000 pixels, more than its 1082 bytes can hold"},
    {"jpeg_claims_16000x16000.jpg", "claims 16000*16000 pixels, more than its 1890 bytes can hold"},
    {"gif_claims_16000x16000.gif", "claims 16000*16000 pixels, more than its 34 bytes can hold"},
    // Headers that lie say what is wrong, not the image reader's "Unable to read image data".
    {"bmp_core_header_claims_14000x14000.bmp", "truncated"},
    {"bmp_header_size_41.bmp", "a header of 41 bytes is no bitmap's"},
    {"bmp_seven_bits_per_pixel.bmp", "7 bits a pixel is no bitmap's layout"},
    {"bmp_palette_of_100000_colours.bmp", "its palette claims 100000 colours"},
    {"webp_riff_size_past_end.webp", "the WebP file is cut short: its header gives it 1000008 bytes"},
    {"webp_canvas_without_picture.webp", "a canvas of 16000*16000 pixels and nothing follows to fill it"},
    {"webp_no_picture_chunk.webp", "its first part is \"JUNK\""},
};

class BadImages : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadImages, GiveAClearError)
{
    const QString path = q(DataFile(std::string("bad/html/") + GetParam().file));
    // Both the streamed path and Qt's image reader alone must throw a FormatError for every bad
    // file; any other exception type is not caught and fails the test.
    for (const bool streamed : {false, true}) {
        try {
            if (streamed)
                opened(path);
            else
                decoded(path);
            ADD_FAILURE() << "no error, streamed " << streamed;
        } catch (const FormatError& e) {
            EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
            // Every message about a picture names its file.
            EXPECT_NE(std::string(e.what()).find(GetParam().file), std::string::npos) << e.what();
        }
    }
}

// A folder, a named pipe or a device is refused by name before anything opens it: a pipe would block the opening and
// a device would be read without end.
TEST(DecodeWithImageReader, RefusesWhatIsNoRegularFile)
{
    // Three kinds of non-regular path, each tried with both decoding paths and with OpenPicture.
    TempDir dir;
    const std::string pipe = dir.file("pipe.bmp");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const struct {
        std::string path;
        const char* what;
    } cases[] = {{dir.path(), "a folder"}, {pipe, "a named pipe"}, {"/dev/zero", "a device"}};
    const std::function<void(const QString&)> readers[] = {
        [](const QString& path) { decoded(path); },
        [](const QString& path) { opened(path); },
        [](const QString& path) { OpenPicture(path, 20, Rgb{}, ImageReaders()); },
    };
    for (const auto& c : cases) {
        for (const auto& read : readers) {
            try {
                read(q(c.path));
                ADD_FAILURE() << c.path << " was read";
            } catch (const Error& e) {
                const std::string message = e.what();
                EXPECT_NE(message.find(c.path), std::string::npos) << message;
                EXPECT_NE(message.find(c.what), std::string::npos) << message;
            }
        }
    }
}

// Plain bitmaps are streamed from the file; every row must match what the image reader makes of the same file.
TEST(OpenPicturePixels, StreamedRowsMatchTheImageReader)
{
    TempDir dir;
    // 37*23 is odd in both directions, and colours vary with x, y and x*y (largest values 252 and
    // 242), so a shifted, flipped or mixed-up row would differ somewhere.
    QImage odd(37, 23, QImage::Format_RGB32);
    for (int y = 0; y < odd.height(); ++y)
        for (int x = 0; x < odd.width(); ++x)
            odd.setPixel(x, y, qRgb(x * 7, y * 11, (x * y) & 0xFF));
    ASSERT_TRUE(odd.save(q(dir.file("odd.bmp")), "BMP"));
    const std::string files[] = {DataFile("good/html/example.bmp"),           DataFile("good/html/bmp/rgb24.bmp"),
                                 DataFile("good/html/bmp/rgb24_topdown.bmp"), DataFile("good/html/bmp/rgb32.bmp"),
                                 DataFile("good/html/bmp/pal8.bmp"),          dir.file("odd.bmp")};
    for (const std::string& file : files) {
        const std::unique_ptr<PixelSource> streamed = opened(q(file));
        const std::unique_ptr<PixelSource> whole = decoded(q(file));
        ASSERT_EQ(streamed->Width(), whole->Width()) << file;
        ASSERT_EQ(streamed->Height(), whole->Height()) << file;
        // Pixels are compared one by one, stopping at the first mismatch with its file and
        // position.
        for (std::int32_t y = 0; y < whole->Height(); ++y)
            for (std::int32_t x = 0; x < whole->Width(); ++x)
                ASSERT_EQ(streamed->PixelAt(x, y), whole->PixelAt(x, y)) << file << " at " << x << "," << y;
    }
}

// The suffix is cut off, e.g. "rle8_claims_16000x16000.bmp" gives "rle8_claims_16000x16000", as
// test names cannot hold a dot.
INSTANTIATE_TEST_SUITE_P(File, BadImages, ::testing::ValuesIn(BadCases), [](const auto& test) {
    std::string name = test.param.file;
    return name.substr(0, name.find('.'));
});

TEST(DecodeWithImageReader, ReadsOtherImageKindsToo)
{
    TempDir dir;
    QImage picture(6, 4, QImage::Format_RGB32);
    picture.fill(qRgb(200, 40, 16));
    for (const char* kind : {"png", "jpg"}) {
        const std::string path = dir.file(std::string("p.") + kind);
        // With no format given, Qt picks it from the suffix; quality 100 keeps the JPEG close, and
        // its remaining loss is why red is allowed 4 either way.
        ASSERT_TRUE(picture.save(q(path), nullptr, 100)) << kind;
        const std::unique_ptr<PixelSource> source = decoded(q(path));
        EXPECT_EQ(source->Width(), 6) << kind;
        EXPECT_EQ(source->Height(), 4) << kind;
        EXPECT_NEAR(source->PixelAt(5, 3).red, 200, 4) << kind;
    }
    // The first filter is bitmaps alone; the second must hold at least bmp, png, jpg and gif.
    const QStringList filters = ImageFileFilters();
    ASSERT_GE(filters.size(), 2);
    EXPECT_EQ(filters[0], QStringLiteral("Bitmap(*.bmp)"));
    for (const char* pattern : {"*.bmp", "*.png", "*.jpg", "*.gif"})
        EXPECT_TRUE(filters[1].contains(QLatin1String(pattern))) << pattern;
}

TEST(WriteHtmlPage, WritesTheExamplePageWithCrLf)
{
    TempDir dir;
    std::vector<int> progress;
    WriteHtmlPage(*opened(q(DataFile("good/html/example.bmp"))), DefaultSettings(), q(dir.file("out.htm")),
                  [&](int p) { progress.push_back(p); });
    EXPECT_EQ(ReadBytes(dir.file("out.htm")), ExamplePage);
    // The two-row example reports progress once per row, as percentages 50 and 100.
    EXPECT_EQ(progress, (std::vector<int>{50, 100}));
}

TEST(WriteHtmlPage, FailureKeepsTheEarlierFileAndLeavesNoHalfPage)
{
    TempDir dir;
    const std::string out = dir.file("out.htm");
    WriteBytes(out, "earlier page\r\n");
    QImage big(300, 200, QImage::Format_RGB32);
    big.fill(qRgb(1, 2, 3));
    // The error arrives mid-way, after half the rows were written.
    const auto failHalfWay = [](int percent) {
        if (percent >= 50)
            throw IoError("No space left on device");
    };
    EXPECT_THROW(WriteHtmlPage(ImagePixelSource(big), DefaultSettings(), q(out), failHalfWay), IoError);
    EXPECT_EQ(ReadBytes(out), "earlier page\r\n");
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"out.htm"});
}

TEST(WriteHtmlPage, UncreatableFileIsAnIoErrorAndCreatesNothing)
{
    TempDir dir;
    const std::string out = dir.file("missing-folder/out.htm");
    // The target's folder does not exist, so no file can be created; the TempDir must still be
    // empty afterwards.
    EXPECT_THROW(WriteHtmlPage(GridSource(2, 2), DefaultSettings(), q(out), [](int) {}), IoError);
    EXPECT_TRUE(filesIn(dir.path()).empty());
}

TEST(WriteHtmlPage, LongRowsLargerThanTheBufferStayWhole)
{
    // 200000 pixels of changing colours make one line of several megabytes.
    TempDir dir;
    // (x*4)&0xFF changes at every step of x, so every pixel opens a new font tag and the row line
    // grows to several megabytes.
    QImage wide(200000, 2, QImage::Format_RGB32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < wide.width(); ++x)
            wide.setPixel(x, y, qRgb((x * 4) & 0xFF, y * 8, 0));
    WriteHtmlPage(ImagePixelSource(wide), DefaultSettings(), q(dir.file("wide.htm")), [](int) {});
    const std::string page = ReadBytes(dir.file("wide.htm"));
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = page.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(page.substr(start, end - start));
    EXPECT_EQ(start, page.size());
    ASSERT_EQ(lines.size(), 13u);
    // The first pixel costs 13 for "<font color=#", 6 hex digits, 1 for ">" and 2 characters; each
    // of the other 199999 pixels adds 29: "</font>" (7), the 13, the 6, the 1 and 2 characters.
    EXPECT_EQ(lines[7].size(), 13 + 6 + 1 + 2 + (200000 - 1) * 29u);
    // The second row's first colour is green 8 (y*8), different from the end of the first row, so
    // the line starts by closing and reopening a tag.
    EXPECT_EQ(lines[8].substr(0, 27), "</font><font color=#000800>");
    EXPECT_EQ(lines[12], "</html>");
}
