/*
 * Tests how a press on a window's handle chooses between moving the window and sizing it from the
 * top, top-left or top-right, and how that choice reaches the window system. Choose and Edges are
 * checked as a plain table. The widget tests send synthetic mouse events to the main window's
 * title strip, the About logo and the message box. SetUp installs a recorder that catches each
 * started drag in place of the window system. A drag is recorded only after a left press is
 * followed by a move with the button held, so the press helper always adds a small move.
 */
#include "forms/panels/AboutPanel.h"
#include "forms/desktop/WindowDrag.h"
#include "forms/shell/Form_Main.h"
#include "forms/shell/Form_Message.h"
#include "forms/widgets/PictureButton.h"

#include "support/TestSupport.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <vector>

namespace {

using WindowDrag::Action;

// One press to classify. x and y are relative to the handle, and width is that of the window,
// which decides where the right-hand band begins.
struct DragCase {
    const char* where;
    int x;
    int y;
    int width;
    Action expected;
};

// gtest uses this to name a failing case by its label and numbers instead of dumping the struct's
// bytes.
void PrintTo(const DragCase& c, std::ostream* os)
{
    *os << c.where << " (" << c.x << ", " << c.y << ") width " << c.width;
}

class WindowDragChoice : public ::testing::TestWithParam<DragCase> {};

// The table shows the order of tests in Choose. A left band x < 5 gives SizeTopLeft at any height.
// A right band x > width - 5 gives SizeTopRight. Then a top band y < 3 gives SizeTop, and anything
// else is Move. For width 705, x 700 is still Move and x 701 sizes.
TEST_P(WindowDragChoice, PicksTheFirstTestThatHolds)
{
    const DragCase& c = GetParam();
    EXPECT_EQ(WindowDrag::Choose(c.x, c.y, c.width), c.expected);
}

// The band limits depend only on width. So x 299 is Move in a 705 wide window but SizeTopRight
// once the window is 300 wide, since 299 > 295.
INSTANTIATE_TEST_SUITE_P(
    Presses, WindowDragChoice,
    ::testing::Values(
        // The main window's title strip, 705 wide.
        DragCase{"title left edge", 0, 10, 705, Action::SizeTopLeft},
        DragCase{"title x 2", 2, 10, 705, Action::SizeTopLeft}, DragCase{"title x 4", 4, 20, 705, Action::SizeTopLeft},
        DragCase{"title x 5", 5, 10, 705, Action::Move}, DragCase{"title x 700", 700, 10, 705, Action::Move},
        DragCase{"title x 701", 701, 10, 705, Action::SizeTopRight},
        DragCase{"title x 702", 702, 10, 705, Action::SizeTopRight},
        DragCase{"title top row", 300, 0, 705, Action::SizeTop}, DragCase{"title y 1", 300, 1, 705, Action::SizeTop},
        DragCase{"title y 2", 300, 2, 705, Action::SizeTop}, DragCase{"title y 3", 300, 3, 705, Action::Move},
        DragCase{"title y 10", 300, 10, 705, Action::Move},
        // Corners win over the top edge.
        DragCase{"top-left corner", 1, 1, 705, Action::SizeTopLeft},
        DragCase{"top-right corner", 703, 1, 705, Action::SizeTopRight},
        // The About logo (300 x 80) inside a 705 wide window.
        DragCase{"logo left columns", 3, 60, 705, Action::SizeTopLeft},
        DragCase{"logo top rows", 150, 2, 705, Action::SizeTop}, DragCase{"logo right end", 299, 40, 705, Action::Move},
        DragCase{"logo in a window made narrow", 299, 40, 300, Action::SizeTopRight},
        // The message box, 300 wide: its background covers the whole box.
        DragCase{"box bottom left", 2, 140, 300, Action::SizeTopLeft},
        DragCase{"box x 295", 295, 60, 300, Action::Move}, DragCase{"box x 296", 296, 60, 300, Action::SizeTopRight},
        DragCase{"box body", 150, 120, 300, Action::Move}));

// Move maps to no edges at all, which is how callers can tell a move from a resize.
TEST(WindowDragEdges, SizingNamesTopEdgesAndMovingNone)
{
    EXPECT_EQ(WindowDrag::Edges(Action::SizeTopLeft), Qt::TopEdge | Qt::LeftEdge);
    EXPECT_EQ(WindowDrag::Edges(Action::SizeTopRight), Qt::TopEdge | Qt::RightEdge);
    EXPECT_EQ(WindowDrag::Edges(Action::SizeTop), Qt::Edges(Qt::TopEdge));
    EXPECT_EQ(WindowDrag::Edges(Action::Move), Qt::Edges());
}

// sendEvent delivers the event synchronously. The global position is derived from the widget, so
// every handle sees coordinates that agree with its place on screen.
void send(QWidget* widget, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(pos), widget->mapToGlobal(QPointF(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

/// The mouse moves a little while the button that went down is held.
void moveHeld(QWidget* widget, QPoint pos, Qt::MouseButtons buttons = Qt::LeftButton)
{
    // The (4, 3) offset makes this a real movement away from the press point. A move of zero
    // distance would not show that a drag starts on movement.
    send(widget, QEvent::MouseMove, pos + QPoint(4, 3), Qt::NoButton, buttons);
}

/// A press that goes on into a drag.
void press(QWidget* widget, QPoint pos, Qt::MouseButton button = Qt::LeftButton)
{
    // The pressed button is also the only held button. A right or middle press therefore produces
    // a right- or middle-held move, which must not start anything.
    send(widget, QEvent::MouseButtonPress, pos, button, button);
    moveHeld(widget, pos, button);
}

// A press on a window's handles reaches the window system with the chosen action, for the window itself.
class WindowDragPresses : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The recorder takes the place of the real start, so each test sees which window and
        // action a press would have handed to the window system.
        WindowDrag::SetRecorder([this](QWidget* w, Action a) { started.push_back({w, a}); });
    }
    // Clearing the recorder lets later tests that do not use this fixture, such as the fallback
    // test, reach the real Start.
    void TearDown() override { WindowDrag::SetRecorder({}); }

    struct Started {
        QWidget* window;
        Action action;
    };
    // started collects every recorded drag in order. Tests expect one entry per drag, so a
    // duplicate start shows up as an extra entry.
    std::vector<Started> started;
    testsupport::TempDir folder;
};

TEST_F(WindowDragPresses, TitleStripOfTheMainWindow)
{
    TfrmMain window(folder.path(), [](GalleryPanel&) {});
    const std::vector<std::pair<QPoint, Action>> presses = {{{2, 10}, Action::SizeTopLeft},
                                                            {{702, 10}, Action::SizeTopRight},
                                                            {{300, 1}, Action::SizeTop},
                                                            {{300, 10}, Action::Move}};
    for (const auto& [pos, action] : presses) {
        // Cleared on each pass so that the size check below counts only the drag from this press.
        started.clear();
        press(window.imgTitleBar, pos);
        // The drag is recorded for the top-level window, not for the strip that received the
        // press.
        ASSERT_EQ(started.size(), 1u) << pos.x() << "," << pos.y();
        EXPECT_EQ(started[0].window, &window);
        EXPECT_EQ(started[0].action, action) << pos.x() << "," << pos.y();
    }
}

TEST_F(WindowDragPresses, OnlyTheLeftButtonStartsADrag)
{
    TfrmMain window(folder.path(), [](GalleryPanel&) {});
    QWidget owner;
    TfrmMessage box(&owner);
    // Each of the three handles is pressed both in its middle and in its left sizing band, so
    // neither a move nor a resize may start from a non-left button.
    for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        for (QWidget* handle : {static_cast<QWidget*>(window.imgTitleBar), static_cast<QWidget*>(box.Image1),
                                static_cast<QWidget*>(box.imgTitleBar)}) {
            press(handle, QPoint(150, 10), button);
            press(handle, QPoint(2, 10), button);
        }
    }
    EXPECT_TRUE(started.empty());
}

// Without a window system that moves windows (the offscreen platform has none), the window follows the mouse itself
// while the left button is held, and stops at its release.
TEST(WindowDragFallback, TheWindowFollowsTheMouseUntilTheButtonIsReleased)
{
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.setGeometry(100, 100, 300, 200);
    window.show();
    QCoreApplication::processEvents();
    // Offsets below are taken from this cursor position. With the offscreen platform the synthetic
    // events do not move it, so both drags share it.
    const QPoint start = QCursor::pos();
    const auto move = [&window](QPoint global, Qt::MouseButtons buttons) {
        QMouseEvent event(QEvent::MouseMove, QPointF(window.mapFromGlobal(global)), QPointF(global), Qt::NoButton,
                          buttons, Qt::NoModifier);
        QApplication::sendEvent(&window, &event);
    };
    // Start returns true here even though no window system takes over the move; the window then
    // handles the following mouse moves itself.
    ASSERT_TRUE(WindowDrag::Start(&window, Action::Move));
    move(start + QPoint(30, 20), Qt::LeftButton);
    EXPECT_EQ(window.geometry(), QRect(130, 120, 300, 200));
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(0, 0), QPointF(start + QPoint(30, 20)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &release);
    // After the release, a move with no button held must leave the geometry as it was.
    move(start + QPoint(90, 90), Qt::NoButton);
    EXPECT_EQ(window.geometry(), QRect(130, 120, 300, 200));

    // Sizing from the top-left corner keeps the bottom-right corner where it is.
    ASSERT_TRUE(WindowDrag::Start(&window, Action::SizeTopLeft));
    move(start + QPoint(-10, -5), Qt::LeftButton);
    // A move of (-10, -5) shifts the left and top edges by that amount. The window grows from 300
    // x 200 to 310 x 205, and its right edge (430) and bottom edge (320) stay where they were.
    EXPECT_EQ(window.geometry(), QRect(120, 115, 310, 205));
    QApplication::sendEvent(&window, &release);
}

// A tap (a touchpad's press and release in one) starts nothing, also when the mouse moves on afterwards; a move
// with the button held after a press starts one drag, however far it goes.
TEST_F(WindowDragPresses, ATapStartsNothingAndADragStartsOnce)
{
    TfrmMain window(folder.path(), [](GalleryPanel&) {});
    const QPoint at(300, 10);
    // Press and release with no move in between, as a touchpad tap delivers them.
    send(window.imgTitleBar, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    send(window.imgTitleBar, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    moveHeld(window.imgTitleBar, at, Qt::NoButton);
    moveHeld(window.imgTitleBar, at + QPoint(20, 0), Qt::NoButton);
    EXPECT_TRUE(started.empty());

    // A release missed by the window (it happened outside) ends the armed drag at the next move without the button.
    send(window.imgTitleBar, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    // A move without the button disarms the pending drag, so the held move that follows starts
    // nothing.
    moveHeld(window.imgTitleBar, at, Qt::NoButton);
    moveHeld(window.imgTitleBar, at);
    EXPECT_TRUE(started.empty());

    send(window.imgTitleBar, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    moveHeld(window.imgTitleBar, at);
    // The second held move must not start another drag, which is why the size stays at one.
    moveHeld(window.imgTitleBar, at + QPoint(30, 0));
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].action, Action::Move);
}

TEST_F(WindowDragPresses, AboutLogoMovesTheMainWindow)
{
    TfrmMain window(folder.path(), [](GalleryPanel&) {});
    // The logo reports its press through a signal carrying the position. Left-band point (2, 40)
    // sizes the main window, and (120, 40) moves it.
    Q_EMIT window.about()->logoPressed(QPoint(2, 40));
    moveHeld(window.about(), QPoint(2, 40));
    Q_EMIT window.about()->logoPressed(QPoint(120, 40));
    moveHeld(window.about(), QPoint(120, 40));
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[0].window, &window);
    EXPECT_EQ(started[0].action, Action::SizeTopLeft);
    EXPECT_EQ(started[1].action, Action::Move);
}

TEST_F(WindowDragPresses, GlyphsOfTheTitleStripAreButtonsNotTheHandle)
{
    TfrmMain window(folder.path(), [](GalleryPanel&) {});
    // The glyph buttons at the right of the strip take the press there, so it never reaches
    // imgTitleBar and starts no drag.
    EXPECT_EQ(window.childAt(670, 10), window.cmdMin);
    EXPECT_EQ(window.childAt(690, 10), window.cmdColse);
    EXPECT_EQ(window.childAt(400, 10), window.imgTitleBar);
}

TEST_F(WindowDragPresses, BackgroundAndTitleOfTheMessageBox)
{
    QWidget owner;
    TfrmMessage box(&owner);
    // The background image covers the whole box, so a press low in its left band still sizes from
    // the top-left. The recorded window is the box itself, not its owner.
    press(box.Image1, QPoint(2, 140));
    press(box.imgTitleBar, QPoint(150, 1));
    press(box.Image1, QPoint(150, 70));
    ASSERT_EQ(started.size(), 3u);
    EXPECT_EQ(started[0].window, &box);
    EXPECT_EQ(started[0].action, Action::SizeTopLeft);
    EXPECT_EQ(started[1].action, Action::SizeTop);
    EXPECT_EQ(started[2].action, Action::Move);
}

} // namespace
