/*
 * Checks the splash window's fade schedule by calling its timer handler directly instead of
 * through an event loop. Each test gets a newly shown splash, also stored in the shared frmFlash
 * pointer, and holds it in a QPointer so a test can see when deferred deletion has destroyed it.
 */
#include "forms/shell/Form_Flash.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A splash whose ticks the test drives itself, without an event loop.
class Splash : public ::testing::Test {
protected:
    void SetUp() override
    {
        splash = new TfrmFlash;
        // frmFlash is set as well because the final-tick test expects the splash to clear that
        // shared pointer when it is released.
        frmFlash = splash;
        splash->show();
    }
    // data() is null once the splash has been destroyed, and deleting null does nothing, so
    // TearDown also works after the splash released itself.
    void TearDown() override { delete splash.data(); }

    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            splash->timInitTimer();
    }

    QPointer<TfrmFlash> splash;
};

TEST_F(Splash, IsASmallOpaqueStayOnTopWindowThatTakesNoInput)
{
    EXPECT_EQ(splash->size(), QSize(270, 160));
    EXPECT_TRUE(splash->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(splash->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(splash->windowFlags() & Qt::WindowTransparentForInput);
    EXPECT_FALSE(splash->testAttribute(Qt::WA_QuitOnClose));
    EXPECT_EQ(splash->opacityValue(), 255);
    EXPECT_EQ(splash->TickCount, 0);
    EXPECT_EQ(splash->timInit->interval(), 50);
    EXPECT_TRUE(splash->timInit->isActive());
}

struct TickCase {
    int tick;
    int opacity;
};

TEST_F(Splash, StaysOpaqueFifteenTicksThenFadesBySixATick)
{
    // Worked from the table: ticks 1 to 15 stay at 255, then each tick takes 6 off, so tick 30
    // gives 255 - 6*15 = 165 and tick 54 gives 255 - 6*39 = 21.
    const std::vector<TickCase> schedule = {{1, 255},  {14, 255}, {15, 255}, {16, 249},
                                            {17, 243}, {30, 165}, {45, 75},  {54, 21}};
    int done = 0;
    for (const TickCase& c : schedule) {
        ticks(c.tick - done);
        done = c.tick;
        EXPECT_EQ(splash->TickCount, c.tick);
        EXPECT_EQ(splash->opacityValue(), c.opacity) << "after tick " << c.tick;
        EXPECT_NEAR(splash->windowOpacity(), c.opacity / 255.0, 0.01) << "after tick " << c.tick;
        EXPECT_TRUE(splash->isVisible()) << "after tick " << c.tick;
        EXPECT_TRUE(splash->timInit->isActive());
    }
}

TEST_F(Splash, FiftyFifthTickHidesItAndReleasesItAfterTheHandler)
{
    // Tick 55 brings the opacity to 255 - 6*40 = 15; the test expects the splash hidden and its
    // timer stopped at that point, but not yet destroyed.
    ticks(55);
    EXPECT_EQ(splash->opacityValue(), 15);
    EXPECT_FALSE(splash->isVisible());
    EXPECT_FALSE(splash->timInit->isActive());
    ASSERT_FALSE(splash.isNull()); // still there while the handler's caller runs
    // A 56th tick changes nothing.
    splash->timInitTimer();
    EXPECT_EQ(splash->TickCount, 55);
    EXPECT_EQ(splash->opacityValue(), 15);
    // No event loop runs here, so the deferred deletion is flushed by hand; only then must the
    // QPointer and frmFlash read null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(splash.isNull());
    EXPECT_EQ(frmFlash, nullptr);
}

TEST_F(Splash, ResetBeforeTheLoopStartsTheScheduleAfresh)
{
    ticks(3);
    // Setting TickCount back to 0 restarts the count, so 16 more ticks reach the first faded step,
    // 249, and not the value for tick 19.
    splash->TickCount = 0;
    ticks(16);
    EXPECT_EQ(splash->opacityValue(), 249);
}

} // namespace
