/*
 * Runs the application's start-up sequence with the pause, the event loop and the error box
 * swapped for recording hooks, then checks what was on screen at each step. The sleep hook takes a
 * snapshot of the splash and the main window at the pause. The loader hook runs during main-window
 * creation and can throw. The runLoop hook inspects every window at the point where the loop would
 * start. StartUp::log() returns the step names, which are compared with kSteps, and TearDown
 * clears the box handler and the shared Common state so that tests do not affect one another.
 */
#include "app/StartUp.h"

#include "core/Error.h"
#include "forms/shell/Common.h"
#include "forms/shell/ErrorGuard.h"
#include "forms/shell/Form_Flash.h"
#include "forms/shell/Form_Main.h"
#include "forms/shell/Form_Message.h"

#include "support/TestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The step names in the order StartUp::log() must report them; a failed main-window creation must
// still produce this same list.
const std::vector<std::string> kSteps = {"splash shown",        "paused",      "title set",  "main window created",
                                         "message box created", "ticks reset", "event loop", "ended"};

// The start-up sequence with the pause and the event loop replaced, and the error box recorded.
class StartUpSequence : public ::testing::Test {
protected:
    void SetUp() override
    {
        QApplication::setApplicationName(QStringLiteral("test"));
        QApplication::setApplicationDisplayName(QStringLiteral("test"));
        // Error texts are collected in boxes and no modal dialog is shown, so tests can count the
        // boxes without blocking.
        ErrorGuard::SetBoxHandler([this](const QString& text) { boxes.push_back(text); });
        hooks.appFolder = folder.path();
        // The pause hook records each requested duration and what was on screen at that moment.
        hooks.sleep = [this](int ms) {
            sleeps.push_back(ms);
            splashAtPause = frmFlash != nullptr && frmFlash->isVisible() && frmFlash->opacityValue() == 255;
            mainAtPause = frmMain != nullptr;
        };
    }
    void TearDown() override
    {
        ErrorGuard::SetBoxHandler({});
        Common::Reset();
    }

    testsupport::TempDir folder;
    StartUp::Hooks hooks;
    std::vector<QString> boxes;
    std::vector<int> sleeps;
    bool splashAtPause = false;
    // Both flags start at the value that fails their check, so a sleep hook that never runs fails
    // the test.
    bool mainAtPause = true;
};

TEST_F(StartUpSequence, RunsItsStepsInOrderAndEntersTheLoopWithEverythingInPlace)
{
    bool titleDuringCreation = false;
    bool splashOpaqueDuringCreation = false;
    bool splashStillDuringCreation = false;
    // The loader runs inside main-window creation, so its checks capture the title and the splash
    // state during creation, not after it.
    hooks.loader = [&](GalleryPanel&) {
        titleDuringCreation = QApplication::applicationDisplayName() == QStringLiteral("Marquetrix");
        splashOpaqueDuringCreation = frmFlash != nullptr && frmFlash->isVisible() && frmFlash->opacityValue() == 255;
        // An error box here runs its own event loop: the splash must not tick in it.
        splashStillDuringCreation = frmFlash != nullptr && !frmFlash->timInit->isActive();
    };
    struct AtLoop {
        bool mainShown = false;
        bool messageHidden = false;
        bool splashOnTop = false;
        // -1 marks that there was no splash at loop entry, which is distinct from the expected 0.
        int ticks = -1;
        bool timerOn = false;
        std::string appPath;
    } atLoop;
    // Returning 0 stands in for running the loop; the test expects Run to return that value and
    // then finish the remaining steps.
    hooks.runLoop = [&] {
        atLoop.mainShown = frmMain != nullptr && frmMain->isVisible() && frmMain->windowTitle() == "Marquetrix";
        atLoop.messageHidden = frmMessage != nullptr && !frmMessage->isVisible();
        atLoop.splashOnTop = frmFlash != nullptr && frmFlash->isVisible() && frmFlash->opacityValue() == 255;
        atLoop.ticks = frmFlash != nullptr ? frmFlash->TickCount : -1;
        atLoop.timerOn = frmFlash != nullptr && frmFlash->timInit->isActive();
        atLoop.appPath = Common::AppPath;
        return 0;
    };
    StartUp startUp(hooks);
    EXPECT_EQ(startUp.Run(), 0);

    EXPECT_EQ(startUp.log(), kSteps);
    // Exactly one pause is expected, of 500 ms, taken while the splash is fully opaque and before
    // the main window exists.
    EXPECT_EQ(sleeps, std::vector<int>{500});
    EXPECT_TRUE(splashAtPause);
    EXPECT_FALSE(mainAtPause);
    EXPECT_TRUE(titleDuringCreation);
    EXPECT_TRUE(splashOpaqueDuringCreation);
    EXPECT_TRUE(splashStillDuringCreation);
    EXPECT_EQ(QApplication::applicationName(), QStringLiteral("Marquetrix"));
    EXPECT_TRUE(atLoop.mainShown);
    EXPECT_TRUE(atLoop.messageHidden);
    EXPECT_TRUE(atLoop.splashOnTop);
    // The tick count is expected back at 0 when the loop starts, with the timer still running, so
    // the fade schedule counts from loop entry.
    EXPECT_EQ(atLoop.ticks, 0);
    EXPECT_TRUE(atLoop.timerOn);
    EXPECT_EQ(atLoop.appPath, folder.path());
    EXPECT_TRUE(boxes.empty());
    // The end releases every window and the shared strings.
    EXPECT_EQ(frmMain, nullptr);
    EXPECT_EQ(frmMessage, nullptr);
    EXPECT_EQ(frmFlash, nullptr);
    EXPECT_TRUE(Common::AppPath.empty());
}

TEST_F(StartUpSequence, FailingMainWindowCreationShowsOneBoxAndStartUpGoesOn)
{
    // The loader throws, and the test expects exactly one recorded box, whose text gains a final
    // full stop, with every step still logged and the main window shown.
    hooks.loader = [](GalleryPanel&) { throw marquetrix::DatabaseError("The catalogue cannot be opened"); };
    bool messageBoxReady = false;
    bool mainShown = false;
    hooks.runLoop = [&] {
        messageBoxReady = frmMessage != nullptr;
        mainShown = frmMain != nullptr && frmMain->isVisible();
        return 0;
    };
    StartUp startUp(hooks);
    EXPECT_EQ(startUp.Run(), 0);
    EXPECT_EQ(boxes, std::vector<QString>{QStringLiteral("The catalogue cannot be opened.")});
    EXPECT_EQ(startUp.log(), kSteps);
    EXPECT_TRUE(messageBoxReady);
    EXPECT_TRUE(mainShown);
}

TEST_F(StartUpSequence, ErrorBoxDuringCreationIsNotHiddenUnderTheSplash)
{
    // Clearing the handler brings back the real modal box, which runs its own event loop; the
    // watcher timer fires inside that loop.
    ErrorGuard::SetBoxHandler({}); // the real box
    hooks.loader = [](GalleryPanel&) { throw marquetrix::IoError("The catalogue cannot be opened"); };
    hooks.runLoop = [] { return 0; };
    bool boxSeen = false;
    bool overlaps = true;
    QString boxText;
    // Looks for the box until it shows (the splash's own start-up processes events before it).
    QTimer watcher;
    watcher.setInterval(10);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (box == nullptr || frmFlash == nullptr)
            return;
        watcher.stop();
        boxSeen = true;
        // A window manager frames and places the box after it is shown: the box goes clear again from there.
        QCoreApplication::processEvents();
        // The box is moved onto the splash's centre on purpose, so overlaps comes out false only
        // if the box does not end up under the splash's frame.
        box->move(frmFlash->frameGeometry().center() - QPoint(box->width() / 2, box->height() / 2));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        overlaps = box->frameGeometry().intersects(frmFlash->frameGeometry());
        // The text is read from the child label with that object name; if there is no such label,
        // boxText stays empty and the last text check fails.
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
            boxText = label->text();
        // Closing the box ends its inner loop, so Run can continue to the remaining steps.
        box->close();
    });
    watcher.start();
    StartUp startUp(hooks);
    EXPECT_EQ(startUp.Run(), 0);
    ASSERT_TRUE(boxSeen);
    EXPECT_FALSE(overlaps);
    EXPECT_EQ(boxText, QStringLiteral("The catalogue cannot be opened."));
    EXPECT_EQ(startUp.log(), kSteps);
}

TEST_F(StartUpSequence, ClosingTheMainWindowDuringTheFadeEndsTheLoop)
{
    hooks.loader = [](GalleryPanel&) {};
    bool fading = false;
    hooks.runLoop = [&fading] {
        // A zero-delay single shot runs once the real loop has started, so the close happens
        // inside exec.
        QTimer::singleShot(0, [&fading] {
            if (frmFlash == nullptr)
                return;
            frmFlash->timInit->stop(); // the test drives the ticks
            // Twenty ticks go past the 15 opaque ones, so the splash is partly faded (opacity 225)
            // when the main window closes.
            for (int i = 0; i < 20; ++i)
                frmFlash->timInitTimer();
            fading = frmFlash->isVisible() && frmFlash->opacityValue() < 255;
            // This close during the fade is what the test expects to end exec with 0 and to
            // release both the splash and the main window.
            frmMain->cmdColseClick();
        });
        // A hang guard only: a loop that does not end on the close is a failure, reported by its exit code.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        guard.start(30000);
        return QApplication::exec();
    };
    StartUp startUp(hooks);
    EXPECT_EQ(startUp.Run(), 0);
    EXPECT_TRUE(fading);
    EXPECT_EQ(frmFlash, nullptr);
    EXPECT_EQ(frmMain, nullptr);
    // The last logged step must be the end, which shows the sequence ran to completion after the
    // real loop.
    EXPECT_EQ(startUp.log().back(), "ended");
}

} // namespace
