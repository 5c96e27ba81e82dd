// The main loop's frames: how many complete after a quit request, and what
// the update step does in each state.
#include "app/Engine.h"
#include "core/VirtualKeys.h"
#include "platform/Graphics.h"
#include "support/EngineFixture.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Posts window messages into the queue, runs whole frames by hand and checks what each one left in
// the context. A frame returns false once its intake has taken a quit message, though its update
// still runs. Fake ticks drive the clock, so the loop tests don't depend on real time. The last
// test instead starts the whole engine and compares two drawn images.
uint32_t ticks = 0;
// The counter isn't reset between tests, so only the difference between readings has meaning: each
// is 10 later than the one before.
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
            // The frame that returns false is counted too, so a quit taken in the first frame
            // gives 1. A quit that never arrives gives the limit instead of hanging the test.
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
    // WM_DESTROY makes WindowProc post WM_QUIT to the same queue while the intake is still
    // emptying it, so this frame takes both.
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
    // The update step follows the intake, so a quit posted there waits in the queue: frame 1
    // returns true, frame 2 takes it and returns false.
    ctx.messages.Post(RawKeyMessage(0x1B, WM_KEYDOWN)); // Escape
    EXPECT_EQ(FramesUntilEnd(), 2);
    EXPECT_EQ(clock.framesInWindow, 2);
}

TEST_F(MainLoop, EscapeTwiceWithDebugOffEndsTheGame)
{
    ctx.messages.Post(RawKeyMessage(0x1B, WM_KEYDOWN));
    ASSERT_TRUE(RunFrame(ctx, clock));
    EXPECT_EQ(ctx.gameState, GameState::Exiting);
    // The release gets a frame of its own, so that the next key-down counts as a new press and not
    // as a repeat.
    ctx.messages.Post(RawKeyMessage(0x1B, WM_KEYUP));
    ASSERT_TRUE(RunFrame(ctx, clock));
    ctx.messages.Post(RawKeyMessage(0x1B, WM_KEYDOWN));
    EXPECT_EQ(FramesUntilEnd(), 2);
}

TEST_F(MainLoop, MessagesAfterTheQuitAreStillTaken)
{
    // The quit goes in ahead of F6, so an intake that stopped at WM_QUIT would leave the overlay
    // hidden.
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
    // Both flags start false, so a true afterwards must come from the paused frame.
    ctx.world.player.controlEnabled = false;
    ctx.world.camera.controlEnabled = false;
    RunFrame(ctx, clock);
    EXPECT_TRUE(ctx.world.camera.controlEnabled);
    EXPECT_FALSE(ctx.world.player.controlEnabled);
}

TEST_F(MainLoop, EndOfFrameTurnsPressesIntoHolds)
{
    ctx.messages.Post(RawKeyMessage(0x57, WM_KEYDOWN));
    ctx.input.keyboard.kForward().code = 0x57;
    RunFrame(ctx, clock);
    EXPECT_EQ(ctx.input.keyboard.kForward().state, ButtonState::Held);
}

TEST_F(MainLoop, CharacterWithoutAKeyDownReachesTheOpenConsoleOnly)
{
    Message character;
    character.message = WM_CHAR;
    character.wParam = 0x416; // Cyrillic Zhe, from an input method
    ctx.messages.Post(character);
    RunFrame(ctx, clock);
    EXPECT_EQ(ctx.devConsole.input, L"") << "typed into a closed console";
    ctx.devConsole.enabled = true;
    ctx.devConsole.open = true;
    ctx.messages.Post(character);
    RunFrame(ctx, clock);
    EXPECT_EQ(ctx.devConsole.input, L"\u0416");
}

TEST_F(MainLoop, KeyWithoutACharacterInTheOpenConsoleLeavesTheNextMessagesToTheIntake)
{
    ctx.settings.kDevConsole = VK_OEM_3;
    ctx.devConsole.enabled = true;
    ctx.devConsole.open = true;
    // A typing key is followed by its WM_CHAR, F5 by nothing. If the console took whatever came
    // next as the key's character, the mouse event or the quit behind it would vanish.
    ctx.messages.Post(KeyDownMessage(VK_F1 + 4)); // F5: no character
    Message mouse;
    mouse.message = WM_INPUT;
    mouse.raw.dwType = RIM_TYPEMOUSE;
    mouse.raw.mouse = {37, 0, 0, 0};
    ctx.messages.Post(mouse);
    PostQuitMessage(ctx.messages, 0);
    EXPECT_FALSE(RunFrame(ctx, clock)) << "the quit request was lost";
    EXPECT_EQ(ctx.input.mouse.accumulatedX, 37.0f) << "the mouse event was lost";
}

// Two lines typed into the console in one intake run in the frame's command
// phase, in the order typed, each echoed before its reply; the world takes
// their cubes before the frame's update.
TEST_F(MainLoop, ConsoleLinesOfOneIntakeRunInOrderBeforeTheUpdate)
{
    ctx.devConsole.enabled = true;
    ctx.devConsole.open = true;
    const auto type = [this](std::wstring_view line) {
        for (wchar_t c : line) {
            // The text comes from WM_CHAR, so one key code serves for every letter; Return needs
            // no character to submit the line.
            ctx.messages.Post(KeyDownMessage(0x41)); // any key that types
            Message character;
            character.message = WM_CHAR;
            character.wParam = static_cast<uint64_t>(c);
            ctx.messages.Post(character);
        }
        ctx.messages.Post(KeyDownMessage(VK_RETURN));
    };
    type(L"echo first");
    type(L"spawn cube 2 0 5 20");
    type(L"spawn cube 1 0 5 30"); // a spawn ends its frame's lines: this one waits
    const size_t entitiesBefore = ctx.world.entityList.size();
    ASSERT_TRUE(RunFrame(ctx, clock));
    EXPECT_EQ(ctx.world.entityList.size(), entitiesBefore + 2);
    std::vector<std::wstring> shown;
    for (const std::wstring& line : ctx.devConsole.lines)
        shown.push_back(WithoutColourCodes(line));
    // Gives the index of the first line with this start, or the line count when there is none.
    // Finding the second reply below the count, together with the ordering checks after it,
    // therefore proves that all four lines were shown.
    const auto at = [&shown](std::wstring_view start) {
        return std::find_if(shown.begin(), shown.end(), [&](const std::wstring& l) { return l.starts_with(start); }) -
               shown.begin();
    };
    const auto firstEcho = at(L">> echo first"), firstReply = at(L"first"), secondEcho = at(L">> spawn cube 2"),
               secondReply = at(L"Spawned 2");
    ASSERT_LT(secondReply, static_cast<std::ptrdiff_t>(shown.size()));
    EXPECT_LT(firstEcho, firstReply);
    EXPECT_LT(firstReply, secondEcho);
    EXPECT_LT(secondEcho, secondReply);
    EXPECT_EQ(at(L">> spawn cube 1"), static_cast<std::ptrdiff_t>(shown.size())) << "not run in this frame";
    ASSERT_TRUE(RunFrame(ctx, clock));
    EXPECT_EQ(ctx.world.entityList.size(), entitiesBefore + 3) << "the next frame runs it";
    EXPECT_TRUE(ctx.devConsole.submitted.empty());
}

} // namespace

namespace {

// The whole engine started with Debug off: a frame with the overlay's
// toggles forced on draws the same pixels as one with them off.
TEST(DrawStepDebugOff, DrawsNothingOfTheOverlayAndSamplesNothing)
{
    ScratchFolder folder;
    EngineContext ctx;
    ASSERT_TRUE(StartEngine(folder, ctx, "[display]\nWindowWidth=320\nWindowHeight=240\n[game]\nDebug=0\n"));
    const auto frame = [&ctx] {
        // Both images get a fresh clock and no update runs between them, so the debug views are
        // the only thing the test changes.
        DrawStep(ctx, FrameClock{});
        PresentStep(ctx);
        EndFrame(ctx);
        int width = 0, height = 0;
        return Platform::ReadColorTarget(width, height);
    };
    const std::vector<uint8_t> viewsOff = frame();
    ctx.debugViews = {true, 0, true};
    const std::vector<uint8_t> viewsOn = frame();
    // Two empty read-backs would compare equal, so the first must hold pixels.
    ASSERT_FALSE(viewsOff.empty());
    EXPECT_TRUE(viewsOn == viewsOff) << "the overlay drew with Debug off";
    EXPECT_EQ(ctx.usageSampler.lastSampleTick, 0u);
    ShutdownEngine(ctx);
}

} // namespace
