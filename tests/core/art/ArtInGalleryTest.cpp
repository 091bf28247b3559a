// Text art added to the library, as `marquetrix-tool add DIR G -` and the window's "加入图库…" add it, reads back
// line for line as it was made (blanks at the ends of lines aside).
#include "art/TextArt.h"

#include "core/Error.h"
#include "picture/ImageFile.h"
#include "library/Catalogue.h"
#include "library/CategoryFile.h"
#include "library/LibraryEdits.h"
#include "support/TestSupport.h"

#include <QImage>
#include <QPainter>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The art of pixels, its bands put together.
marquetrix::ArtPicture wholeArt(const marquetrix::PixelSource& picture, const marquetrix::ArtSettings& settings)
{
    // MakeArt hands its output to a CollectArt sink that fills art, which is returned once MakeArt
    // is done.
    marquetrix::ArtPicture art;
    marquetrix::MakeArt(picture, settings, marquetrix::CollectArt(art));
    return art;
}

using marquetrix::ArtSymbols;

QStringList withoutTrailingBlanks(const QStringList& lines)
{
    QStringList out;
    for (QString line : lines) {
        // Only spaces are trimmed from line ends, and then only empty lines at the end are
        // dropped; blank lines at the start remain and still count.
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        out << line;
    }
    while (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out;
}

// Pictures drawn here whose art has blank rows above, blank columns on the right, soft gradients and hard edges.
QImage discOnBlack()
{
    QImage image(160, 120, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    // A radius-40 disc centred at (60,70) spans x 20–100 and y 30–110 of a 160x120 picture,
    // leaving 30 blank rows above and 60 blank columns on the right.
    p.drawEllipse(QPointF(60, 70), 40, 40);
    return image;
}

QImage gradientWithBars()
{
    QImage image(200, 100, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 255 / 199, (x + y) % 256, y * 255 / 99));
    QPainter p(&image);
    // A white bar 15x80 at (20,10) and a black bar 60x12 at (120,40) add hard edges on top of the
    // gradient.
    p.fillRect(20, 10, 15, 80, Qt::white);
    p.fillRect(120, 40, 60, 12, Qt::black);
    return image;
}

struct GalleryCase {
    const char* name;
    std::function<QImage()> picture;
    ArtSymbols symbols;
    bool invert;
    int columns;
};

// This lets gtest print a case by its name instead of by its bytes.
void PrintTo(const GalleryCase& c, std::ostream* os)
{
    *os << c.name;
}

class ArtInGallery : public ::testing::TestWithParam<GalleryCase> {
protected:
    void SetUp() override
    {
        // Category 5 gets no file; category 4 starts with a single picture, so the added art
        // should become its second.
        for (const int category : {1, 2, 3, 4, 6, 7, 8})
            testsupport::WriteBytes(folder.file("Data/" + std::to_string(category) + ".txt"),
                                    "/**********/**********/**********/\r\nan older picture\r\n");
        marquetrix::BuildCatalogue(marquetrix::LibraryFolder(folder.file("Data")));
    }
    testsupport::TempDir folder;
};

TEST_P(ArtInGallery, ReadsBackAsItWasMade)
{
    const GalleryCase& c = GetParam();
    marquetrix::ArtSettings settings;
    settings.Columns = c.columns;
    settings.Symbols = c.symbols;
    settings.Invert = c.invert;
    // The picture is converted to RGB32 so ImagePixelSource gets the same pixel format in every
    // case.
    const QImage image = c.picture().convertToFormat(QImage::Format_RGB32);
    const marquetrix::ArtPicture art = wholeArt(marquetrix::ImagePixelSource(image), settings);
    const std::string text = marquetrix::ArtText(art);

    marquetrix::Catalogue catalogue(folder.file("Data/Data.mdb"));
    const marquetrix::AddedPictures added =
        marquetrix::AddPictureText(catalogue, marquetrix::LibraryFolder(folder.file("Data")), 4, text);
    // First is 2 because the art follows the single older picture in 4.txt, and the category count
    // goes from 1 to 2.
    EXPECT_EQ(added.First, 2);
    EXPECT_EQ(added.Count, 1);
    EXPECT_EQ(catalogue.CountCategory(4), 2);

    std::vector<QStringList> pictures;
    marquetrix::ForEachPicture(folder.file("Data/4.txt"), [&](const std::vector<QString>& lines) {
        pictures.emplace_back(lines.begin(), lines.end());
    });
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0], QStringList{QStringLiteral("an older picture")});
    QStringList made = QString::fromUtf8(text).split(QLatin1Char('\n'));
    // Both sides drop trailing spaces and trailing empty lines, so those are the only differences
    // allowed.
    EXPECT_EQ(withoutTrailingBlanks(pictures[1]), withoutTrailingBlanks(made));
    // The rows above the picture's first ink stay, so the art keeps its place in the frame.
    EXPECT_GE(pictures[1].size(), withoutTrailingBlanks(made).size());
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, ArtInGallery,
    ::testing::Values(GalleryCase{"DiscAscii", discOnBlack, ArtSymbols::Ascii, false, 40},
                      GalleryCase{"DiscBlocks", discOnBlack, ArtSymbols::Blocks, false, 40},
                      GalleryCase{"DiscBraille", discOnBlack, ArtSymbols::Braille, false, 40},
                      GalleryCase{"DiscAllInverted", discOnBlack, ArtSymbols::All, true, 40},
                      GalleryCase{"GradientAsciiInverted", gradientWithBars, ArtSymbols::Ascii, true, 80},
                      GalleryCase{"GradientAll", gradientWithBars, ArtSymbols::All, false, 120}),
    [](const ::testing::TestParamInfo<GalleryCase>& test) { return std::string(test.param.name); });

TEST(ArtInGalleryRefusal, BlankArtIsNoPictureAndChangesNothing)
{
    testsupport::TempDir folder;
    testsupport::WriteBytes(folder.file("Data/1.txt"), "/**********/**********/**********/\r\nx\r\n");
    marquetrix::BuildCatalogue(marquetrix::LibraryFolder(folder.file("Data")));
    // An all-black picture with default settings gives text that AddPictureText must refuse with
    // FormatError.
    QImage black(64, 64, QImage::Format_RGB32);
    black.fill(Qt::black);
    const std::string text =
        marquetrix::ArtText(wholeArt(marquetrix::ImagePixelSource(black), marquetrix::ArtSettings{}));
    marquetrix::Catalogue catalogue(folder.file("Data/Data.mdb"));
    EXPECT_THROW(marquetrix::AddPictureText(catalogue, marquetrix::LibraryFolder(folder.file("Data")), 1, text),
                 marquetrix::FormatError);
    // The count and the file's exact bytes match what was written above, so the refusal changed
    // neither the catalogue nor 1.txt.
    EXPECT_EQ(catalogue.CountCategory(1), 1);
    EXPECT_EQ(testsupport::ReadBytes(folder.file("Data/1.txt")), "/**********/**********/**********/\r\nx\r\n");
}

} // namespace
