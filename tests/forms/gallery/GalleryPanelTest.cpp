/*
 * Tests the gallery panel without file dialogs: captions and defaults before loading, start-up on
 * category 1's first picture, and navigation by buttons, slider, spin box, keys and wheel. It also
 * covers copying by button and with 自动, deletion, and failure when the category file or the
 * catalogue is missing. SetUp rebuilds a temporary library and catalogue and resets the global
 * Common state, which TearDown resets again; the panel loads only where a test calls StartUpLoad.
 * Events go straight to widgets through QApplication::sendEvent, so no window has to be shown or
 * focused.
 */
#include "forms/panels/GalleryPanel.h"

#include "core/Error.h"
#include "forms/shell/Common.h"
#include "forms/shell/ErrorGuard.h"
#include "forms/shell/Messages.h"
#include "forms/shell/UiFonts.h"
#include "forms/widgets/PictureButton.h"
#include "forms/widgets/SpinBox.h"
#include "forms/widgets/VSlider.h"
#include "library/Catalogue.h"
#include "library/CategoryFile.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string Sep = std::string(marquetrix::PictureSeparator);

// Category 1: four pictures, the second with Chinese characters in GB18030 ("爱你" framed by a heart).
std::string categoryOne()
{
    // CRLF ends, with "people" as a header line before the first separator.
    return "people\r\n" + Sep + "\r\n (^_^)\r\n /|\\\r\n" + Sep + "\r\n  <3 \xb0\xae\xc4\xe3 <3\r\n" + Sep +
           "\r\n  o/\r\n /|\r\n" + Sep + "\r\n \\o/\r\n  |\r\n";
}

class GalleryPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Common::Reset();
        Common::AppPath = dir.path();
        testsupport::WriteBytes(dir.file("Data/1.txt"), categoryOne());
        // Category 2 opens with a separator, so it has no header line and holds two pictures.
        testsupport::WriteBytes(dir.file("Data/2.txt"), Sep + "\r\n=^.^=\r\n" + Sep + "\r\n(=^o^=)\r\n");
        marquetrix::BuildCatalogue(marquetrix::LibraryFolder(dir.file("Data")));
        ErrorGuard::SetBoxHandler([this](const QString& text) { boxes.push_back(text); });
        // Every message, question or not, is kept in questions and gets answer back.
        SetMessageHook([this](const ShownMessage& message) {
            questions.push_back(message.text);
            return answer;
        });
        // A known clipboard text, so a copy that did nothing still shows "before".
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    }

    void TearDown() override
    {
        ErrorGuard::SetBoxHandler({});
        SetMessageHook({});
        Common::Reset();
    }

    template <typename T> T* child(const char* name)
    {
        T* widget = panel.findChild<T*>(QString::fromLatin1(name));
        // A missing name records a failure, but the pointer is still returned.
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    QString box() { return child<QPlainTextEdit>("txtASCII")->toPlainText(); }
    QString spinText() { return child<SpinBox>("txtPicNow")->editor()->text(); }
    bool previous() { return child<PictureButton>("cmdPicPrevious")->isEnabled(); }
    bool next() { return child<PictureButton>("cmdPicNext")->isEnabled(); }
    void click(const char* name) { child<PictureButton>(name)->click(); }

    void key(QWidget* target, int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {})
    {
        // Press and release go straight to the target, so neither focus nor a shown window is
        // needed.
        QKeyEvent press(QEvent::KeyPress, code, modifiers, text);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, code, modifiers, text);
        QApplication::sendEvent(target, &release);
    }

    // Replaces the spin box's text in one edit, as typing over a selection (or pasting) does.
    void typeIntoSpin(const QString& text)
    {
        // selectAll followed by one key event carrying the whole text replaces the content at
        // once; for example, "99999999999" arrives in one piece rather than digit by digit.
        QLineEdit* edit = child<SpinBox>("txtPicNow")->editor();
        edit->selectAll();
        key(edit, Qt::Key_unknown, Qt::NoModifier, text);
    }

    void wheel(QWidget* target, int delta, Qt::KeyboardModifiers modifiers)
    {
        // A vertical angle delta: 120 is one notch of the wheel upward.
        QWheelEvent event(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
    }

    testsupport::TempDir dir;
    GalleryPanel panel{nullptr};
    std::vector<QString> boxes;
    std::vector<QString> questions;
    int answer = 6;
};

// Where each control stands is checked against the panel's Designer file (DesignerFilesTest).
TEST_F(GalleryPanelTest, ControlsShowTheirCaptionsAndDefaults)
{
    EXPECT_EQ(panel.objectName(), QStringLiteral("pnASCII"));
    EXPECT_EQ(panel.size(), QSize(529, 401));
    EXPECT_EQ(child<QLabel>("Label14")->text(), QStringLiteral("合计记录:"));
    EXPECT_EQ(child<QLabel>("Label15")->text(), QStringLiteral("当前记录:"));
    // Before StartUpLoad the count reads 0.
    EXPECT_EQ(child<QLabel>("labTRCount")->text(), QStringLiteral("0"));
    EXPECT_EQ(child<QCheckBox>("chkAuto")->text(), QStringLiteral("自动"));
    EXPECT_FALSE(child<QCheckBox>("chkAuto")->isChecked());
    // These controls exist but stay hidden.
    for (const char* hidden : {"cmdDBDelete", "cmdDBAdd", "cmdDBEdit", "RzEdit1", "RzBmpButton5"})
        EXPECT_TRUE(child<QWidget>(hidden)->isHidden()) << hidden;
    EXPECT_EQ(child<PictureButton>("cmdDBDelete")->text(), QStringLiteral("1"));
    EXPECT_TRUE(child<QPlainTextEdit>("txtASCII")->isReadOnly());
    EXPECT_EQ(child<QPlainTextEdit>("txtASCII")->lineWrapMode(), QPlainTextEdit::NoWrap);
}

TEST_F(GalleryPanelTest, StartUpShowsTheFirstPicture)
{
    panel.StartUpLoad();
    EXPECT_EQ(child<QLabel>("labTRCount")->text(), QStringLiteral("4"));
    EXPECT_EQ(box(), QStringLiteral(" (^_^)\n /|\\"));
    EXPECT_EQ(spinText(), QStringLiteral("1"));
    EXPECT_FALSE(previous());
    EXPECT_TRUE(next());
    // The slider runs upside down: picture n of 4 sets it to 5 - n, so picture 1 puts it at its
    // maximum 4.
    EXPECT_EQ(child<VSlider>("tBar")->maximum(), 4);
    EXPECT_EQ(child<VSlider>("tBar")->value(), 4);
    // StartUpLoad points the global group file at category 1.
    EXPECT_EQ(Common::GroupFile, dir.file("Data/1.txt"));
}

TEST_F(GalleryPanelTest, ButtonsClickThroughTheCategory)
{
    panel.StartUpLoad();
    click("cmdPicNext");
    EXPECT_EQ(box(), QStringLiteral("  <3 爱你 <3"));
    EXPECT_EQ(spinText(), QStringLiteral("2"));
    EXPECT_TRUE(previous());
    EXPECT_TRUE(next());
    click("cmdPicNext");
    click("cmdPicNext");
    EXPECT_EQ(box(), QStringLiteral(" \\o/\n  |"));
    EXPECT_EQ(spinText(), QStringLiteral("4"));
    EXPECT_FALSE(next());
    // Picture 4 of 4 puts the slider at 5 - 4 = 1.
    EXPECT_EQ(child<VSlider>("tBar")->value(), 1);
    click("cmdPicFirst");
    EXPECT_EQ(spinText(), QStringLiteral("1"));
    EXPECT_FALSE(previous());
    click("cmdPicLast");
    EXPECT_EQ(spinText(), QStringLiteral("4"));
    click("cmdPicPrevious");
    EXPECT_EQ(box(), QStringLiteral("  o/\n /|"));
    // The buttons set PicIndex as well as the shown picture.
    EXPECT_EQ(Common::PicIndex, 3);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(GalleryPanelTest, SliderMovesByKeysAndLeavesPicIndex)
{
    panel.StartUpLoad();
    VSlider* slider = child<VSlider>("tBar");
    key(slider, Qt::Key_End);
    EXPECT_EQ(spinText(), QStringLiteral("4"));
    EXPECT_FALSE(next());
    key(slider, Qt::Key_Up); // one step toward the top
    EXPECT_EQ(spinText(), QStringLiteral("3"));
    key(slider, Qt::Key_Home);
    EXPECT_EQ(spinText(), QStringLiteral("1"));
    slider->triggerAction(QAbstractSlider::SliderPageStepSub); // a track click below the thumb
    EXPECT_EQ(box(), QStringLiteral("  <3 爱你 <3"));
    // The slider changes only the picture on screen; PicIndex is still 1.
    EXPECT_EQ(Common::PicIndex, 1);
    click("cmdPicNext"); // moves from PicIndex, not from the picture on screen
    EXPECT_EQ(spinText(), QStringLiteral("2"));
}

TEST_F(GalleryPanelTest, SliderTrackClickStepsTowardTheClick)
{
    panel.StartUpLoad();
    VSlider* slider = child<VSlider>("tBar");
    // Four pixels above the slider's bottom edge, far below the thumb, which sits at the top for
    // picture 1.
    const QPoint nearBottom(slider->width() / 2, slider->height() - 4);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // The press carries LeftButton in its buttons; the release carries none.
        QMouseEvent event(type, QPointF(nearBottom), slider->mapToGlobal(QPointF(nearBottom)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(slider, &event);
    }
    // One step down from the top, not a jump to the click.
    EXPECT_EQ(spinText(), QStringLiteral("2"));
    EXPECT_EQ(box(), QStringLiteral("  <3 爱你 <3"));
}

TEST_F(GalleryPanelTest, SpinBoxTakesTypingKeysAndWheel)
{
    panel.StartUpLoad();
    SpinBox* spin = child<SpinBox>("txtPicNow");
    // Typing 3 shows picture 3 and puts the slider at 5 - 3 = 2.
    typeIntoSpin(QStringLiteral("3"));
    EXPECT_EQ(box(), QStringLiteral("  o/\n /|"));
    EXPECT_EQ(child<VSlider>("tBar")->value(), 2);

    // From 3, Up goes to 4 and PageDown then goes down to 1; one wheel notch goes up one picture,
    // and with Control it goes from 2 to 4.
    key(spin, Qt::Key_Up);
    EXPECT_EQ(spinText(), QStringLiteral("4"));
    key(spin, Qt::Key_PageDown);
    EXPECT_EQ(spinText(), QStringLiteral("1"));
    wheel(spin, 120, Qt::NoModifier);
    EXPECT_EQ(spinText(), QStringLiteral("2"));
    wheel(spin, 120, Qt::ControlModifier);
    EXPECT_EQ(spinText(), QStringLiteral("4"));

    // Out-of-range numbers are clamped: too large gives 4, the last picture, and negative gives 1.
    typeIntoSpin(QStringLiteral("99999999999"));
    EXPECT_EQ(spinText(), QStringLiteral("4"));
    EXPECT_FALSE(next());
    typeIntoSpin(QStringLiteral("-5"));
    EXPECT_EQ(spinText(), QStringLiteral("1"));
    EXPECT_EQ(box(), QStringLiteral(" (^_^)\n /|\\"));

    // Letters are not taken by the box.
    key(spin->editor(), Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    EXPECT_EQ(spinText(), QStringLiteral("1"));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(GalleryPanelTest, CopyAndAutomaticCopy)
{
    panel.StartUpLoad();
    // The copied text ends with a line end.
    click("cmdPicCopy");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral(" (^_^)\n /|\\\n"));
    click("cmdPicNext");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral(" (^_^)\n /|\\\n")) << "copied without 自动";
    // With 自动 checked, each move copies the newly shown picture, here picture 3.
    child<QCheckBox>("chkAuto")->setChecked(true);
    click("cmdPicNext");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("  o/\n /|\n"));
    Common::GroupId = 2;
    Common::GroupFile = Common::AppFile("Data/2.txt");
    // LoadGroup also copies while 自动 is on, which gives category 2's first picture.
    panel.LoadGroup();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("=^.^=\n"));
    EXPECT_EQ(child<QLabel>("labTRCount")->text(), QStringLiteral("2"));
}

TEST_F(GalleryPanelTest, MissingCategoryFileShowsTheErrorBox)
{
    panel.StartUpLoad();
    click("cmdPicNext");
    // The file is removed after loading, so the next move fails when it reaches it.
    std::remove(dir.file("Data/1.txt").c_str());
    click("cmdPicNext");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes.front().contains(QStringLiteral("1.txt"))) << boxes.front().toStdString();
    // After the failure the box is left empty.
    EXPECT_TRUE(box().isEmpty());
}

TEST_F(GalleryPanelTest, StartUpWithoutCatalogueThrows)
{
    std::remove(dir.file("Data/Data.mdb").c_str());
    // The DatabaseError reaches the caller; GroupId stays 0 and nothing is shown.
    EXPECT_THROW(panel.StartUpLoad(), marquetrix::DatabaseError);
    EXPECT_EQ(Common::GroupId, 0);
    EXPECT_TRUE(box().isEmpty());
    EXPECT_EQ(child<QLabel>("labTRCount")->text(), QStringLiteral("0"));
}

TEST_F(GalleryPanelTest, DeletionAsksAndKeepsFileAndCatalogueTogether)
{
    panel.StartUpLoad();
    click("cmdPicNext");
    click("cmdPicNext");
    const std::string before = testsupport::ReadBytes(dir.file("Data/1.txt"));

    // Declined: the file and the count are unchanged.
    answer = 7;
    panel.cmdDBDeleteClick();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions.front(), QStringLiteral("Do you really want to delete the record from the library?"));
    EXPECT_EQ(testsupport::ReadBytes(dir.file("Data/1.txt")), before);
    EXPECT_EQ(child<QLabel>("labTRCount")->text(), QStringLiteral("4"));

    answer = 6;
    panel.cmdDBDeleteClick();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(child<QLabel>("labTRCount")->text(), QStringLiteral("3"));
    // Deleting picture 3 shows picture 2, the one before it.
    EXPECT_EQ(box(), QStringLiteral("  <3 爱你 <3"));
    EXPECT_EQ(spinText(), QStringLiteral("2"));
    EXPECT_EQ(Common::PicIndex, 2);
    EXPECT_EQ(marquetrix::CountPictures(dir.file("Data/1.txt")), 3);
    // The former picture 4 is now picture 3.
    EXPECT_EQ(marquetrix::ExtractPictureLines(dir.file("Data/1.txt"), 3), (std::vector<std::string>{" \\o/", "  |"}));
    marquetrix::Catalogue catalogue(dir.file("Data/Data.mdb"));
    EXPECT_EQ(catalogue.CountCategory(1), 3);

    // Removing picture 1 loads the category again.
    click("cmdPicFirst");
    panel.cmdDBDeleteClick();
    // Two pictures remain; the former picture 2, now first, is shown, so Previous is disabled.
    EXPECT_EQ(child<QLabel>("labTRCount")->text(), QStringLiteral("2"));
    EXPECT_EQ(box(), QStringLiteral("  <3 爱你 <3"));
    EXPECT_FALSE(previous());
}

} // namespace

namespace {

TEST(GalleryShowcase, ChineseCharactersTakeTwoColumns)
{
    const QFontMetrics metrics(UiFonts::Fixed());
    // In the fixed font, three Chinese characters are exactly as wide as six Latin letters.
    EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("我爱你")), metrics.horizontalAdvance(QStringLiteral("abcdef")));
}

} // namespace
