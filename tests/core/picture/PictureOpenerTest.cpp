#include "picture/PictureOpener.h"

#include "core/Error.h"
#include "core/RegularFile.h"
#include "picture/CellReduction.h"
#include "picture/ImageFile.h"
#include "picture/imagereader/ImageReaderModule.h"
#include "support/TestSupport.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace marquetrix;
using testsupport::DataFile;
using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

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
        return {[this](const PictureFile& file, std::int32_t columns) {
                    calls.emplace_back(file.Path(), columns);
                    return DecodeWithImageReader(file, columns);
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
                                           OpenerCase{"SixteenBitPng", "good/html/png/sixteen_bit.png", 1, false},
                                           OpenerCase{"InterlacedPng", "good/html/png/interlaced.png", 0, false},
                                           OpenerCase{"Gif", "good/html/animated.gif", 2, false},
                                           OpenerCase{"InterlacedGif", "good/html/gif/interlaced.gif", 0, false},
                                           OpenerCase{"JpegAtItsOwnSize", "good/html/jpeg/colour_420.jpg", 0, false},
                                           OpenerCase{"JpegTurnedByExif", "good/html/jpeg/turned_6.jpg", 3, false},
                                           OpenerCase{"CmykJpeg", "good/html/jpeg/cmyk_adobe.jpg", 0, false}),
                         [](const auto& test) { return std::string(test.param.name); });

// A JPEG is read by rows at every width: at a reduced scale for a width, at its own size otherwise.
TEST(PictureOpener, JpegByRowsAtEveryWidth)
{
    TempDir dir;
    const std::string path = jpegOf(dir, 64, 32);
    RecordingDecoder decoder;
    const OpenedPicture reduced = OpenPicture(q(path), 8, Rgb{}, decoder.readers());
    EXPECT_EQ(reduced.Width, 64);
    EXPECT_EQ(reduced.Cells->Width(), 8);
    EXPECT_EQ(reduced.Cells->Height(), 4);
    const OpenedPicture whole = OpenPicture(q(path), 0, Rgb{}, decoder.readers());
    EXPECT_EQ(whole.Cells->Width(), 64);
    EXPECT_TRUE(decoder.calls.empty());
}

// Without a whole decoder a picture no row reader takes is an error that names the file.
TEST(PictureOpener, NoWholeDecoderNamesTheFile)
{
    const std::string path = DataFile("good/html/bmp/pal4.bmp");
    try {
        OpenPicture(q(path), 0, Rgb{}, PictureReaders{});
        FAIL() << "no error";
    } catch (const FormatError& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
}

// The one call for anything that turns a picture into cells: reduced, blended over the background.
TEST(OpenPicture, ReducesAndBlendsOverTheBackground)
{
    const std::unique_ptr<PixelSource> cells =
        OpenPicture(q(DataFile("good/html/png/rgba.png")), 1, Rgb{255, 255, 255}, ImageReaders()).Cells;
    ASSERT_EQ(cells->Width(), 1);
    // An opaque red pixel beside a fully transparent one: half red, half the white background.
    const Rgb cell = cells->PixelAt(0, 0);
    EXPECT_NEAR(cell.red, 255, 1);
    EXPECT_NEAR(cell.green, 128, 1);
    EXPECT_NEAR(cell.blue, 128, 1);
}

// A file cut short anywhere in the first bytes that tell its kind is told apart or passed over, never a crash: every
// prefix of every kind's first bytes is a kind or none, and opening it is a picture or an error of this program.
TEST(PictureOpener, ShortFilesAreToldApartSafely)
{
    const std::string heads[] = {std::string("RIFF\x10\0\0\0WEBPVP8 ", 16),
                                 std::string("BM\x46\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0", 18),
                                 "\x89PNG\r\n\x1a\n",
                                 std::string("II*\0\x08\0", 6),
                                 std::string("\0\0\1\0\1\0", 6),
                                 "P6 1 1 255\n",
                                 "#define a_width 1\n",
                                 "<?xml?><svg/>"};
    TempDir dir;
    const std::string path = dir.file("short");
    for (const std::string& head : heads) {
        for (std::size_t size = 0; size <= head.size(); ++size) {
            WriteBytes(path, head.substr(0, size));
            SCOPED_TRACE(testing::PrintToString(head.substr(0, size)));
            EXPECT_NO_THROW(PictureKind(path));
            try {
                OpenPicture(q(path), 4, Rgb{}, ImageReaders());
            } catch (const Error&) {
            }
        }
    }
}

// A file that cannot be opened is an I/O error, whichever reader would have read it: the window shows it as one, and
// the image reader's module hands its kind to the tool. (Root reads every file, so there a loop of links stands in
// for a file without read permission.)
TEST(PictureOpener, FileThatCannotBeOpenedIsAnIoError)
{
    TempDir dir;
    std::vector<std::string> paths;
    for (const char* name : {"looped.png", "looped.gif", "looped.webp"}) {
        const std::string loop = dir.file(name);
        ASSERT_EQ(::symlink(loop.c_str(), loop.c_str()), 0);
        paths.push_back(loop);
    }
    if (::geteuid() != 0) {
        for (const char* name : {"locked.jpg", "locked.bmp"}) {
            const std::string locked = dir.file(name);
            WriteBytes(locked, ReadBytes(DataFile("good/html/jpeg/grey_blocks.jpg")));
            ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
            paths.push_back(locked);
        }
    }
    for (const std::string& path : paths) {
        for (const PngDecoding png : {PngDecoding::Rows, PngDecoding::Fastest}) {
            try {
                OpenPicture(q(path), 20, Rgb{}, ImageReaders(png));
                ADD_FAILURE() << path << " was read";
            } catch (const FormatError& e) {
                ADD_FAILURE() << path << ": a format error: " << e.what();
            } catch (const IoError& e) {
                EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
            }
        }
    }
}

struct OpenedFileCase {
    const char* name;
    const char* file;
    PngDecoding png;
};

class OpenedFile : public ::testing::TestWithParam<OpenedFileCase> {};

// The file is opened once: its reader, row reader or whole decoder, reads that opening, also when it starts again
// from the top for an earlier row, whatever has come at the path since (here a file that holds no picture). The name
// holds bytes that are no UTF-8 and characters a path in a URL would not keep.
TEST_P(OpenedFile, IsReadWhateverComesAtItsPathLater)
{
    const OpenedFileCase& c = GetParam();
    TempDir dir;
    const std::string expectedPath = dir.file("expected");
    WriteBytes(expectedPath, ReadBytes(DataFile(c.file)));
    const std::string path = dir.file("picture \xff%?#");
    WriteBytes(path, ReadBytes(DataFile(c.file)));
    const auto rowsOf = [](const PixelSource& source, bool upwards) {
        std::vector<std::vector<std::uint32_t>> rows(static_cast<std::size_t>(source.Height()));
        for (std::int32_t i = 0; i < source.Height(); ++i) {
            const std::int32_t y = upwards ? source.Height() - 1 - i : i;
            const std::uint32_t* row = source.Row(y);
            rows[static_cast<std::size_t>(y)].assign(row, row + source.Width());
        }
        return rows;
    };
    const PicturePixels expected = OpenPicturePixels(DisplayPath(expectedPath), 0, ImageReaders(c.png));
    const auto expectedRows = rowsOf(*expected.Pixels, false);

    bool replaced = false;
    const auto replace = [&] {
        const std::string other = dir.file("other");
        WriteBytes(other, "no picture at all");
        ASSERT_EQ(std::rename(other.c_str(), path.c_str()), 0);
        replaced = true;
    };
    PictureReaders readers = ImageReaders(c.png);
    readers.DecodeWhole = [&](const PictureFile& file, std::int32_t columns) {
        replace();
        return DecodeWithImageReader(file, columns);
    };
    const PicturePixels picture = OpenPicturePixels(DisplayPath(path), 0, readers);
    if (!replaced)
        replace();
    EXPECT_EQ(picture.FullWidth, expected.FullWidth);
    EXPECT_EQ(picture.FullHeight, expected.FullHeight);
    EXPECT_EQ(rowsOf(*picture.Pixels, false), expectedRows);
    EXPECT_EQ(rowsOf(*picture.Pixels, true), expectedRows);
}

INSTANTIATE_TEST_SUITE_P(
    Table, OpenedFile,
    ::testing::Values(OpenedFileCase{"PlainBitmap", "good/html/bmp/rgb24.bmp", PngDecoding::Fastest},
                      OpenedFileCase{"PaletteBitmapWhole", "good/html/bmp/pal4.bmp", PngDecoding::Fastest},
                      OpenedFileCase{"PngInflated", "good/html/png/filters_rgb.png", PngDecoding::Fastest},
                      OpenedFileCase{"PngByRows", "good/html/png/filters_rgb.png", PngDecoding::Rows},
                      OpenedFileCase{"InterlacedPng", "good/html/png/interlaced.png", PngDecoding::Rows},
                      OpenedFileCase{"Jpeg", "good/html/jpeg/colour_420.jpg", PngDecoding::Fastest},
                      OpenedFileCase{"InterlacedGif", "good/html/gif/interlaced.gif", PngDecoding::Fastest},
                      OpenedFileCase{"TgaWhole", "good/art/disc.tga", PngDecoding::Fastest},
                      OpenedFileCase{"WebPWhole", "good/art/bar_forever.webp", PngDecoding::Fastest}),
    [](const auto& test) { return std::string(test.param.name); });

// The module reads the descriptor the tool's opener opened, never the path, which only names the file in messages;
// the kind the opener told comes along (a TGA has no first bytes of its own), and the descriptor stays the caller's.
TEST(ImageReaderModule, ReadsTheDescriptorItIsGiven)
{
    void* module = ::dlopen((std::string(MARQUETRIX_APP_DIR) + "/" + ImageReaderModuleName).c_str(), RTLD_NOW);
    ASSERT_NE(module, nullptr) << ::dlerror();
    const auto read =
        reinterpret_cast<MarquetrixImageReadDescriptorFn>(::dlsym(module, "marquetrix_image_read_descriptor"));
    const auto width = reinterpret_cast<MarquetrixImageSizeFn>(::dlsym(module, "marquetrix_image_width"));
    const auto row = reinterpret_cast<MarquetrixImageRowFn>(::dlsym(module, "marquetrix_image_row"));
    const auto close = reinterpret_cast<MarquetrixImageCloseFn>(::dlsym(module, "marquetrix_image_close"));
    ASSERT_TRUE(read && width && row && close);
    const struct {
        const char* file;
        const char* kind;
        int error;
    } cases[] = {{"good/art/disc.tga", "TGA", 0},
                 {"good/html/bmp/pal4.bmp", "bitmap", 0},
                 {"bad/html/not_an_image.bmp", "", MarquetrixImageFormatError}};
    TempDir dir;
    for (const auto& c : cases) {
        const std::string path = dir.file("gone");
        WriteBytes(path, ReadBytes(DataFile(c.file)));
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::unlink(path.c_str()), 0);
        const std::string named = dir.file("named \xff%?#");
        char error[512] = {};
        int kind = 0;
        MarquetrixImage* image = read(fd, named.c_str(), c.kind, 0, error, sizeof error, &kind);
        if (c.error == 0) {
            ASSERT_NE(image, nullptr) << c.file << ": " << error;
            const QImage qt(QString::fromStdString(DataFile(c.file)));
            ASSERT_EQ(width(image), qt.width()) << c.file;
            EXPECT_EQ(row(image, qt.height() / 2)[qt.width() / 2] & 0xFFFFFFu,
                      qt.pixel(qt.width() / 2, qt.height() / 2) & 0xFFFFFFu)
                << c.file;
            close(image);
        } else {
            EXPECT_EQ(image, nullptr) << c.file;
            EXPECT_EQ(kind, c.error) << c.file << ": " << error;
            EXPECT_NE(std::string(error).find(named), std::string::npos) << error;
        }
        EXPECT_EQ(::close(fd), 0) << c.file << ": the module closed the caller's descriptor";
    }
}

// The module's plain C interface carries the kind of an error with its message, for a file it opens by its path (an
// animation's frames).
TEST(ImageReaderModule, CarriesTheKindOfItsErrors)
{
    void* module = ::dlopen((std::string(MARQUETRIX_APP_DIR) + "/" + ImageReaderModuleName).c_str(), RTLD_NOW);
    ASSERT_NE(module, nullptr) << ::dlerror();
    const auto open = reinterpret_cast<MarquetrixAnimationOpenFn>(::dlsym(module, "marquetrix_animation_open"));
    ASSERT_NE(open, nullptr);
    TempDir dir;
    const std::string loop = dir.file("looped.png");
    ASSERT_EQ(::symlink(loop.c_str(), loop.c_str()), 0);
    const struct {
        std::string path;
        int kind;
    } cases[] = {{loop, MarquetrixImageIoError},
                 {dir.path(), MarquetrixImageFileRefused},
                 {DataFile("bad/html/not_an_image.bmp"), MarquetrixImageFormatError},
                 {DataFile("bad/html/webp_riff_size_past_end.webp"), MarquetrixImageFormatError}};
    for (const auto& c : cases) {
        char error[512] = {};
        int kind = 0;
        EXPECT_EQ(open(c.path.c_str(), error, sizeof error, &kind), nullptr) << c.path;
        EXPECT_EQ(kind, c.kind) << c.path << ": " << error;
        EXPECT_NE(std::string(error).find(c.path), std::string::npos) << error;
    }
}

TEST(ImageReaderModule, GivesAnAnimationFrameByFrame)
{
    void* module = ::dlopen((std::string(MARQUETRIX_APP_DIR) + "/" + ImageReaderModuleName).c_str(), RTLD_NOW);
    ASSERT_NE(module, nullptr) << ::dlerror();
    const auto open = reinterpret_cast<MarquetrixAnimationOpenFn>(::dlsym(module, "marquetrix_animation_open"));
    const auto frames = reinterpret_cast<MarquetrixAnimationCountFn>(::dlsym(module, "marquetrix_animation_frames"));
    const auto loops = reinterpret_cast<MarquetrixAnimationCountFn>(::dlsym(module, "marquetrix_animation_loops"));
    const auto next = reinterpret_cast<MarquetrixAnimationNextFn>(::dlsym(module, "marquetrix_animation_next"));
    const auto close = reinterpret_cast<MarquetrixAnimationCloseFn>(::dlsym(module, "marquetrix_animation_close"));
    const auto width = reinterpret_cast<MarquetrixImageSizeFn>(::dlsym(module, "marquetrix_image_width"));
    const auto row = reinterpret_cast<MarquetrixImageRowFn>(::dlsym(module, "marquetrix_image_row"));
    const auto closeImage = reinterpret_cast<MarquetrixImageCloseFn>(::dlsym(module, "marquetrix_image_close"));
    ASSERT_TRUE(open && frames && loops && next && close && width && row && closeImage);

    // The bar moves 18 pixels a frame: the pixel at the middle of its left edge in frame i is at 18 i + 1.
    const struct {
        const char* file;
        std::int32_t loops;
    } animations[] = {{"good/art/bar_forever.gif", -1},
                      {"good/art/bar_twice.gif", 1},
                      {"good/art/bar_once.gif", 0},
                      {"good/art/bar_forever.webp", -1}};
    for (const auto& a : animations) {
        char error[512] = {};
        int kind = 0;
        MarquetrixAnimation* animation = open(DataFile(a.file).c_str(), error, sizeof error, &kind);
        ASSERT_NE(animation, nullptr) << a.file << ": " << error;
        EXPECT_EQ(frames(animation), 6) << a.file;
        EXPECT_EQ(loops(animation), a.loops) << a.file;
        std::int32_t shown = 0;
        std::int32_t delay = 0;
        while (MarquetrixImage* frame = next(animation, &delay, error, sizeof error, &kind)) {
            ASSERT_EQ(width(frame), 120);
            const std::uint32_t* middle = row(frame, 30);
            EXPECT_EQ(middle[18 * shown + 1] & 0xFFFFFFu, 0xFFFFFFu) << a.file << " frame " << shown;
            EXPECT_EQ(middle[(18 * shown + 60) % 120] & 0xFFFFFFu, 0u) << a.file << " frame " << shown;
            EXPECT_EQ(delay, 100) << a.file;
            closeImage(frame);
            ++shown;
        }
        EXPECT_EQ(kind, 0) << error;
        EXPECT_EQ(shown, 6) << a.file;
        close(animation);
    }

    // Opening carries the kind of its error as reading a picture does, the file named.
    const struct {
        std::string path;
        int kind;
    } failures[] = {{DataFile("good/art"), MarquetrixImageFileRefused},
                    {DataFile("bad/html/not_an_image.bmp"), MarquetrixImageFormatError},
                    {DataFile("bad/html/webp_riff_size_past_end.webp"), MarquetrixImageFormatError}};
    for (const auto& f : failures) {
        char error[512] = {};
        int kind = 0;
        EXPECT_EQ(open(f.path.c_str(), error, sizeof error, &kind), nullptr) << f.path;
        EXPECT_EQ(kind, f.kind) << f.path << ": " << error;
        EXPECT_NE(std::string(error).find(f.path), std::string::npos) << error;
    }
}
