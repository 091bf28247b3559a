// The text-art panel: a picture chosen by the dialog or dropped, a preview that follows the controls and fits its
// box, the busy sign, copy, adding to the gallery, saving (also as a PNG picture) and the panel's keys.
#include "forms/panels/ArtPanel.h"

#include "forms/panels/ArtDrawing.h"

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
#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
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

// Paths in this file are std::string; fromStdString reads them as UTF-8.
QString q(const std::string& s)
{
    return QString::fromStdString(s);
}

// Every character of a text within the symbol set (and line ends).
bool onlyFrom(const QString& text, char32_t first, char32_t last)
{
    // Working in UCS-4 counts each block or braille character as one unit. Spaces and line ends
    // pass whatever the range, so blank cells never fail the check. For example, braille text with
    // spaces passes for U+2800 to U+28FF.
    for (const char32_t c : text.toUcs4())
        if (c != U'\n' && c != U' ' && (c < first || c > last))
            return false;
    return true;
}

// Fixture that gives the panel a program folder with a built catalogue and a drawn test picture.
// It installs answerers for the file dialog, the category dialog, message boxes and the error box.
// Answers are queued in fileAnswers and consumed in order; itemAnswer and boxResult answer each
// time they are asked.
class ArtPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Common is reset before AppPath points at this test's folder, so no group or path from an
        // earlier test carries over.
        Common::Reset();
        Common::AppPath = dir.path();
        // Each category file gets the same content. The tests that follow expect CountCategory to
        // report 1 for every category from it, and 2 once the panel adds a picture.
        for (const std::int32_t category : marquetrix::CategoryNumbers)
            WriteBytes(dir.file("Data/" + std::to_string(category) + ".txt"),
                       "/**********/**********/**********/\r\nold\r\n");
        // The catalogue is built from the text files first and then opened. The panel reaches it
        // only through the source lambda, which returns the member by reference.
        marquetrix::BuildCatalogue(marquetrix::LibraryFolder(dir.file("Data")));
        catalogue = std::make_unique<marquetrix::Catalogue>(dir.file("Data/Data.mdb"));
        panel = std::make_unique<ArtPanel>(nullptr);
        panel->resize(529, 401);
        // The lambda returns *catalogue, so catalogue must outlive the panel; TearDown resets the
        // panel first.
        panel->setCatalogueSource([this]() -> marquetrix::Catalogue& { return *catalogue; });

        // A white disc and a grey bar on black: ink above a blank bottom, edges and a middle tone.
        QImage image(240, 180, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        // The disc spans x 30 to 130 and y 20 to 120, above the picture's blank bottom rows 120 to
        // 179.
        p.drawEllipse(QPointF(80, 70), 50, 50);
        // The bar's colour 200,60,40 meets the coloured preview test's rule of red above 150 and
        // green below 110.
        p.fillRect(150, 20, 60, 100, QColor(200, 60, 40));
        p.end();
        picture = dir.file("disc.png");
        ASSERT_TRUE(image.save(q(picture)));

        // Every request is recorded, open and save alike. Answers come from the front of the
        // queue, and an empty queue answers nullopt. For example,
        // SaveOffersPngBesideTheOtherKindsAndSuggestsThePicturesName queues nothing for its two
        // saves, so both get nullopt.
        FileDialogs::SetAnswerer([this](const FileDialogs::Request& request) -> std::optional<QString> {
            fileRequests.push_back(request);
            if (fileAnswers.empty())
                return std::nullopt;
            const std::optional<QString> answer = fileAnswers.front();
            fileAnswers.pop_front();
            return answer;
        });
        // Every call gets the same itemAnswer; after reset() it returns nullopt.
        ItemDialog::SetAnswerer([this](const ItemDialog::Request& request) -> std::optional<int> {
            itemRequests.push_back(request);
            return itemAnswer;
        });
        // Question boxes answer boxResult and other boxes answer 2. Every text is recorded either
        // way, so tests count notices by messages.size().
        SetMessageHook([this](const ShownMessage& message) {
            messages.push_back(message.text);
            return message.question ? boxResult : 2;
        });
        ErrorGuard::SetBoxHandler([this](const QString& text) { errors.push_back(text); });
    }

    // The panel goes before the catalogue its source lambda refers to, and the handlers are
    // cleared before Common is reset.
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

    // Each accessor looks the control up by object name and returns null if the panel has none of
    // that name.
    QSpinBox* width() const { return panel->findChild<QSpinBox*>(QStringLiteral("spnArtWidth")); }
    QComboBox* symbols() const { return panel->findChild<QComboBox*>(QStringLiteral("cmbArtSymbols")); }
    QComboBox* colours() const { return panel->findChild<QComboBox*>(QStringLiteral("cmbArtColors")); }
    QTextEdit* preview() const { return panel->findChild<QTextEdit*>(QStringLiteral("txtArtPreview")); }
    QCheckBox* fit() const { return panel->findChild<QCheckBox*>(QStringLiteral("chkArtFit")); }
    QSpinBox* fontSize() const { return panel->findChild<QSpinBox*>(QStringLiteral("spnArtFontSize")); }
    QComboBox* dither() const { return panel->findChild<QComboBox*>(QStringLiteral("cmbArtDither")); }
    QComboBox* ground() const { return panel->findChild<QComboBox*>(QStringLiteral("cmbArtBackground")); }
    QLabel* busySign() const { return panel->findChild<QLabel*>(QStringLiteral("labArtBusy")); }

    /// A picture of one colour, written as PNG under the test's folder.
    std::string plainPicture(const std::string& name, int w, int h, QColor colour)
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(colour);
        const std::string path = dir.file(name);
        EXPECT_TRUE(image.save(q(path)));
        return path;
    }

    // Queues the picture's path as the answer to the open dialog that cmdArtPathClick asks.
    void choose()
    {
        fileAnswers.push_back(q(picture));
        panel->cmdArtPathClick();
        ASSERT_NE(panel->art(), nullptr);
    }

    /// Lets the event loop run until the preview shows the controls' art.
    void settle()
    {
        // Polls the event loop in steps of at most 20 ms for up to 30 seconds while a preview is
        // pending, and fails the test if one is still pending after that.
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

// The default width is 80 columns, and the rows follow from ArtRows for the 240 by 180 picture.
TEST_F(ArtPanelTest, ChosenPictureShowsItsArtAtOnce)
{
    choose();
    EXPECT_TRUE(errors.empty());
    const marquetrix::ArtPicture& art = *panel->art();
    EXPECT_EQ(art.Columns, 80);
    EXPECT_EQ(art.Rows, marquetrix::ArtRows(80, 240, 180));
    // The preview's text may separate rows with U+2029 or with line ends, so both are joined into
    // line ends before splitting.
    const QStringList rows =
        preview()->toPlainText().split(QChar::ParagraphSeparator).join(QLatin1Char('\n')).split(QLatin1Char('\n'));
    ASSERT_EQ(rows.size(), art.Rows);
    for (const QString& row : rows)
        EXPECT_EQ(row.toUcs4().size(), 80);
    // ArtText ends every row with a line end, the last one included, as the copy test's count of
    // 1200 line ends for 1200 rows shows. chopped(1) drops that final line end, which the preview
    // does not show.
    EXPECT_EQ(preview()->toPlainText(), QString::fromStdString(marquetrix::ArtText(art)).chopped(1));
}

struct FollowCase {
    const char* name;
    int width;
    int symbols;
    char32_t first;
    char32_t last;
};

// Parameterised form of the fixture: each FollowCase gives a width, a symbol set index and the
// code point range its art must stay within.
class PreviewFollows : public ArtPanelTest, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(PreviewFollows, TheWidthAndSymbols)
{
    const FollowCase& c = GetParam();
    choose();
    width()->setValue(c.width);
    symbols()->setCurrentIndex(c.symbols);
    // Changing the controls only schedules the preview, so it is pending until settle lets the
    // event loop run.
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

// The cases cover symbol index 0 with printable ASCII, index 1 with U+2580 to U+259F, and index 2
// with braille at U+2800 to U+28FF. The width-1 case tests the one-column edge.
INSTANTIATE_TEST_SUITE_P(Controls, PreviewFollows,
                         ::testing::Values(FollowCase{"AsciiNarrow", 24, 0, U' ', U'~'},
                                           FollowCase{"BlocksWide", 120, 1, U'\u2580', U'\u259F'},
                                           FollowCase{"Braille", 50, 2, U'\u2800', U'\u28FF'},
                                           FollowCase{"OneColumn", 1, 0, U' ', U'~'}),
                         [](const ::testing::TestParamInfo<FollowCase>& test) { return std::string(test.param.name); });

// Four width changes made without the event loop running must produce one shown preview, for the
// last value of 72.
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
    // With colour index 3 the art is coloured, which the ASSERT on Coloured confirms before the
    // preview's formats are read.
    colours()->setCurrentIndex(3);
    settle();
    ASSERT_TRUE(panel->art()->Coloured);
    // The red bar's cells carry a red in the preview's text formats.
    bool sawRed = false;
    // Walks every fragment of every block and takes both the foreground and the background of its
    // format, since a cell's red may be either.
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
    // At width 400 this 40 by 240 picture gives 1200 rows. The preview holds 500 blocks, and the
    // copy must still carry all 1200 rows.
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
    // The plain text must carry no 0x1B character even though the art is coloured.
    EXPECT_FALSE(copied.contains(QChar(0x1B)));
    EXPECT_TRUE(messages.empty());
}

TEST_F(ArtPanelTest, CopyRightAfterAChangeTakesTheNewArt)
{
    choose();
    width()->setValue(33);
    ASSERT_TRUE(panel->previewPending());
    // The copy is made while the preview is still pending, yet its first row already has the new
    // 33 columns. The art kept after settle has the same width.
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
    // The category question lists 7 items, one per category the counts below check: 4 plus 1, 2,
    // 3, 6, 7 and 8.
    EXPECT_EQ(itemRequests[0].items.size(), 7);
    EXPECT_EQ(itemRequests[0].items[2], QStringLiteral("卡通"));
    EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
    EXPECT_EQ(catalogue->CountCategory(4), 2);
    for (const std::int32_t other : {1, 2, 3, 6, 7, 8})
        EXPECT_EQ(catalogue->CountCategory(other), 1);

    // Builds the art again from the same file with no colours and inverted, which is the form
    // expected in the gallery file.
    marquetrix::ArtSettings mono = panel->settings();
    mono.Colors = marquetrix::ArtColors::None;
    mono.Invert = true;
    const QStringList made =
        QString::fromStdString(marquetrix::ArtText(marquetrix::MakeArtFromFile(
                                   picture, mono, marquetrix::ImageReaders(marquetrix::PngDecoding::Rows))))
            .split('\n');
    // pictures[0] is the "old" entry from SetUp, and pictures[1] is the one the panel added.
    std::vector<QStringList> pictures;
    marquetrix::ForEachPicture(dir.file("Data/4.txt"), [&](const std::vector<QString>& lines) {
        pictures.emplace_back(lines.begin(), lines.end());
    });
    ASSERT_EQ(pictures.size(), 2u);
    ASSERT_LE(pictures[1].size(), made.size());
    // Trailing spaces are trimmed on both sides before comparing. QStringList::value gives an
    // empty string past the stored lines, so the empty piece after made's last line end still
    // compares equal.
    for (qsizetype i = 0; i < made.size(); ++i) {
        QString want = made[i];
        QString got = pictures[1].value(i);
        while (want.endsWith(' '))
            want.chop(1);
        while (got.endsWith(' '))
            got.chop(1);
        EXPECT_EQ(got, want) << "row " << i;
    }
    // The one notice must name the new count and the category.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("2"))) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(QStringLiteral("卡通"))) << messages[0].toStdString();
}

// The category question is a small dialog: no maximise button, and its whole title fits beside the window system's
// buttons.
TEST(ArtCategoryDialog, CannotBeMaximisedAndShowsItsWholeTitle)
{
    // This is a plain test with no fixture. Prepare applies the request to an ordinary
    // QInputDialog, and its minimum width must exceed the bold width of the title and its suffix.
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
    // This test uses the art panel inside a full main window instead of the fixture's own panel,
    // which is dropped here.
    panel.reset();
    TfrmMain window(dir.path(), [](GalleryPanel& g) { g.StartUpLoad(); });
    window.RzGroupBar1->clickItem(1, 2);
    ASSERT_FALSE(window.pnTool->isHidden());
    QWidget* front = nullptr;
    // The loop keeps the last child of pnTool that is not hidden, and that child must be the art
    // panel.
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
    // Showing the gallery's group for category 7 must set GroupId to 7 and count two pictures
    // there: the old one and the one just added.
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
    // The stored picture and the text box may differ in trailing spaces and trailing empty lines,
    // so both lists are trimmed the same way before comparing.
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
    // Without a chosen picture, adding shows one notice and never asks for a category.
    panel->cmdArtAddClick();
    EXPECT_TRUE(itemRequests.empty());
    ASSERT_EQ(messages.size(), 1u); // "Please select an image first."
    choose();
    // With no category answer the add is abandoned: every category still counts 1 and no further
    // message appears.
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
    // The category file keeps its exact bytes, so a refused add writes nothing.
    EXPECT_EQ(ReadBytes(dir.file("Data/1.txt")), "/**********/**********/**********/\r\nold\r\n");
}

TEST_F(ArtPanelTest, UnreadablePictureIsToldByNameAndThePreviousChoiceStays)
{
    choose();
    const std::string before = marquetrix::ArtText(*panel->art());
    const std::string bad = testsupport::DataFile("bad/html/truncated_png_rows.png");
    // ErrorGuard::Run turns the failure into one recorded box. The art and the path field must
    // stay those of the picture chosen before.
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
    // The JPEG loses its last 40 bytes and the GIF keeps only its first half.
    WriteBytes(dir.file("cut.jpg"), jpeg.substr(0, jpeg.size() - 40));
    WriteBytes(dir.file("cut.gif"), gif.substr(0, gif.size() / 2));
    for (const std::string& bad : {dir.file("cut.jpg"), dir.file("cut.gif"),
                                   testsupport::DataFile("bad/html/gif_data_ends_before_last_row.gif")}) {
        errors.clear();
        ErrorGuard::Run([&] { panel->choosePicture(q(bad)); });
        ASSERT_EQ(errors.size(), 1u) << bad;
        // The box names the full path and says the data was cut short.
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
    // A QEvent starts out accepted, so acceptance is cleared first. Only the panel's own handling
    // can then make isAccepted true.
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
    // The events go to the preview's viewport, the widget under the pointer inside the text box.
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

// expected gives the exact bytes the saved file must hold for the art as finally made.
struct SaveCase {
    const char* name;
    const char* file;
    int colours;
    std::function<std::string(const marquetrix::ArtPicture&)> expected;
};

class SavedArt : public ArtPanelTest, public ::testing::WithParamInterface<SaveCase> {};

// The format follows the chosen file's extension, so art.HTML with an upper-case extension is
// still written as HTML. Coloured art saved as .txt is written as plain text.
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

// The Ansi256 case picks colour index 2 and expects ArtAnsi with TwoFiftySix colours. The HTML
// case expects "disc", the picture's base name.
INSTANTIATE_TEST_SUITE_P(
    Formats, SavedArt,
    ::testing::Values(SaveCase{"Text", "art.txt", 0, [](const auto& a) { return marquetrix::ArtText(a); }},
                      SaveCase{"ColouredAsText", "art.txt", 3, [](const auto& a) { return marquetrix::ArtText(a); }},
                      SaveCase{
                          "Ansi256", "art.ans", 2,
                          [](const auto& a) { return marquetrix::ArtAnsi(a, marquetrix::ArtColors::TwoFiftySix); }},
                      SaveCase{"Html", "art.HTML", 3, [](const auto& a) { return marquetrix::ArtHtml(a, "disc"); }}),
    [](const ::testing::TestParamInfo<SaveCase>& test) { return std::string(test.param.name); });

TEST_F(ArtPanelTest, SavingOverAFileAsksAndNeverReplacesThePicture)
{
    choose();
    const std::string out = dir.file("kept.txt");
    WriteBytes(out, "keep me");
    // With the question answered 7, the test expects the existing file to keep its bytes after one
    // message.
    boxResult = 7;
    fileAnswers.push_back(q(out));
    panel->cmdArtSaveClick();
    EXPECT_EQ(ReadBytes(out), "keep me");
    ASSERT_EQ(messages.size(), 1u);

    const std::string image = ReadBytes(picture);
    // Choosing the source picture itself as the target must leave the picture's bytes intact and
    // add a second message.
    fileAnswers.push_back(q(picture));
    panel->cmdArtSaveClick();
    EXPECT_EQ(ReadBytes(picture), image);
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_TRUE(errors.empty());
}

// The preview shows all of the art inside its box at any width, its cells keeping the font's shape: a white square
// drawn in full blocks covers a rectangle of the same shape at every width, touching the box's sides or its top and
// bottom.
class FittedPreview : public ArtPanelTest, public ::testing::WithParamInterface<int> {};

// Fills the 400 by 400 white picture with full blocks. The ink is the bounding box of viewport
// pixels whose grey is above 100, and it must sit inside the box with room on every side. It must
// reach within 12 pixels of the box in at least one direction, and its aspect must match the art's
// cell shape within 3 percent.
TEST_P(FittedPreview, ShowsAllOfTheArtInTheCellsShape)
{
    const int columns = GetParam();
    const std::string white = plainPicture("white.png", 400, 400, Qt::white);
    symbols()->setCurrentIndex(1);
    width()->setValue(columns);
    panel->choosePicture(q(white));
    settle();
    ASSERT_TRUE(fit()->isChecked());
    const marquetrix::ArtPicture& art = *panel->art();
    ASSERT_EQ(art.Columns, columns);

    const QImage shown = preview()->viewport()->grab().toImage();
    // A default QRect is empty, and uniting an empty rect with a pixel gives that pixel, so ink
    // grows from the first bright pixel found.
    QRect ink;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (qGray(shown.pixel(x, y)) > 100)
                ink |= QRect(x, y, 1, 1);
    ASSERT_FALSE(ink.isEmpty());
    // All of it inside, with room around it.
    EXPECT_GT(ink.left(), 0);
    EXPECT_GT(ink.top(), 0);
    EXPECT_LT(ink.right(), shown.width() - 1);
    EXPECT_LT(ink.bottom(), shown.height() - 1);
    // As large as the box allows.
    EXPECT_TRUE(ink.width() >= shown.width() - 12 || ink.height() >= shown.height() - 12)
        << ink.width() << "x" << ink.height() << " in " << shown.width() << "x" << shown.height();
    // The shape of its cells in the chosen font.
    const QSize cell = ArtDrawing::CellSize(ArtDrawing::LookOf(panel->settings(), fontSize()->value()).font);
    // The expected aspect is columns times cell width over rows times cell height, taken from the
    // font that LookOf gives for the current settings and size.
    const double want = static_cast<double>(art.Columns * cell.width()) / (art.Rows * cell.height());
    EXPECT_NEAR(static_cast<double>(ink.width()) / ink.height(), want, want * 0.03)
        << ink.width() << "x" << ink.height();
    EXPECT_EQ(preview()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

// Widths from 40 to 400 columns, the last being the same width the tall-art tests use.
INSTANTIATE_TEST_SUITE_P(Widths, FittedPreview, ::testing::Values(40, 80, 120, 400));

TEST_F(ArtPanelTest, AtAFontSizeThePreviewShowsTheTextAtThatSizeAndScrolls)
{
    // The width is set before the picture is chosen, so the first art is already 120 columns wide.
    width()->setValue(120);
    choose();
    settle();
    // With fitting off, the preview uses the pixel size set in the spin box and may scroll
    // horizontally.
    fit()->setChecked(false);
    fontSize()->setValue(20);
    EXPECT_EQ(preview()->document()->defaultFont().pixelSize(), 20);
    EXPECT_EQ(preview()->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_EQ(preview()->toPlainText(), QString::fromStdString(marquetrix::ArtText(*panel->art())).chopped(1));
    // 120 columns of 20-pixel characters are wider than the box: it scrolls instead of shrinking them.
    panel->show();
    QApplication::processEvents();
    EXPECT_GT(preview()->horizontalScrollBar()->maximum(), 0);
    EXPECT_TRUE(errors.empty());
}

// A large picture takes a while: the sign shows while its art is made, and the window keeps answering meanwhile.
TEST_F(ArtPanelTest, BusySignShowsWhileArtIsMadeAndTheWindowKeepsAnswering)
{
    // A 2400 by 1600 picture patterned from its coordinates, large enough for the art to take a
    // while.
    QImage large(2400, 1600, QImage::Format_RGB32);
    for (int y = 0; y < large.height(); ++y)
        for (int x = 0; x < large.width(); ++x)
            large.setPixel(x, y, qRgb(x % 256, y % 256, (x ^ y) % 256));
    ASSERT_TRUE(large.save(q(dir.file("large.png"))));
    std::vector<bool> changes;
    QObject::connect(panel.get(), &ArtPanel::busyChanged, [&changes](bool busy) { changes.push_back(busy); });
    width()->setValue(400);
    bool answered = false;
    bool busyMeanwhile = false;
    bool signMeanwhile = false;
    // The zero-delay timer is queued before choosePicture. It can only fire if the panel lets
    // events through while the art is made, and it records busy() and the sign at that moment.
    QTimer::singleShot(0, [&] {
        answered = true;
        busyMeanwhile = panel->busy();
        signMeanwhile = !busySign()->isHidden();
    });
    panel->choosePicture(q(dir.file("large.png")));
    EXPECT_TRUE(answered);
    EXPECT_TRUE(busyMeanwhile);
    EXPECT_TRUE(signMeanwhile);
    ASSERT_NE(panel->art(), nullptr);
    EXPECT_EQ(panel->art()->Columns, 400);
    EXPECT_FALSE(panel->busy());
    EXPECT_TRUE(busySign()->isHidden());
    EXPECT_TRUE(panel->isEnabled());

    // The preview made after a change shows the sign too, until it is there.
    width()->setValue(300);
    settle();
    // Two busy spans are expected: one for choosing the picture and one for the preview after the
    // width change.
    EXPECT_EQ(changes, (std::vector<bool>{true, false, true, false}));
    EXPECT_TRUE(busySign()->isHidden());
    EXPECT_TRUE(errors.empty());
}

TEST_F(ArtPanelTest, SaveOffersPngBesideTheOtherKindsAndSuggestsThePicturesName)
{
    choose();
    panel->cmdArtSaveClick();
    colours()->setCurrentIndex(2);
    settle();
    panel->cmdArtSaveClick();
    // No save answers are queued, so both saves get nullopt after their requests are recorded.
    ASSERT_EQ(fileRequests.size(), 3u); // the open dialog, then the two saves
    for (std::size_t i : {1u, 2u}) {
        const FileDialogs::Request& r = fileRequests[i];
        EXPECT_TRUE(r.save);
        EXPECT_EQ(r.filters, (QStringList{QStringLiteral("文本文件 (*.txt)"), QStringLiteral("ANSI 文本 (*.ans)"),
                                          QStringLiteral("网页 (*.html *.htm)"), QStringLiteral("PNG 图片 (*.png)")}));
    }
    // The suggested name is the picture's base name with the suffix of the current kind. With
    // colour index 2 it becomes disc.ans, with filter 1 selected.
    EXPECT_EQ(fileRequests[1].fileName, QStringLiteral("disc.txt"));
    EXPECT_EQ(fileRequests[1].defaultSuffix, QStringLiteral("txt"));
    EXPECT_EQ(fileRequests[2].fileName, QStringLiteral("disc.ans"));
    EXPECT_EQ(fileRequests[2].selectedFilter, 1);
}

struct PngCase {
    const char* name;
    int colours;
    bool invert;
    int ground; // position in the background list
    QRgb page;  // the ground of art in black and white
};

class SavedPng : public ArtPanelTest, public ::testing::WithParamInterface<PngCase> {};

// The PNG shows the art as a terminal does: every cell one cell of the chosen font, in the cell's colours, or the
// ink on the ground of art in black and white.
TEST_P(SavedPng, DrawsEveryCellInTheChosenFontAndColours)
{
    // The font size is fixed at 10 so that the expected image size can be computed from the same
    // look the save uses.
    const PngCase& c = GetParam();
    choose();
    colours()->setCurrentIndex(c.colours);
    panel->findChild<QCheckBox*>(QStringLiteral("chkArtInvert"))->setChecked(c.invert);
    ground()->setCurrentIndex(c.ground);
    fontSize()->setValue(10);
    settle();
    const std::string out = dir.file("art.png");
    fileAnswers.push_back(q(out));
    panel->cmdArtSaveClick();
    ASSERT_TRUE(errors.empty()) << errors.front().toStdString();
    const QImage image(q(out));
    ASSERT_FALSE(image.isNull());
    // The size reported on disk must equal the bytes that can be read back.
    EXPECT_EQ(QFileInfo(q(out)).size(), static_cast<qint64>(ReadBytes(out).size()));
    const marquetrix::ArtPicture& art = *panel->art();
    const ArtDrawing::Look look = ArtDrawing::LookOf(panel->settings(), 10);
    const QSize cell = ArtDrawing::CellSize(look.font);
    EXPECT_EQ(look.font.pixelSize(), 10);
    // The image is exactly one cell of the chosen font per art cell: columns times cell width by
    // rows times cell height.
    ASSERT_EQ(image.size(), QSize(art.Columns * cell.width(), art.Rows * cell.height()));
    // A cell's top row lies above its glyph: it shows the cell's ground.
    for (std::int32_t y = 0; y < art.Rows; ++y)
        for (std::int32_t x = 0; x < art.Columns; ++x) {
            const QColor want = art.Coloured ? QColor(art.At(x, y).Background.red, art.At(x, y).Background.green,
                                                      art.At(x, y).Background.blue)
                                             : QColor(c.page);
            // Only the top-left pixel of each cell is checked. It must show the cell's background
            // when the art is coloured, or the page colour of the case otherwise.
            ASSERT_EQ(image.pixelColor(x * cell.width(), y * cell.height()), want) << x << "," << y;
        }
    // Ink is drawn: the disc's cells are not all ground.
    bool ink = false;
    // Any pixel differing from the top-left one counts as ink, and the scan stops at the first.
    for (int y = 0; y < image.height() && !ink; ++y)
        for (int x = 0; x < image.width() && !ink; ++x)
            ink = image.pixelColor(x, y) != image.pixelColor(0, 0);
    EXPECT_TRUE(ink);
}

// The inverted case expects a white page and ground index 4 expects 0,24,64. The coloured case
// takes its colours from the cells instead of the page.
INSTANTIATE_TEST_SUITE_P(Looks, SavedPng,
                         ::testing::Values(PngCase{"LightOnDark", 0, false, 0, qRgb(0, 0, 0)},
                                           PngCase{"DarkOnLight", 0, true, 0, qRgb(255, 255, 255)},
                                           PngCase{"OnDarkBlue", 0, false, 4, qRgb(0, 24, 64)},
                                           PngCase{"FullColour", 3, false, 0, qRgb(0, 0, 0)}),
                         [](const ::testing::TestParamInfo<PngCase>& test) { return std::string(test.param.name); });

TEST_F(ArtPanelTest, PngTooLargeIsRefusedWithANoticeAndWritesNothing)
{
    QImage tall(40, 240, QImage::Format_RGB32);
    tall.fill(Qt::gray);
    ASSERT_TRUE(tall.save(q(dir.file("tall.png"))));
    // At width 400 this picture gives 1200 rows. At a font size of 48 the PNG save is refused with
    // one notice naming PNG, and no file appears.
    width()->setValue(400);
    panel->choosePicture(q(dir.file("tall.png")));
    fontSize()->setValue(48);
    const std::string out = dir.file("big.png");
    fileAnswers.push_back(q(out));
    panel->cmdArtSaveClick();
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("PNG"))) << messages[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(q(out)));
}

// wantGround is nullopt where the background choice leaves the settings' Background empty.
struct ChoiceCase {
    const char* name;
    int dither;
    int ground;
    marquetrix::ArtDither wantDither;
    std::optional<marquetrix::Rgb> wantGround;
};

class DitherAndGround : public ArtPanelTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(DitherAndGround, ReachTheSettingsAndThePreview)
{
    const ChoiceCase& c = GetParam();
    choose();
    dither()->setCurrentIndex(c.dither);
    ground()->setCurrentIndex(c.ground);
    // The settings reflect both combo boxes at once, before the preview is made.
    const marquetrix::ArtSettings s = panel->settings();
    EXPECT_EQ(s.Dither, c.wantDither);
    EXPECT_EQ(s.Background, c.wantGround);
    settle();
    const QColor base = preview()->palette().color(QPalette::Base);
    const marquetrix::Rgb shown{static_cast<std::uint8_t>(base.red()), static_cast<std::uint8_t>(base.green()),
                                static_cast<std::uint8_t>(base.blue())};
    // The preview's Base colour is the chosen ground, or black when the settings carry none.
    EXPECT_EQ(shown, c.wantGround.value_or(marquetrix::Rgb{0, 0, 0}));
    EXPECT_TRUE(errors.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Choices, DitherAndGround,
    ::testing::Values(ChoiceCase{"DefaultDiffusionOnAuto", 2, 0, marquetrix::ArtDither::Diffusion, std::nullopt},
                      ChoiceCase{"NoneOnBlack", 0, 1, marquetrix::ArtDither::None, marquetrix::Rgb{0, 0, 0}},
                      ChoiceCase{"OrderedOnWhite", 1, 2, marquetrix::ArtDither::Ordered,
                                 marquetrix::Rgb{255, 255, 255}},
                      ChoiceCase{"OnBeige", 2, 5, marquetrix::ArtDither::Diffusion, marquetrix::Rgb{245, 238, 220}}),
    [](const ::testing::TestParamInfo<ChoiceCase>& test) { return std::string(test.param.name); });

TEST_F(ArtPanelTest, ChangingTheDitherMakesANewPreview)
{
    choose();
    // Index 0 differs from the dither the panel starts with, so the change must schedule a new
    // preview.
    dither()->setCurrentIndex(0);
    EXPECT_TRUE(panel->previewPending());
    settle();
    EXPECT_TRUE(errors.empty());
}

// The dialogs open where the last picture came from, also one that was dropped; a picture that cannot be read
// leaves the folder as it was.
TEST_F(ArtPanelTest, ThePicturesFolderIsRememberedForTheNextDialog)
{
    ASSERT_TRUE(QDir().mkpath(q(dir.file("sub"))));
    const std::string there = plainPicture("sub/there.png", 30, 20, Qt::gray);
    // The start folder is first set to the test folder, so the move to sub can only come from the
    // drop.
    FileDialogs::Remember(q(dir.file("disc.png")));
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(q(there))});
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(panel.get(), &enter);
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    drop.setAccepted(false);
    QApplication::sendEvent(panel.get(), &drop);
    ASSERT_NE(panel->art(), nullptr) << (errors.empty() ? std::string() : errors.front().toStdString());
    EXPECT_EQ(QDir(FileDialogs::StartFolder()), QDir(q(dir.file("sub"))));

    WriteBytes(dir.file("broken.png"), "not a picture");
    // The unreadable file raises one error and leaves the start folder at sub.
    ErrorGuard::Run([&] { panel->choosePicture(q(dir.file("broken.png"))); });
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(QDir(FileDialogs::StartFolder()), QDir(q(dir.file("sub"))));
}

// Ctrl+O and Ctrl+S work on the panel in front and nowhere else.
TEST_F(ArtPanelTest, CtrlOAndCtrlSActOnlyWhileThePanelIsInFront)
{
    panel.reset();
    TfrmMain window(dir.path(), [](GalleryPanel& g) { g.StartUpLoad(); });
    window.show();
    // The window must be active for the key presses to reach its shortcuts.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.RzGroupBar1->clickItem(1, 2);
    fileAnswers.push_back(q(picture));
    QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(fileRequests.size(), 1u);
    EXPECT_FALSE(fileRequests[0].save);
    ASSERT_NE(window.art()->art(), nullptr);
    // No answer is queued for this save, so it is recorded with nullopt and writes nothing.
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(fileRequests.size(), 2u);
    EXPECT_TRUE(fileRequests[1].save);

    // With another tool and then the gallery in front, neither key may ask a dialog, so the count
    // stays at 2.
    window.RzGroupBar1->clickItem(1, 0); // another tool in front, the art panel covered
    QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    window.RzGroupBar1->clickItem(0, 0); // the gallery
    QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(fileRequests.size(), 2u);

    window.RzGroupBar1->clickItem(1, 2);
    // Once the art panel is back in front, Ctrl+S asks for a file again.
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(fileRequests.size(), 3u);
    EXPECT_TRUE(errors.empty());
}

} // namespace
