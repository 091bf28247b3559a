// The picture button alone, linked without the program's shell: it carries its own pictures and draws its caption
// in the font it inherits.
#include "forms/widgets/PictureButton.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <set>

namespace {

// How many colours a grab of the button holds: a button without its pictures is one flat colour.
std::size_t colours(PictureButton& button)
{
    const QImage image = button.grab().toImage();
    std::set<QRgb> seen;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            seen.insert(image.pixel(x, y));
    return seen.size();
}

TEST(PictureButton, DrawsItsOwnPicturesForEachLook)
{
    QWidget window;
    auto* button = new PictureButton(&window);
    button->setGeometry(0, 0, 54, 26);
    window.show();
    ASSERT_EQ(button->pictureSet(), QStringLiteral("54x26"));
    const QImage normal = button->grab().toImage();
    EXPECT_GT(colours(*button), 8U);
    button->setEnabled(false);
    EXPECT_EQ(button->look(), PictureButton::Look::Disabled);
    EXPECT_NE(button->grab().toImage(), normal);
    // The title strip's glyphs have pictures of their own too.
    button->setEnabled(true);
    button->setGlyph(PictureButton::Glyph::Close);
    EXPECT_GT(colours(*button), 8U);
    EXPECT_NE(button->grab().toImage(), normal);
}

TEST(PictureButton, CaptionIsTheInheritedFontInBoldTwelvePixels)
{
    QWidget window;
    QFont windowFont(QStringLiteral("DejaVu Sans"));
    windowFont.setPixelSize(20);
    window.setFont(windowFont);
    PictureButton button(&window);
    EXPECT_EQ(button.font().family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(button.font().pixelSize(), 12);
    EXPECT_TRUE(button.font().bold());
    button.setCaptionPixelSize(11);
    EXPECT_EQ(button.captionPixelSize(), 11);
    EXPECT_TRUE(button.font().bold());
}

} // namespace
