// Input intake: raw events through the real main loop move the records with
// the frame timing of the engine (states current, mouse deltas one frame late).
#include "app/Engine.h"
#include "config/LoadConfig.h"
#include "diagnostics/Log.h"
#include "input/InputIntake.h"
#include "support/EngineFixture.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

namespace {

// Posts or hands over raw keyboard and mouse messages and checks how the input records change,
// partly through whole frames and partly through the input step alone. The raw messages go into
// the key, button and motion records, EndFrame then moves the states on and works out the mouse
// deltas, and BindActions decides which key code each action record listens to. The last two tests
// use no world and look only at codes and names of the key records.
Message RawMouseMessage(int32_t dx, int32_t dy, uint16_t flags, uint16_t data = 0)
{
    Message message;
    message.message = WM_INPUT;
    message.raw.dwType = RIM_TYPEMOUSE;
    message.raw.mouse = {dx, dy, flags, data};
    return message;
}

// Starts each test in a running world with the default bindings. A test that changes a key in
// ctx.settings has to call BindActions again, since the records keep their own codes.
class Intake : public testing::Test {
protected:
    void SetUp() override
    {
        StartWorld(ctx);
        ctx.gameState = GameState::Playing;
        BindActions(ctx.input.keyboard, ctx.settings);
    }
    void Frame() { RunFrame(ctx, clock); }
    // The input half of message intake, without the rest of the frame.
    void TakeInput()
    {
        // Empties the queue without ending the frame, so a test can still see Pressed before
        // EndFrame turns it into Held.
        Message message;
        while (ctx.messages.Take(message))
            HandleInputMessage(ctx.input, ctx.diagnostics, message);
    }

    EngineContext ctx;
    FrameClock clock;
};

TEST_F(Intake, KeyStateIsCurrentForTheFrameThatTookIt)
{
    ctx.settings.kForward = 0x57;
    BindActions(ctx.input.keyboard, ctx.settings);
    ctx.messages.Post(RawKeyMessage(0x57, WM_KEYDOWN));
    TakeInput();
    EXPECT_EQ(ctx.input.keyboard.kForward().state, ButtonState::Pressed);
    EndFrame(ctx);
    EXPECT_EQ(ctx.input.keyboard.kForward().state, ButtonState::Held);
}

TEST_F(Intake, PressAndReleaseInOneIntakeArePressedThenReleasedThenUp)
{
    ctx.messages.Post(RawKeyMessage(0x1B, WM_KEYDOWN)); // Escape tapped between two frames
    ctx.messages.Post(RawKeyMessage(0x1B, WM_KEYUP));
    TakeInput();
    EXPECT_EQ(ctx.input.keyboard.Escape().state, ButtonState::Pressed);
    // The tap has to act here, in the one frame where Escape is Pressed, although its release is
    // already waiting.
    UpdateGameState(ctx);
    EXPECT_EQ(ctx.gameState, GameState::Exiting) << "the tap was lost";
    EndFrame(ctx);
    EXPECT_EQ(ctx.input.keyboard.Escape().state, ButtonState::Released);
    EndFrame(ctx);
    EXPECT_EQ(ctx.input.keyboard.Escape().state, ButtonState::Up);
}

TEST_F(Intake, SystemKeysAndUnboundCodesChangeNothing)
{
    // 0x1B is bound to the Escape record, so only the kind of message keeps it from moving. 0xFFFF
    // comes as a normal key press but matches no record.
    ctx.messages.Post(RawKeyMessage(0x1B, WM_SYSKEYDOWN));
    ctx.messages.Post(RawKeyMessage(0xFFFF, WM_KEYDOWN));
    TakeInput();
    for (const InputButton& key : ctx.input.keyboard.keys)
        EXPECT_EQ(key.state, ButtonState::Up) << key.name;
}

TEST_F(Intake, KeyReleasedWhileAltIsHeldIsReleased)
{
    ctx.settings.kPause = 0x50;
    BindActions(ctx.input.keyboard, ctx.settings);
    HandleInputMessage(ctx.input, ctx.diagnostics, RawKeyMessage(0x50, WM_KEYDOWN));
    EndFrame(ctx);
    ASSERT_EQ(ctx.input.keyboard.kPause().state, ButtonState::Held);
    // With Alt down the release arrives as a system key message. If it were ignored like a system
    // key press, the record would stay Held, and a later press would change nothing.
    HandleInputMessage(ctx.input, ctx.diagnostics, RawKeyMessage(0x50, WM_SYSKEYUP)); // Alt went down meanwhile
    EXPECT_EQ(ctx.input.keyboard.kPause().state, ButtonState::Released);
    EndFrame(ctx);
    HandleInputMessage(ctx.input, ctx.diagnostics, RawKeyMessage(0x50, WM_KEYDOWN));
    EXPECT_EQ(ctx.input.keyboard.kPause().state, ButtonState::Pressed) << "the next press was lost";
}

TEST_F(Intake, FocusLossReleasesEverythingThatIsDown)
{
    ctx.settings.kForward = 0x57;
    BindActions(ctx.input.keyboard, ctx.settings);
    HandleInputMessage(ctx.input, ctx.diagnostics, RawKeyMessage(0x57, WM_KEYDOWN));
    HandleInputMessage(ctx.input, ctx.diagnostics, RawMouseMessage(0, 0, RI_MOUSE_RIGHT_BUTTON_DOWN));
    EndFrame(ctx);
    Message focusLost;
    focusLost.message = WM_KILLFOCUS;
    // The loss of focus goes through WindowProc and not through the input handler the key messages
    // use.
    WindowProc(ctx, focusLost);
    EXPECT_EQ(ctx.input.keyboard.kForward().state, ButtonState::Released);
    EXPECT_EQ(ctx.input.mouse.Right().state, ButtonState::Released);
    // The record is already Released, so this late release leaves it there. After EndFrame it
    // would meet Up and give a second Released frame.
    HandleInputMessage(ctx.input, ctx.diagnostics, RawKeyMessage(0x57, WM_SYSKEYUP)); // what arrives later changes nothing
    EndFrame(ctx);
    EXPECT_EQ(ctx.input.keyboard.kForward().state, ButtonState::Up);
    EXPECT_EQ(ctx.input.mouse.Right().state, ButtonState::Up);
}

TEST_F(Intake, MouseTotalsKeepSingleUnitsAfterALongSession)
{
    // 1024 * 32768 is 33,554,432. Floats of that size are 4 apart, so adding 1 to a float total
    // would be lost; the difference has to be taken in whole numbers first.
    for (int i = 0; i < 1024; ++i) // 2^25 units to the right
        HandleInputMessage(ctx.input, ctx.diagnostics, RawMouseMessage(32768, 0, 0));
    EndFrame(ctx);
    HandleInputMessage(ctx.input, ctx.diagnostics, RawMouseMessage(1, 0, 0));
    EndFrame(ctx);
    EXPECT_EQ(ctx.input.mouse.deltaX, 1.0f);
}

TEST_F(Intake, KeyUpWithoutKeyDownGivesOneReleasedFrame)
{
    // No press came before, for example because the key went down in another window.
    ctx.messages.Post(RawKeyMessage(0x0D, WM_KEYUP));
    TakeInput();
    EXPECT_EQ(ctx.input.keyboard.Enter().state, ButtonState::Released);
}

TEST_F(Intake, SharedCodeMovesEveryRecordWithIt)
{
    // Two actions and the fixed Space record share one code, so the search for a key must not stop
    // at the first match.
    ctx.settings.kJump = 0x20;
    ctx.settings.kAction = 0x20;
    BindActions(ctx.input.keyboard, ctx.settings);
    HandleInputMessage(ctx.input, ctx.diagnostics, RawKeyMessage(0x20, WM_KEYDOWN));
    EXPECT_EQ(ctx.input.keyboard.keys[5].state, ButtonState::Pressed); // the fixed Space record
    EXPECT_EQ(ctx.input.keyboard.kJump().state, ButtonState::Pressed);
    EXPECT_EQ(ctx.input.keyboard.kAction().state, ButtonState::Pressed);
}

TEST_F(Intake, MouseDeltasLagOneFrame)
{
    ctx.messages.Post(RawMouseMessage(5, -2, 0));
    // The delta is the change of the running total since the last frame's end, so this frame's own
    // update still saw the old one.
    Frame(); // frame N takes the motion
    EXPECT_EQ(ctx.input.mouse.accumulatedX, 5);
    EXPECT_FLOAT_EQ(ctx.input.mouse.deltaX, 5.0f); // computed at the end of frame N
    EXPECT_FLOAT_EQ(ctx.input.mouse.deltaY, -2.0f);
    Frame(); // frame N + 1's update read those deltas; no new motion
    EXPECT_FLOAT_EQ(ctx.input.mouse.deltaX, 0.0f);
}

TEST_F(Intake, MouseButtonsAndWheel)
{
    HandleInputMessage(ctx.input, ctx.diagnostics, RawMouseMessage(0, 0, RI_MOUSE_LEFT_BUTTON_DOWN | RI_MOUSE_LEFT_BUTTON_UP));
    HandleInputMessage(ctx.input, ctx.diagnostics, RawMouseMessage(0, 0, RI_MOUSE_RIGHT_BUTTON_UP));
    // The wheel amount is a signed 16-bit number in an unsigned field: 0xFF88 is 65,416 - 65,536 =
    // -120. One notch up and two down leave -120.
    HandleInputMessage(ctx.input, ctx.diagnostics, RawMouseMessage(0, 0, RI_MOUSE_WHEEL, 120));
    HandleInputMessage(ctx.input, ctx.diagnostics, RawMouseMessage(0, 0, RI_MOUSE_WHEEL, 0xFF88));
    HandleInputMessage(ctx.input, ctx.diagnostics, RawMouseMessage(0, 0, RI_MOUSE_WHEEL, 0xFF88));
    EXPECT_EQ(ctx.input.mouse.Left().state, ButtonState::Pressed); // both flags: a press only
    EXPECT_EQ(ctx.input.mouse.Right().state, ButtonState::Released);
    EXPECT_EQ(ctx.input.mouse.Middle().state, ButtonState::Up);
    EXPECT_EQ(ctx.input.mouse.accumulatedWheel, -120);
}

TEST(Bindings, FromConfigFileWithNamesAndSixteenBitCut)
{
    ScratchFolder folder;
    // One value of each form: 0x26 as it is, 0x100C0 cut to 0xC0, the decimal 80 as 0x50, and the
    // word Space, which is no number and gives code 0. LoadConfig takes no path, so the file has
    // to be in place before the call.
    folder.Write("config.ini", "[controls]\nkForward=0x26\nkDevConsole=0x100C0\nkJump=Space\nkPause=80\n");
    EngineContext ctx;
    LoadConfig(ctx.settings, ctx.diagnostics);
    BindActions(ctx.input.keyboard, ctx.settings);
    const KeyboardState& k = ctx.input.keyboard;
    EXPECT_EQ(k.keys[13].code, 0x26);
    EXPECT_EQ(k.keys[13].name, "Up");
    EXPECT_EQ(k.keys[10].code, 0xC0);
    EXPECT_EQ(k.keys[10].name, "???");
    EXPECT_EQ(k.keys[18].code, 0);
    EXPECT_EQ(k.keys[18].name, "???");
    EXPECT_EQ(k.keys[12].code, 0x50);
    EXPECT_EQ(k.keys[12].name, "P");
    EXPECT_EQ(k.keys[17].name, "Left Shift"); // default kSprint
}

TEST(Bindings, FixedRecordsAreNamedAtConstruction)
{
    const KeyboardState keyboard;
    const char* names[] = {"Enter", "Esc", "Left Shift", "Left Ctrl", "Left Alt", "Space"};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(keyboard.keys[i].name, names[i]);
    EXPECT_EQ(keyboard.keys[10].code, 0);
    EXPECT_EQ(keyboard.keys[10].name, "");
}

} // namespace
