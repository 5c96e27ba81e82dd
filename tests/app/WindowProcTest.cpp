// WindowProc: window destruction and the developer keys.
#include "app/Engine.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Feeds single messages straight to WindowProc on a bare context, with no world started and no
// frame run. Keys go through one helper that also runs the commands, so a press has had its effect
// before the next check. The quit posted on destruction is read back from the queue instead.
constexpr uint16_t kF6 = 0x75, kF7 = 0x76, kF8 = 0x77, kComma = 0xBC, kPeriod = 0xBE;

class WindowProcKeys : public testing::Test {
protected:
    // The key taken during intake, then the frame's command phase.
    void Press(uint16_t code)
    {
        WindowProc(ctx, KeyDownMessage(code));
        RunCommands(ctx);
    }
    // The entries are null: the camera keys need only the list's size, so a test using this must
    // not run code that follows the pointers.
    void WithEntities(size_t count) { ctx.world.entityList.assign(count, nullptr); }

    EngineContext ctx;
};

TEST_F(WindowProcKeys, DestroyPostsQuitWithCodeZero)
{
    Message destroy;
    destroy.message = WM_DESTROY;
    EXPECT_EQ(WindowProc(ctx, destroy), 0);
    Message taken;
    ASSERT_TRUE(ctx.messages.Take(taken));
    EXPECT_EQ(taken.message, WM_QUIT);
    EXPECT_EQ(taken.wParam, 0u);
}

TEST_F(WindowProcKeys, F6AndF8ToggleEachPress)
{
    Press(kF6);
    Press(kF8);
    EXPECT_TRUE(ctx.debugViews.overlayVisible);
    EXPECT_TRUE(ctx.debugViews.physicsViewVisible);
    Press(kF6); // auto-repeat acts again
    Press(kF8);
    EXPECT_FALSE(ctx.debugViews.overlayVisible);
    EXPECT_FALSE(ctx.debugViews.physicsViewVisible);
}

TEST_F(WindowProcKeys, F7CyclesTwoPages)
{
    int pages[3];
    for (int& page : pages) {
        Press(kF7);
        page = ctx.debugViews.overlayPage;
    }
    EXPECT_EQ(pages[0], 1);
    EXPECT_EQ(pages[1], 0);
    EXPECT_EQ(pages[2], 1);
}

TEST_F(WindowProcKeys, CommaAndPeriodWrapOverTheEntities)
{
    WithEntities(5);
    // With 5 entities the index runs from 0 to 4: comma at 0 wraps to 4, and period at 4 goes back
    // to 0.
    Press(kComma);
    EXPECT_EQ(ctx.world.cameraTargetIndex, 4);
    Press(kPeriod);
    EXPECT_EQ(ctx.world.cameraTargetIndex, 0);
    Press(kPeriod);
    EXPECT_EQ(ctx.world.cameraTargetIndex, 1);
}

// A demo's camera-target event may hold any 32-bit number: the keys step
// from the extremes without overflowing.
TEST_F(WindowProcKeys, CommaAndPeriodFromTheExtremesWrapWithoutOverflow)
{
    WithEntities(5);
    // An index out of range goes to an end of the list, not to a remainder: 2147483648 modulo 5
    // would be 3, but 0 is expected.
    ctx.world.cameraTargetIndex = INT32_MAX;
    Press(kPeriod);
    EXPECT_EQ(ctx.world.cameraTargetIndex, 0);
    ctx.world.cameraTargetIndex = INT32_MIN;
    Press(kComma);
    EXPECT_EQ(ctx.world.cameraTargetIndex, 4);
}

TEST_F(WindowProcKeys, EmptyListGoesNegativeThenCountsUp)
{
    // With no entities there is nothing to wrap over, so the index just counts: 0, -1, 0, 1.
    Press(kComma);
    EXPECT_EQ(ctx.world.cameraTargetIndex, -1);
    Press(kPeriod);
    Press(kPeriod);
    EXPECT_EQ(ctx.world.cameraTargetIndex, 1);
}

TEST_F(WindowProcKeys, NothingActsWhileTheConsoleIsOpen)
{
    WithEntities(5);
    ctx.devConsole.open = true;
    for (uint16_t key : {kF6, kF7, kF8, kComma, kPeriod})
        Press(key);
    EXPECT_FALSE(ctx.debugViews.overlayVisible);
    EXPECT_EQ(ctx.debugViews.overlayPage, 0);
    EXPECT_FALSE(ctx.debugViews.physicsViewVisible);
    EXPECT_EQ(ctx.world.cameraTargetIndex, 0);
}

} // namespace
