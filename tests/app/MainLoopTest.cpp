// The main loop's frames: how many complete after a quit request, and what
// the update step does in each state.
#include "app/Engine.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

uint32_t ticks = 0;
uint32_t Ticks() { return ticks += 10; }

class MainLoop : public testing::Test {
protected:
    void SetUp() override
    {
        StartWorld(ctx);
        ctx.gameState = GameState::Playing;
        clock.tickSource = &Ticks;
    }

    // Runs frames until the loop ends; the number of frames that ran.
    int FramesUntilEnd(int limit = 10)
    {
        int frames = 0;
        while (frames < limit) {
            ++frames;
            if (!RunFrame(ctx, clock))
                break;
        }
        return frames;
    }

    EngineContext ctx;
    FrameClock clock;
};

TEST_F(MainLoop, QuitDuringIntakeLetsOnlyTheCurrentFrameFinish)
{
    Message destroy;
    destroy.message = WM_DESTROY;
    ctx.messages.Post(destroy);
    EXPECT_EQ(FramesUntilEnd(), 1);
    EXPECT_EQ(clock.framesInWindow, 1); // the frame's update step still ran
    EXPECT_EQ(ctx.exitCode, 0);
}

TEST_F(MainLoop, QuitFromTheUpdateStepLetsOneMoreFrameFinish)
{
    ctx.settings.Debug = true;
    ctx.messages.Post(RawKeyMessage(0x1B, WM_KEYDOWN)); // Escape
    EXPECT_EQ(FramesUntilEnd(), 2);
    EXPECT_EQ(clock.framesInWindow, 2);
}

TEST_F(MainLoop, EscapeTwiceWithDebugOffEndsTheGame)
{
    ctx.messages.Post(RawKeyMessage(0x1B, WM_KEYDOWN));
    ASSERT_TRUE(RunFrame(ctx, clock));
    EXPECT_EQ(ctx.gameState, GameState::Exiting);
    ctx.messages.Post(RawKeyMessage(0x1B, WM_KEYUP));
    ASSERT_TRUE(RunFrame(ctx, clock));
    ctx.messages.Post(RawKeyMessage(0x1B, WM_KEYDOWN));
    EXPECT_EQ(FramesUntilEnd(), 2);
}

TEST_F(MainLoop, MessagesAfterTheQuitAreStillTaken)
{
    PostQuitMessage(ctx.messages, 3);
    ctx.messages.Post(KeyDownMessage(0x75)); // F6
    EXPECT_FALSE(RunFrame(ctx, clock));
    EXPECT_TRUE(ctx.debugViews.overlayVisible);
    EXPECT_EQ(ctx.exitCode, 3);
}

TEST_F(MainLoop, UpdateStepCopiesFrameTimeAndSetsControlByConsole)
{
    ctx.devConsole.open = true;
    RunFrame(ctx, clock);
    EXPECT_DOUBLE_EQ(ctx.frameTime, clock.frameTime);
    EXPECT_FALSE(ctx.world.player.controlEnabled);
    EXPECT_FALSE(ctx.world.camera.controlEnabled);
    ctx.devConsole.open = false;
    RunFrame(ctx, clock);
    EXPECT_TRUE(ctx.world.player.controlEnabled);
    EXPECT_TRUE(ctx.world.camera.controlEnabled);
}

TEST_F(MainLoop, PausedLeavesOnlyTheCameraInControl)
{
    ctx.gameState = GameState::Paused;
    ctx.world.player.controlEnabled = false;
    ctx.world.camera.controlEnabled = false;
    RunFrame(ctx, clock);
    EXPECT_TRUE(ctx.world.camera.controlEnabled);
    EXPECT_FALSE(ctx.world.player.controlEnabled);
}

TEST_F(MainLoop, EndOfFrameTurnsPressesIntoHolds)
{
    ctx.messages.Post(RawKeyMessage(0x57, WM_KEYDOWN));
    ctx.keyboard.kForward().code = 0x57;
    RunFrame(ctx, clock);
    EXPECT_EQ(ctx.keyboard.kForward().state, ButtonState::Held);
}

} // namespace
