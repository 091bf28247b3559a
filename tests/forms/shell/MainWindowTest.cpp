/*
 * Drives the main window in a temporary program folder whose Data/ holds, for every category, a
 * text file of two pictures; the catalogue is built from these files before each test. Error boxes
 * and desktop openings go to recorders set in SetUp and cleared in TearDown, and Common's static
 * state is reset on both sides. window() builds the window lazily with a gallery loader that
 * records each run and can be told to throw, so tests can check the start-up load and its failure.
 * Tests click group-bar items, captions and glyphs, then check which stack and sub-panel is in
 * front, Common's category fields, and what was opened or shown.
 */
#include "forms/shell/Form_Main.h"

#include "core/Error.h"
#include "forms/desktop/DesktopOpener.h"
#include "forms/desktop/ScreenPlace.h"
#include "forms/desktop/WindowDrag.h"
#include "forms/panels/GalleryPanel.h"
#include "forms/shell/Common.h"
#include "forms/shell/ErrorGuard.h"
#include "forms/shell/Messages.h"
#include "forms/widgets/GroupBar.h"
#include "forms/widgets/PictureButton.h"
#include "library/Catalogue.h"

#include "support/TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QThread>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QAbstractButton>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The window under test, made in a fresh program folder, with the error box and the desktop recorded.
class MainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Reset first, because an earlier test may have left AppPath or a category set.
        Common::Reset();
        // A small library of its own: every category holds two pictures that name it.
        for (const std::int32_t category : marquetrix::CategoryNumbers) {
            const std::string n = std::to_string(category);
            // Each picture starts with its own separator line and uses CRLF line ends. The text
            // "category N one" or "two" lets a test tell which category and which picture is on
            // screen.
            testsupport::WriteBytes(folder.file("Data/" + n + ".txt"), "/**********/**********/**********/\r\n"
                                                                       "category " +
                                                                           n +
                                                                           " one\r\n"
                                                                           "/**********/**********/**********/\r\n"
                                                                           "category " +
                                                                           n + " two\r\n");
        }
        // The catalogue is built before any window exists, so the window's start-up load can find
        // it.
        marquetrix::BuildCatalogue(marquetrix::LibraryFolder(folder.file("Data")));
        ErrorGuard::SetBoxHandler([this](const QString& text) { boxes.push_back(text); });
        // URLs the window would open on the desktop are collected here instead.
        DesktopOpener::SetRecorder([this](const QUrl& url) { opened.push_back(url); });
    }
    void TearDown() override
    {
        // Cleared before Reset, so no later test writes into this fixture's vectors after they are
        // gone.
        ErrorGuard::SetBoxHandler({});
        DesktopOpener::SetRecorder({});
        Common::Reset();
    }

    // The window is built on first use, so a test can set loaderFails first. The constructor runs
    // this loader in place of the gallery's own start-up load.
    TfrmMain& window()
    {
        if (!m_window)
            m_window = std::make_unique<TfrmMain>(folder.path(), [this](GalleryPanel& g) {
                // Records the gallery the constructor passes in; a later check compares it with
                // w.gallery().
                loaderRuns.push_back(&g);
                if (loaderFails)
                    throw marquetrix::IoError("Cannot open the catalogue " + Common::AppFile("Data/Data.mdb"));
                g.StartUpLoad();
            });
        return *m_window;
    }

    template <class T = QWidget> T* child(const char* name)
    {
        return window().findChild<T*>(QString::fromLatin1(name));
    }

    /// The sub-panel in front inside a stack: the last visible child.
    QWidget* front(QWidget* stack)
    {
        // A later child lies above an earlier one, so the last child that is not hidden is the one
        // seen. Returns null if every child is hidden. isHidden is used because the window is
        // often never shown.
        QWidget* top = nullptr;
        for (QObject* o : stack->children())
            if (auto* w = qobject_cast<QWidget*>(o); w && !w->isHidden())
                top = w;
        return top;
    }

    testsupport::TempDir folder;
    std::vector<QString> boxes;
    std::vector<QUrl> opened;
    std::vector<GalleryPanel*> loaderRuns;
    // Set it before the first call to window(); afterwards it has no effect.
    bool loaderFails = false;

private:
    // Owned by the fixture and destroyed with it, after the test body has run.
    std::unique_ptr<TfrmMain> m_window;
};

TEST_F(MainWindow, IsABorderlessWindowOfItsOwnSizeAndColour)
{
    TfrmMain& w = window();
    EXPECT_EQ(w.size(), QSize(705, 465));
    EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Marquetrix"));
    EXPECT_EQ(w.palette().color(QPalette::Window), QColor(0xF1, 0xFA, 0xFF));
    EXPECT_FALSE(w.findChild<QLabel*>(QStringLiteral("Image1"))->pixmap().isNull());
}

// Where each control stands is checked against the window's Designer file (DesignerFilesTest).
TEST_F(MainWindow, PanelsSitInTheirStacks)
{
    // Names are used as the window spells them; a missing one fails with its name.
    for (const char* name : {"Image1", "imgTitleBar", "pnHelp", "pnTool", "pnPicture", "RzPanel1", "RzGroupBar1",
                             "cmdMin", "cmdColse", "pnASCII", "pnToolPic", "pnToolText", "pnHelpAbout", "pnHelpHelp"})
        EXPECT_NE(child(name), nullptr) << name;
    EXPECT_EQ(child("pnASCII")->parentWidget(), child("pnPicture"));
    EXPECT_EQ(child("pnToolPic")->parentWidget(), child("pnTool"));
    EXPECT_EQ(child("pnToolText")->parentWidget(), child("pnTool"));
    EXPECT_EQ(child("pnHelpAbout")->parentWidget(), child("pnHelp"));
    EXPECT_EQ(child("pnHelpHelp")->parentWidget(), child("pnHelp"));
    // The About panel has a Label1 of its own; the help panel's is the one inside pnHelpHelp.
    auto* helpLabel = child("pnHelpHelp")->findChild<QLabel*>(QStringLiteral("Label1"));
    ASSERT_NE(helpLabel, nullptr);
    // The help caption, checked to be sure the inner Label1 was found and not the About panel's.
    EXPECT_EQ(helpLabel->text(), QStringLiteral("帮助"));
}

TEST_F(MainWindow, StartsWithAllStacksShownTheGalleryOnTopAndTheLaterSubPanelsInFront)
{
    TfrmMain& w = window();
    for (QWidget* stack : {w.pnHelp, w.pnTool, w.pnPicture})
        EXPECT_FALSE(stack->isHidden()) << stack->objectName().toStdString();
    // Children are painted in list order: a later one lies above.
    const auto place = [&w](QWidget* c) { return w.children().indexOf(static_cast<QObject*>(c)); };
    EXPECT_LT(place(w.pnHelp), place(w.pnTool));
    EXPECT_LT(place(w.pnTool), place(w.pnPicture));
    EXPECT_LT(place(w.imgTitleBar), place(w.pnHelp));
    EXPECT_LT(place(w.pnPicture), place(w.cmdMin));
    // With every stack shown, each stack's last sub-panel is in front: pnToolText in pnTool and
    // pnHelpHelp in pnHelp.
    EXPECT_EQ(front(w.pnTool), child("pnToolText"));
    EXPECT_EQ(front(w.pnHelp), child("pnHelpHelp"));
    // The point 300,200 falls inside the ASCII panel, so pnPicture lies on top of the other stacks
    // there.
    EXPECT_TRUE(w.findChild<QWidget*>(QStringLiteral("pnASCII"))->isAncestorOf(w.childAt(300, 200)));
}

TEST_F(MainWindow, CreationSetsTheProgramFolderAndLoadsTheGalleryOnce)
{
    TfrmMain& w = window();
    EXPECT_EQ(Common::AppPath, folder.path());
    ASSERT_EQ(loaderRuns.size(), 1u);
    // The loader ran once, on the window's own gallery.
    EXPECT_EQ(loaderRuns[0], w.gallery());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(MainWindow, FailureWhileCreatingShowsOneErrorBoxAndTheWindowStillWorks)
{
    // Must come before window(), which runs the loader during construction.
    loaderFails = true;
    TfrmMain& w = window();
    ASSERT_EQ(boxes.size(), 1u);
    // The box text is the IoError message with a full stop added.
    EXPECT_EQ(boxes[0], QString::fromStdString("Cannot open the catalogue " + folder.path() + "Data/Data.mdb."));
    EXPECT_EQ(Common::AppPath, folder.path()); // set before the failing step
    // The failed load leaves both category fields at their start values.
    EXPECT_EQ(Common::GroupId, 0);
    EXPECT_TRUE(Common::GroupFile.empty());
    w.show();
    EXPECT_TRUE(w.isVisible());
    // The group bar still works after the failure: item 1,0 brings the tool stack forward.
    w.RzGroupBar1->clickItem(1, 0);
    EXPECT_TRUE(w.pnTool->isVisible());
}

TEST_F(MainWindow, ProgramFolderWithoutDataShowsOneErrorBoxAndAnEmptyGallery)
{
    // The gallery's own start-up load on a folder without Data/.
    testsupport::TempDir bare;
    // Built without a test loader, so the gallery's own start-up load runs against a folder that
    // has no Data/.
    TfrmMain w(bare.path());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("Data.mdb"))) << boxes[0].toStdString();
    w.show();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(Common::AppPath, bare.path());
    EXPECT_EQ(Common::GroupId, 0);
    EXPECT_TRUE(Common::GroupFile.empty());
    // Nothing was loaded, so the picture box stays empty.
    EXPECT_TRUE(w.findChild<QPlainTextEdit*>(QStringLiteral("txtASCII"))->toPlainText().isEmpty());
}

TEST_F(MainWindow, ChoosingTheShownCategoryLoadsItAgainFromPictureOne)
{
    // Built directly, so the real start-up load shows category 1's first picture.
    TfrmMain w(folder.path());
    ASSERT_TRUE(boxes.empty());
    auto* box = w.findChild<QPlainTextEdit*>(QStringLiteral("txtASCII"));
    EXPECT_EQ(box->toPlainText().trimmed(), QStringLiteral("category 1 one"));
    w.RzGroupBar1->clickItem(0, 2); // 卡通 is category 4
    EXPECT_EQ(box->toPlainText().trimmed(), QStringLiteral("category 4 one"));
    w.findChild<QAbstractButton*>(QStringLiteral("cmdPicNext"))->click();
    // The next-picture button moves to the second picture of the same category.
    EXPECT_EQ(box->toPlainText().trimmed(), QStringLiteral("category 4 two"));
    w.RzGroupBar1->clickItem(0, 2);
    EXPECT_EQ(box->toPlainText().trimmed(), QStringLiteral("category 4 one"));
    // Clicking the category already shown reloads it from the start: PicIndex is 1 while picture
    // one is on screen.
    EXPECT_EQ(Common::PicIndex, 1);
    EXPECT_TRUE(boxes.empty());
}

struct ItemCase {
    int group;
    int item;
    QString caption;
    const char* stack;
    const char* subPanel;
    // Category number the item must store in Common::GroupId.
    int groupId; // 0: the item leaves the category alone
    // Path expected in GroupFile, relative to the program folder; empty for items that leave the
    // category alone.
    const char* file;
};

void PrintTo(const ItemCase& c, std::ostream* os)
{
    *os << "RzGroup" << c.group + 1 << " item " << c.item;
}

class MainWindowItems : public MainWindow, public ::testing::WithParamInterface<ItemCase> {};

TEST_P(MainWindowItems, ShowOneStackWithTheirSubPanelInFront)
{
    const ItemCase& c = GetParam();
    TfrmMain& w = window();
    EXPECT_EQ(w.RzGroupBar1->group(c.group)->itemText(c.item), c.caption);
    // Visit every other item first so that no stack or sub-panel is where it started.
    const std::vector<std::pair<int, int>> others = {{3 - 1, 0}, {2 - 1, 1}, {2 - 1, 0}, {0, 2}};
    for (const auto& [g, i] : others)
        if (g != c.group || i != c.item)
            w.RzGroupBar1->clickItem(g, i);
    // Marker values: an item that leaves the category alone must keep them, and a category item
    // must replace both.
    Common::GroupId = 99;
    Common::GroupFile = "untouched";

    w.RzGroupBar1->clickItem(c.group, c.item);

    // Exactly the case's stack is shown and the other two are hidden.
    for (QWidget* stack : {w.pnPicture, w.pnTool, w.pnHelp})
        EXPECT_EQ(!stack->isHidden(), stack->objectName() == QLatin1String(c.stack))
            << stack->objectName().toStdString();
    EXPECT_EQ(front(child(c.stack))->objectName(), QLatin1String(c.subPanel));
    if (c.groupId != 0) {
        EXPECT_EQ(Common::GroupId, c.groupId);
        // Example: 卡通 at item 2 is category 4, so GroupFile is the folder followed by
        // "Data/4.txt".
        EXPECT_EQ(Common::GroupFile, folder.path() + c.file);
    } else {
        EXPECT_EQ(Common::GroupId, 99);
        EXPECT_EQ(Common::GroupFile, "untouched");
    }
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(opened.empty());
}

// Category numbers do not follow item order: item 2 is category 4, item 3 is category 3, and items
// 4 to 6 are categories 6 to 8; no item in this group is category 5.
INSTANTIATE_TEST_SUITE_P(
    Items, MainWindowItems,
    ::testing::Values(ItemCase{0, 0, QStringLiteral("人物"), "pnPicture", "pnASCII", 1, "Data/1.txt"},
                      ItemCase{0, 1, QStringLiteral("动物"), "pnPicture", "pnASCII", 2, "Data/2.txt"},
                      ItemCase{0, 2, QStringLiteral("卡通"), "pnPicture", "pnASCII", 4, "Data/4.txt"},
                      ItemCase{0, 3, QStringLiteral("示爱"), "pnPicture", "pnASCII", 3, "Data/3.txt"},
                      ItemCase{0, 4, QStringLiteral("工具"), "pnPicture", "pnASCII", 6, "Data/6.txt"},
                      ItemCase{0, 5, QStringLiteral("象征"), "pnPicture", "pnASCII", 7, "Data/7.txt"},
                      ItemCase{0, 6, QStringLiteral("其他"), "pnPicture", "pnASCII", 8, "Data/8.txt"},
                      ItemCase{1, 0, QStringLiteral("图像到HTML"), "pnTool", "pnToolPic", 0, ""},
                      ItemCase{1, 1, QStringLiteral("艺术字符"), "pnTool", "pnToolText", 0, ""},
                      ItemCase{1, 2, QStringLiteral("图像到文本画"), "pnTool", "pnToolArt", 0, ""},
                      ItemCase{2, 0, QStringLiteral("关于"), "pnHelp", "pnHelpAbout", 0, ""}));

TEST_F(MainWindow, HelpItemOpensTheHelpDocumentAndLeavesThePanelInFront)
{
    TfrmMain& w = window();
    EXPECT_EQ(w.RzGroupBar1->group(2)->itemText(1), QStringLiteral("帮助"));
    // Sets the state that the help item must leave alone: the converter in front and category 4.
    w.RzGroupBar1->clickItem(1, 0); // the converter
    Common::GroupId = 4;
    w.RzGroupBar1->clickItem(2, 1);
    ASSERT_EQ(opened.size(), 1u);
    // The help page is the program folder's Marquetrix.html, given as a local file URL.
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(QString::fromStdString(folder.path() + "Marquetrix.html")));
    // Opening help changes no panel: the tool stack stays alone in front, with the converter
    // shown.
    EXPECT_FALSE(w.pnTool->isHidden());
    EXPECT_TRUE(w.pnPicture->isHidden());
    EXPECT_TRUE(w.pnHelp->isHidden());
    EXPECT_EQ(front(w.pnTool)->objectName(), QStringLiteral("pnToolPic"));
    EXPECT_EQ(Common::GroupId, 4);
}

TEST_F(MainWindow, HelpThatCannotBeOpenedIsToldAndNamed)
{
    TfrmMain& w = window();
    // With the recorder cleared, the opening goes to the opener set next.
    DesktopOpener::SetRecorder({});
    std::vector<QUrl> tried;
    DesktopOpener::SetOpener([&tried](const QUrl& url) {
        tried.push_back(url);
        return false; // as without xdg-open
    });
    std::vector<ShownMessage> shown;
    SetMessageHook([&shown](const ShownMessage& m) {
        shown.push_back(m);
        return 2;
    });
    w.RzGroupBar1->clickItem(2, 1);
    // The hooks are cleared before the asserts, so a failing ASSERT cannot leave them set for
    // later tests.
    SetMessageHook({});
    DesktopOpener::SetOpener({});
    ASSERT_EQ(tried.size(), 1u);
    ASSERT_EQ(shown.size(), 1u);
    // An information message, not a question, naming the page and xdg-utils.
    EXPECT_FALSE(shown[0].question);
    EXPECT_TRUE(shown[0].text.contains(QString::fromStdString(folder.path() + "Marquetrix.html")))
        << shown[0].text.toStdString();
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral("xdg-utils")));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(MainWindow, AFailingXdgOpenIsToldAsWhenThereIsNone)
{
    // An xdg-open that finds no program for the page and says so only by its exit status.
    testsupport::TempDir bin;
    // Exits with status 3 and prints nothing, so only the exit status shows that it failed.
    testsupport::WriteBytes(bin.file("xdg-open"), "#!/bin/sh\nexit 3\n");
    // The owner may read and run the script, so the shell can start it.
    QFile::setPermissions(QString::fromStdString(bin.file("xdg-open")), QFile::ReadOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    // Put first on PATH so this xdg-open is found before any other. PATH is restored before the
    // asserts.
    qputenv("PATH", QByteArray::fromStdString(bin.path()) + ":" + path);
    TfrmMain& w = window();
    // With the recorder cleared, the opening goes through the real path and runs the script.
    DesktopOpener::SetRecorder({});
    std::vector<ShownMessage> shown;
    SetMessageHook([&shown](const ShownMessage& m) {
        shown.push_back(m);
        return 2;
    });
    w.RzGroupBar1->clickItem(2, 1);
    // The message may come after the click returns, so events are handled in steps of 10 ms for at
    // most 500 rounds, about five seconds or more, until it appears.
    for (int i = 0; i < 500 && shown.empty(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(10);
    }
    SetMessageHook({});
    qputenv("PATH", path);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral("Marquetrix.html"))) << shown[0].text.toStdString();
    EXPECT_TRUE(boxes.empty());
}

TEST_F(MainWindow, TypedTextInAToolStaysWhileOtherPanelsAreVisited)
{
    TfrmMain& w = window();
    w.RzGroupBar1->clickItem(1, 1); // the banner composer
    auto* edit = w.findChild<QLineEdit*>(QStringLiteral("txtToolText"));
    ASSERT_NE(edit, nullptr);
    edit->setText(QStringLiteral("Hello 你好"));
    const std::vector<std::pair<int, int>> visits = {{1, 0}, {2, 0}, {0, 5}, {2, 1}, {1, 1}};
    for (const auto& [g, i] : visits)
        w.RzGroupBar1->clickItem(g, i);
    // The same object, so revisiting the panel does not rebuild it, and the typed text survives.
    EXPECT_EQ(w.findChild<QLineEdit*>(QStringLiteral("txtToolText")), edit);
    EXPECT_EQ(edit->text(), QStringLiteral("Hello 你好"));
    EXPECT_EQ(front(w.pnTool)->objectName(), QStringLiteral("pnToolText"));
}

TEST_F(MainWindow, GroupBarHasThreeGroupsInOrderWithTheirColours)
{
    TfrmMain& w = window();
    struct GroupCase {
        const char* name;
        QString caption;
        QColor colour;
        QStringList items;
    };
    const std::vector<GroupCase> groups = {
        {"RzGroup1",
         QStringLiteral("ASCII 艺术"),
         QColor(0xDE, 0xEF, 0xFF),
         {QStringLiteral("人物"), QStringLiteral("动物"), QStringLiteral("卡通"), QStringLiteral("示爱"),
          QStringLiteral("工具"), QStringLiteral("象征"), QStringLiteral("其他")}},
        {"RzGroup2",
         QStringLiteral("ASCII 工具"),
         QColor(0xD7, 0xE7, 0xF7),
         {QStringLiteral("图像到HTML"), QStringLiteral("艺术字符"), QStringLiteral("图像到文本画")}},
        {"RzGroup3",
         QStringLiteral("帮助"),
         QColor(0xD0, 0xE0, 0xF0),
         {QStringLiteral("关于"), QStringLiteral("帮助")}}};
    ASSERT_EQ(w.RzGroupBar1->groupCount(), static_cast<int>(groups.size()));
    for (size_t g = 0; g < groups.size(); ++g) {
        GroupBarGroup* group = w.RzGroupBar1->group(static_cast<int>(g));
        EXPECT_EQ(group->objectName(), QLatin1String(groups[g].name));
        EXPECT_EQ(group->caption(), groups[g].caption);
        // Item colours differ per group and grow darker from the first group to the third.
        EXPECT_EQ(group->itemColour(), groups[g].colour);
        EXPECT_FALSE(group->isFolded());
        QStringList items;
        for (int i = 0; i < group->itemCount(); ++i)
            items << group->itemText(i);
        EXPECT_EQ(items, groups[g].items);
    }
}

void mouseClick(QWidget* widget, QPoint pos)
{
    // pos is in the widget's own coordinates; the global position is derived from it.
    const QPointF global = widget->mapToGlobal(QPointF(pos));
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(pos), global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers both events straight to the widget, without the window system, so the
    // pointer need not be over it.
    QApplication::sendEvent(widget, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(pos), global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &up);
}

TEST_F(MainWindow, CaptionClicksFoldTheirOwnGroupOnly)
{
    TfrmMain& w = window();
    w.show();
    GroupBarGroup* first = w.RzGroupBar1->group(0);
    GroupBarGroup* second = w.RzGroupBar1->group(1);
    GroupBarGroup* third = w.RzGroupBar1->group(2);
    // Taken after show(), once the groups have been laid out.
    const int secondTop = second->y();

    mouseClick(first->captionBar(), QPoint(20, 10));
    EXPECT_TRUE(first->isFolded());
    EXPECT_FALSE(second->isFolded());
    EXPECT_FALSE(third->isFolded());
    EXPECT_FALSE(first->item(0)->isVisible());
    EXPECT_TRUE(second->item(0)->isVisible());
    EXPECT_LT(second->y(), secondTop); // the groups below move up

    mouseClick(third->captionBar(), QPoint(20, 10));
    EXPECT_TRUE(first->isFolded());
    EXPECT_TRUE(third->isFolded());

    mouseClick(first->captionBar(), QPoint(20, 10));
    EXPECT_FALSE(first->isFolded());
    EXPECT_TRUE(first->item(6)->isVisible());
    // Unfolding the first group puts the second back at its old place, while the third stays
    // folded.
    EXPECT_EQ(second->y(), secondTop);
}

TEST_F(MainWindow, MouseClickOnAnItemRunsItsHandler)
{
    TfrmMain& w = window();
    w.show();
    // Item 3 of the first group is 示爱, category 3.
    mouseClick(w.RzGroupBar1->group(0)->item(3), QPoint(30, 8));
    EXPECT_EQ(Common::GroupId, 3);
    mouseClick(w.RzGroupBar1->group(1)->item(1), QPoint(30, 8));
    EXPECT_EQ(front(w.pnTool)->objectName(), QStringLiteral("pnToolText"));
    EXPECT_TRUE(w.pnPicture->isHidden());
}

// A file dialog that closes on the press of a double click leaves the release to the window below, where it reaches
// the widget under the pointer without its press: an item of the group bar takes no click from it, and the panel
// that opened the dialog stays in front. A press and a release on the item are a click.
TEST_F(MainWindow, AReleaseWithoutItsPressClicksNothing)
{
    TfrmMain& w = window();
    w.show();
    w.RzGroupBar1->clickItem(1, 2); // text art
    ASSERT_EQ(front(w.pnTool)->objectName(), QStringLiteral("pnToolArt"));
    QWidget* gallery = w.RzGroupBar1->group(0)->item(0);
    const auto send = [gallery](QEvent::Type type, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(30, 8), gallery->mapToGlobal(QPointF(30, 8)), Qt::LeftButton, held,
                          Qt::NoModifier);
        // The event goes straight to the gallery item. held gives the buttons still down after the
        // event: LeftButton for a press, none for a release.
        QApplication::sendEvent(gallery, &event);
    };
    // A release alone, with no press before it, must leave the text-art panel in front.
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    EXPECT_TRUE(w.pnPicture->isHidden());
    EXPECT_EQ(front(w.pnTool)->objectName(), QStringLiteral("pnToolArt"));

    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    // A press followed by a release on the same item counts as a click and brings the gallery
    // stack forward.
    EXPECT_FALSE(w.pnPicture->isHidden());
}

struct PlaceCase {
    const char* screen;
    QRect area;
    QSize window;
    QPoint expected;
};

// Centred where it fits; a window larger than the area (a scaled or small screen) starts at the area's left or top
// edge, never beyond it.
TEST(ScreenPlacement, CentredOrAtTheTopLeftOfTheArea)
{
    // Worked numbers: (1920-705)/2 = 607 and (1040-465)/2 = 287; 64+(1216-705)/2 = 319 and
    // (1024-465)/2 = 279, with the half truncated; 640 is narrower than 705, so x = 0 while
    // (512-465)/2 = 23; 1920+(1280-300)/2 = 2410 and (1024-150)/2 = 437.
    const PlaceCase cases[] = {
        {"wide screen", {0, 0, 1920, 1040}, {705, 465}, {607, 287}},
        {"panel on the left", {64, 0, 1216, 1024}, {705, 465}, {319, 279}},
        {"odd halves truncate", {0, 0, 706, 466}, {705, 465}, {0, 0}},
        {"exactly the area", {10, 20, 705, 465}, {705, 465}, {10, 20}},
        {"1280 x 1024 at scale 2", {0, 0, 640, 512}, {705, 465}, {0, 23}},
        {"too small both ways", {5, 7, 400, 300}, {705, 465}, {5, 7}},
        {"second screen", {1920, 0, 1280, 1024}, {300, 150}, {2410, 437}},
    };
    for (const PlaceCase& c : cases)
        EXPECT_EQ(ScreenPlace::Centred(c.area, c.window), c.expected) << c.screen;
}

// Shown on whatever screen the test runs with (also at QT_SCALE_FACTOR=2, where the window is larger than the
// screen), the window's top-left corner is on the screen's free area, so its title strip can be reached.
TEST_F(MainWindow, ShowsItsTitleStripOnTheScreen)
{
    TfrmMain& w = window();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // The free area of the screen the window is on.
    const QRect area = w.screen()->availableGeometry();
    EXPECT_TRUE(area.contains(w.geometry().topLeft())) << w.x() << "," << w.y();
    // Full containment is required only when the window fits in the area; otherwise only its
    // top-left corner is checked.
    if (area.width() >= w.width() && area.height() >= w.height()) {
        EXPECT_TRUE(area.contains(w.geometry())) << w.x() << "," << w.y();
    }
}

TEST_F(MainWindow, CloseGlyphClosesTheWindowAndSaysSo)
{
    TfrmMain& w = window();
    w.show();
    bool closed = false;
    // Connected before the click so the closed signal is caught.
    QObject::connect(&w, &TfrmMain::closed, [&closed] { closed = true; });
    // cmdColse is the close glyph, named as the window spells it.
    w.cmdColse->click();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(MainWindow, MinimiseGlyphMinimisesTheWindow)
{
    TfrmMain& w = window();
    w.show();
    w.cmdMin->click();
    // Checks the minimised flag in the window state.
    EXPECT_TRUE(w.windowState() & Qt::WindowMinimized);
    EXPECT_TRUE(boxes.empty());
}

} // namespace
