// The text-art panel: a picture chosen by the dialog or dropped, a preview that follows the controls, copy, adding
// to the gallery and saving.
#include "forms/panels/ArtPanel.h"

#include "core/Categories.h"
#include "forms/dialogs/FileDialogs.h"
#include "forms/dialogs/ItemDialog.h"
#include "forms/panels/GalleryPanel.h"
#include "forms/shell/Common.h"
#include "forms/shell/ErrorGuard.h"
#include "forms/shell/Form_Main.h"
#include "forms/shell/Messages.h"
#include "forms/widgets/GroupBar.h"
#include "library/Catalogue.h"
#include "library/CategoryFile.h"
#include "picture/ImageFile.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QImage>
#include <QInputDialog>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPainter>
#include <QLineEdit>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QUrl>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

namespace {

QString q(const std::string& s)
{
    return QString::fromStdString(s);
}

// Every character of a text within the symbol set (and line ends).
bool onlyFrom(const QString& text, char32_t first, char32_t last)
{
    for (const char32_t c : text.toUcs4())
        if (c != U'\n' && c != U' ' && (c < first || c > last))
            return false;
    return true;
}

class ArtPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Common::Reset();
        Common::AppPath = dir.path();
        for (const std::int32_t category : marquetrix::CategoryNumbers)
            WriteBytes(dir.file("Data/" + std::to_string(category) + ".txt"),
                       "/**********/**********/**********/\r\nold\r\n");
        marquetrix::BuildCatalogue(marquetrix::LibraryFolder(dir.file("Data")));
        catalogue = std::make_unique<marquetrix::Catalogue>(dir.file("Data/Data.mdb"));
        panel = std::make_unique<ArtPanel>(nullptr);
        panel->resize(529, 401);
        panel->setCatalogueSource([this]() -> marquetrix::Catalogue& { return *catalogue; });

        // A white disc and a grey bar on black: ink above a blank bottom, edges and a middle tone.
        QImage image(240, 180, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(80, 70), 50, 50);
        p.fillRect(150, 20, 60, 100, QColor(200, 60, 40));
        p.end();
        picture = dir.file("disc.png");
        ASSERT_TRUE(image.save(q(picture)));

        FileDialogs::SetAnswerer([this](const FileDialogs::Request& request) -> std::optional<QString> {
            fileRequests.push_back(request);
            if (fileAnswers.empty())
                return std::nullopt;
            const std::optional<QString> answer = fileAnswers.front();
            fileAnswers.pop_front();
            return answer;
        });
        ItemDialog::SetAnswerer([this](const ItemDialog::Request& request) -> std::optional<int> {
            itemRequests.push_back(request);
            return itemAnswer;
        });
        SetMessageHook([this](const ShownMessage& message) {
            messages.push_back(message.text);
            return message.question ? boxResult : 2;
        });
        ErrorGuard::SetBoxHandler([this](const QString& text) { errors.push_back(text); });
    }

    void TearDown() override
    {
        panel.reset();
        catalogue.reset();
        FileDialogs::SetAnswerer({});
        ItemDialog::SetAnswerer({});
        SetMessageHook({});
        ErrorGuard::SetBoxHandler({});
        Common::Reset();
    }

    QSpinBox* width() const { return panel->findChild<QSpinBox*>(QStringLiteral("spnArtWidth")); }
    QComboBox* symbols() const { return panel->findChild<QComboBox*>(QStringLiteral("cmbArtSymbols")); }
    QComboBox* colours() const { return panel->findChild<QComboBox*>(QStringLiteral("cmbArtColors")); }
    QTextEdit* preview() const { return panel->findChild<QTextEdit*>(QStringLiteral("txtArtPreview")); }

    void choose()
    {
        fileAnswers.push_back(q(picture));
        panel->cmdArtPathClick();
        ASSERT_NE(panel->art(), nullptr);
    }

    /// Lets the event loop run until the preview shows the controls' art.
    void settle()
    {
        QElapsedTimer clock;
        clock.start();
        while (panel->previewPending() && clock.elapsed() < 30000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_FALSE(panel->previewPending());
    }

    TempDir dir;
    std::string picture;
    std::unique_ptr<marquetrix::Catalogue> catalogue;
    std::unique_ptr<ArtPanel> panel;
    std::deque<std::optional<QString>> fileAnswers;
    std::vector<FileDialogs::Request> fileRequests;
    std::vector<ItemDialog::Request> itemRequests;
    std::optional<int> itemAnswer;
    std::vector<QString> messages;
    std::vector<QString> errors;
    int boxResult = 6;
};

TEST_F(ArtPanelTest, ChosenPictureShowsItsArtAtOnce)
{
    choose();
    EXPECT_TRUE(errors.empty());
    const marquetrix::ArtPicture& art = *panel->art();
    EXPECT_EQ(art.Columns, 80);
    EXPECT_EQ(art.Rows, marquetrix::ArtRows(80, 240, 180));
    const QStringList rows =
        preview()->toPlainText().split(QChar::ParagraphSeparator).join(QLatin1Char('\n')).split(QLatin1Char('\n'));
    ASSERT_EQ(rows.size(), art.Rows);
    for (const QString& row : rows)
        EXPECT_EQ(row.toUcs4().size(), 80);
    EXPECT_EQ(preview()->toPlainText(), QString::fromStdString(marquetrix::ArtText(art)).chopped(1));
}

struct FollowCase {
    const char* name;
    int width;
    int symbols;
    char32_t first;
    char32_t last;
};

class PreviewFollows : public ArtPanelTest, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(PreviewFollows, TheWidthAndSymbols)
{
    const FollowCase& c = GetParam();
    choose();
    width()->setValue(c.width);
    symbols()->setCurrentIndex(c.symbols);
    EXPECT_TRUE(panel->previewPending());
    settle();
    const marquetrix::ArtPicture& art = *panel->art();
    EXPECT_EQ(art.Columns, c.width);
    EXPECT_EQ(art.Rows, marquetrix::ArtRows(c.width, 240, 180));
    const QString shown = preview()->toPlainText();
    EXPECT_EQ(shown, QString::fromStdString(marquetrix::ArtText(art)).chopped(1));
    EXPECT_TRUE(onlyFrom(shown, c.first, c.last)) << shown.toStdString();
    EXPECT_TRUE(errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Controls, PreviewFollows,
                         ::testing::Values(FollowCase{"AsciiNarrow", 24, 0, U' ', U'~'},
                                           FollowCase{"BlocksWide", 120, 1, U'\u2580', U'\u259F'},
                                           FollowCase{"Braille", 50, 2, U'\u2800', U'\u28FF'},
                                           FollowCase{"OneColumn", 1, 0, U' ', U'~'}),
                         [](const ::testing::TestParamInfo<FollowCase>& info) { return std::string(info.param.name); });

TEST_F(ArtPanelTest, TypingAWidthMakesOnePreviewOfTheLastValue)
{
    choose();
    int shown = 0;
    QObject::connect(panel.get(), &ArtPanel::previewShown, [&shown] { ++shown; });
    for (const int w : {6, 64, 7, 72})
        width()->setValue(w);
    settle();
    EXPECT_EQ(panel->art()->Columns, 72);
    EXPECT_EQ(shown, 1);
}

TEST_F(ArtPanelTest, ColouredPreviewPaintsTheCellsColours)
{
    choose();
    colours()->setCurrentIndex(3);
    settle();
    ASSERT_TRUE(panel->art()->Coloured);
    // The red bar's cells carry a red in the preview's text formats.
    bool sawRed = false;
    for (QTextBlock block = preview()->document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QColor fg = it.fragment().charFormat().foreground().color();
            const QColor bg = it.fragment().charFormat().background().color();
            sawRed |= (fg.red() > 150 && fg.green() < 110) || (bg.red() > 150 && bg.green() < 110);
        }
    EXPECT_TRUE(sawRed);
}

TEST_F(ArtPanelTest, TallArtShowsItsTopAndCopiesAll)
{
    QImage tall(40, 240, QImage::Format_RGB32);
    for (int y = 0; y < tall.height(); ++y)
        for (int x = 0; x < tall.width(); ++x)
            tall.setPixel(x, y, qRgb(y, (x * 6) % 256, 128));
    ASSERT_TRUE(tall.save(q(dir.file("tall.png"))));
    width()->setValue(400);
    panel->choosePicture(q(dir.file("tall.png")));
    ASSERT_NE(panel->art(), nullptr);
    EXPECT_EQ(panel->art()->Rows, 1200);
    EXPECT_EQ(preview()->document()->blockCount(), 500);
    panel->cmdArtCopyClick();
    EXPECT_EQ(QApplication::clipboard()->text().count(QLatin1Char('\n')), 1200);
    EXPECT_TRUE(errors.empty());
}

TEST_F(ArtPanelTest, CopyGivesThePlainText)
{
    choose();
    colours()->setCurrentIndex(3);
    settle();
    QApplication::clipboard()->clear();
    panel->cmdArtCopyClick();
    const QString copied = QApplication::clipboard()->text();
    EXPECT_EQ(copied, QString::fromStdString(marquetrix::ArtText(*panel->art())));
    EXPECT_FALSE(copied.contains(QChar(0x1B)));
    EXPECT_TRUE(messages.empty());
}

TEST_F(ArtPanelTest, CopyRightAfterAChangeTakesTheNewArt)
{
    choose();
    width()->setValue(33);
    ASSERT_TRUE(panel->previewPending());
    panel->cmdArtCopyClick();
    const QStringList rows = QApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows.first().size(), 33);
    EXPECT_EQ(panel->art()->Columns, 33);
    settle();
    EXPECT_EQ(panel->art()->Columns, 33);
}

TEST_F(ArtPanelTest, AddingToTheGalleryAddsOnePictureThatReadsBack)
{
    choose();
    colours()->setCurrentIndex(3); // the gallery gets black and white whatever the preview shows
    settle();
    itemAnswer = 2; // "卡通", category 4
    panel->cmdArtAddClick();
    ASSERT_EQ(itemRequests.size(), 1u);
    EXPECT_EQ(itemRequests[0].items.size(), 7);
    EXPECT_EQ(itemRequests[0].items[2], QStringLiteral("卡通"));
    EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
    EXPECT_EQ(catalogue->CountCategory(4), 2);
    for (const std::int32_t other : {1, 2, 3, 6, 7, 8})
        EXPECT_EQ(catalogue->CountCategory(other), 1);

    marquetrix::ArtSettings mono = panel->settings();
    mono.Colors = marquetrix::ArtColors::None;
    mono.Invert = true;
    const QStringList made =
        QString::fromStdString(marquetrix::ArtText(marquetrix::MakeArtFromFile(
                                   picture, mono, marquetrix::ImageReaders(marquetrix::PngDecoding::Rows))))
            .split('\n');
    std::vector<QStringList> pictures;
    marquetrix::ForEachPicture(dir.file("Data/4.txt"), [&](const std::vector<QString>& lines) {
        pictures.emplace_back(lines.begin(), lines.end());
    });
    ASSERT_EQ(pictures.size(), 2u);
    ASSERT_LE(pictures[1].size(), made.size());
    for (qsizetype i = 0; i < made.size(); ++i) {
        QString want = made[i];
        QString got = pictures[1].value(i);
        while (want.endsWith(' '))
            want.chop(1);
        while (got.endsWith(' '))
            got.chop(1);
        EXPECT_EQ(got, want) << "row " << i;
    }
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("2"))) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(QStringLiteral("卡通"))) << messages[0].toStdString();
}

// The category question is a small dialog: no maximise button, and its whole title fits beside the window system's
// buttons.
TEST(ArtCategoryDialog, CannotBeMaximisedAndShowsItsWholeTitle)
{
    QInputDialog dialog;
    ItemDialog::Prepare(dialog, {QStringLiteral("加入图库"), QStringLiteral("分类:"), {QStringLiteral("卡通")}, 0});
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    QFont bold = dialog.font();
    bold.setBold(true);
    EXPECT_GT(dialog.minimumWidth(),
              QFontMetrics(bold).horizontalAdvance(QStringLiteral("加入图库 \u2014 Marquetrix")));
}

TEST_F(ArtPanelTest, FromTheGroupBarIntoTheGalleryShownThere)
{
    panel.reset();
    TfrmMain window(dir.path(), [](GalleryPanel& g) { g.StartUpLoad(); });
    window.RzGroupBar1->clickItem(1, 2);
    ASSERT_FALSE(window.pnTool->isHidden());
    QWidget* front = nullptr;
    for (QObject* child : window.pnTool->children())
        if (auto* w = qobject_cast<QWidget*>(child); w != nullptr && !w->isHidden())
            front = w;
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front, window.art());
    EXPECT_EQ(front->objectName(), QStringLiteral("pnToolArt"));

    window.art()->choosePicture(q(picture));
    itemAnswer = 5; // "象征", category 7
    window.art()->cmdArtAddClick();
    EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
    window.RzGroupBar1->clickItem(0, 5);
    EXPECT_EQ(Common::GroupId, 7);
    GalleryPanel* gallery = window.gallery();
    EXPECT_EQ(gallery->navigator().countText(), "2");
    gallery->cmdPicLastClick();
    marquetrix::ArtSettings mono = window.art()->settings();
    mono.Colors = marquetrix::ArtColors::None;
    mono.Invert = true;
    QStringList made =
        QString::fromStdString(marquetrix::ArtText(marquetrix::MakeArtFromFile(
                                   picture, mono, marquetrix::ImageReaders(marquetrix::PngDecoding::Rows))))
            .split('\n');
    QStringList shown = window.findChild<QPlainTextEdit*>(QStringLiteral("txtASCII"))->toPlainText().split('\n');
    for (QStringList* lines : {&made, &shown}) {
        for (QString& line : *lines)
            while (line.endsWith(' '))
                line.chop(1);
        while (!lines->isEmpty() && lines->last().isEmpty())
            lines->removeLast();
    }
    EXPECT_EQ(shown, made);
}

TEST_F(ArtPanelTest, CancelledCategoryOrMissingPictureAddsNothing)
{
    panel->cmdArtAddClick();
    EXPECT_TRUE(itemRequests.empty());
    ASSERT_EQ(messages.size(), 1u); // "Please select an image first."
    choose();
    itemAnswer.reset();
    panel->cmdArtAddClick();
    EXPECT_EQ(itemRequests.size(), 1u);
    for (const std::int32_t category : marquetrix::CategoryNumbers)
        EXPECT_EQ(catalogue->CountCategory(category), 1);
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(ArtPanelTest, BlankArtIsRefusedWithANotice)
{
    // The gallery's art is dark on light, so a white picture gives no ink at all.
    QImage white(32, 32, QImage::Format_RGB32);
    white.fill(Qt::white);
    ASSERT_TRUE(white.save(q(dir.file("white.png"))));
    panel->choosePicture(q(dir.file("white.png")));
    itemAnswer = 0;
    panel->cmdArtAddClick();
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(catalogue->CountCategory(1), 1);
    EXPECT_EQ(ReadBytes(dir.file("Data/1.txt")), "/**********/**********/**********/\r\nold\r\n");
}

TEST_F(ArtPanelTest, UnreadablePictureIsToldByNameAndThePreviousChoiceStays)
{
    choose();
    const std::string before = marquetrix::ArtText(*panel->art());
    const std::string bad = testsupport::DataFile("bad/html/truncated_png_rows.png");
    ErrorGuard::Run([&] { panel->choosePicture(q(bad)); });
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("truncated_png_rows.png"))) << errors[0].toStdString();
    EXPECT_EQ(marquetrix::ArtText(*panel->art()), before);
    EXPECT_EQ(panel->findChild<QLineEdit*>(QStringLiteral("txtArtPath"))->text(), q(picture));
}

// Pictures cut short or with damaged data: told by name, and the art of the picture chosen before stays.
TEST_F(ArtPanelTest, DamagedPicturesAreToldByNameAndThePreviousArtStays)
{
    choose();
    const std::string before = marquetrix::ArtText(*panel->art());
    const std::string jpeg = ReadBytes(testsupport::DataFile("good/html/jpeg/colour_420_progressive.jpg"));
    const std::string gif = ReadBytes(testsupport::DataFile("good/html/gif/plain.gif"));
    WriteBytes(dir.file("cut.jpg"), jpeg.substr(0, jpeg.size() - 40));
    WriteBytes(dir.file("cut.gif"), gif.substr(0, gif.size() / 2));
    for (const std::string& bad : {dir.file("cut.jpg"), dir.file("cut.gif"),
                                   testsupport::DataFile("bad/html/gif_data_ends_before_last_row.gif")}) {
        errors.clear();
        ErrorGuard::Run([&] { panel->choosePicture(q(bad)); });
        ASSERT_EQ(errors.size(), 1u) << bad;
        EXPECT_TRUE(errors[0].contains(q(bad))) << errors[0].toStdString();
        EXPECT_TRUE(errors[0].contains(QStringLiteral("cut short"))) << errors[0].toStdString();
        EXPECT_EQ(marquetrix::ArtText(*panel->art()), before);
        EXPECT_EQ(panel->findChild<QLineEdit*>(QStringLiteral("txtArtPath"))->text(), q(picture));
    }
}

TEST_F(ArtPanelTest, DroppedPictureIsChosen)
{
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(q(picture))});
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(panel.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    drop.setAccepted(false);
    QApplication::sendEvent(panel.get(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    ASSERT_NE(panel->art(), nullptr);
    EXPECT_EQ(panel->art()->Columns, 80);
    EXPECT_TRUE(errors.empty());
}

TEST_F(ArtPanelTest, PictureDroppedOnThePreviewIsChosenToo)
{
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(q(picture))});
    QWidget* box = preview()->viewport();
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    drop.setAccepted(false);
    QApplication::sendEvent(box, &drop);
    ASSERT_NE(panel->art(), nullptr);
    EXPECT_EQ(panel->findChild<QLineEdit*>(QStringLiteral("txtArtPath"))->text(), q(picture));
}

struct SaveCase {
    const char* name;
    const char* file;
    int colours;
    std::function<std::string(const marquetrix::ArtPicture&)> expected;
};

class SavedArt : public ArtPanelTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SavedArt, IsWrittenInTheFormatItsNameSays)
{
    const SaveCase& c = GetParam();
    choose();
    colours()->setCurrentIndex(c.colours);
    settle();
    const std::string out = dir.file(c.file);
    fileAnswers.push_back(q(out));
    panel->cmdArtSaveClick();
    EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
    EXPECT_EQ(ReadBytes(out), c.expected(*panel->art()));
}

INSTANTIATE_TEST_SUITE_P(
    Formats, SavedArt,
    ::testing::Values(SaveCase{"Text", "art.txt", 0, [](const auto& a) { return marquetrix::ArtText(a); }},
                      SaveCase{"ColouredAsText", "art.txt", 3, [](const auto& a) { return marquetrix::ArtText(a); }},
                      SaveCase{
                          "Ansi256", "art.ans", 2,
                          [](const auto& a) { return marquetrix::ArtAnsi(a, marquetrix::ArtColors::TwoFiftySix); }},
                      SaveCase{"Html", "art.HTML", 3, [](const auto& a) { return marquetrix::ArtHtml(a, "disc"); }}),
    [](const ::testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

TEST_F(ArtPanelTest, SavingOverAFileAsksAndNeverReplacesThePicture)
{
    choose();
    const std::string out = dir.file("kept.txt");
    WriteBytes(out, "keep me");
    boxResult = 7;
    fileAnswers.push_back(q(out));
    panel->cmdArtSaveClick();
    EXPECT_EQ(ReadBytes(out), "keep me");
    ASSERT_EQ(messages.size(), 1u);

    const std::string image = ReadBytes(picture);
    fileAnswers.push_back(q(picture));
    panel->cmdArtSaveClick();
    EXPECT_EQ(ReadBytes(picture), image);
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_TRUE(errors.empty());
}

} // namespace
