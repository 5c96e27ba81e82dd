// Game controllers through SDL's virtual joystick and the real event intake:
// sticks with the dead zone, triggers, buttons between polls, hot-plug and the
// start-up probe.
#include "app/Engine.h"
#include "input/InputIntake.h"
#include "support/EngineFixture.h"
#include "support/VirtualPad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// Plugs virtual pads into the platform layer and checks what the controller slots, trigger and
// button states and console lines make of them. A test plugs pads in, starts the window and the
// input, moves axes or buttons, and calls Intake to carry the change into ctx.input before it
// reads a slot. EndInputFrame is called only where a test wants the button states to move on to
// the next frame. The order of Plug and Start matters: a pad plugged in first is found by the
// start-up probe, a later one by the message pump.
class Controllers : public testing::Test {
protected:
    void SetUp() override { ctx.diagnostics.showErrorBox = &BoxRecorder::Record; }

    // The pads must be gone before the last pump, or the platform would have no removal to take in
    // and the next test could meet a pad left over from this one.
    void TearDown() override
    {
        pads.clear();
        Intake(); // lets the platform close what went away
    }

    // The window comes first because InitInput is given its handle.
    void Start()
    {
        CreateMainWindow(ctx);
        ASSERT_NE(ctx.mainWindow, nullptr);
        ASSERT_EQ(InitInput(ctx.input, ctx.diagnostics, ctx.settings, ctx.mainWindow), S_OK);
    }

    // The reference stays good when a second pad is added: the vector may move its pointers, but
    // the pads they own stay where they are. The check is an EXPECT because a gtest ASSERT cannot
    // be used in a function that returns a value.
    VirtualPad& Plug()
    {
        pads.push_back(std::make_unique<VirtualPad>());
        EXPECT_TRUE(pads.back()->Attached()) << SDL_GetError();
        return *pads.back();
    }

    // The input half of one frame's message intake.
    void Intake()
    {
        // TearDown calls this too, also for a test that never got a window.
        if (ctx.mainWindow == nullptr)
            return;
        Platform::PumpMessages(ctx.mainWindow, ctx.messages);
        Message message;
        while (ctx.messages.Take(message)) {
            // Other kinds of message are still taken off the queue, and dropped.
            if (message.message == WM_INPUT || message.message == WM_KEYDOWN)
                HandleInputMessage(ctx.input, ctx.diagnostics, message);
        }
    }

    bool ConsoleHas(std::wstring_view text) const
    {
        const auto& lines = ctx.devConsole.lines;
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::wstring& line) { return line.find(text) != std::wstring::npos; });
    }

    EngineContext ctx;
    std::vector<std::unique_ptr<VirtualPad>> pads;
};

// One deflection and the delta it must give. The name becomes part of the gtest name, so it may
// hold only letters, digits and underscores.
struct StickCase {
    const char* name;
    Sint16 sdlX, sdlY; // SDL's values: +Y down
    float deltaX, deltaY;
};

class StickCases : public Controllers, public testing::WithParamInterface<StickCase> {};

TEST_P(StickCases, DeltaIsTheFilteredDeflection)
{
    const StickCase& c = GetParam();
    VirtualPad& pad = Plug();
    Start();
    Intake();
    // Both sticks get the same deflection, so a difference in how left and right are filtered
    // shows at once.
    pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, c.sdlX);
    pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTY, c.sdlY);
    pad.SetAxis(SDL_CONTROLLER_AXIS_RIGHTX, c.sdlX);
    pad.SetAxis(SDL_CONTROLLER_AXIS_RIGHTY, c.sdlY);
    Intake();
    const ControllerSlot& slot = ctx.input.controllers[0];
    ASSERT_TRUE(slot.connected);
    EXPECT_NEAR(slot.leftX.delta, c.deltaX, 1e-4);
    EXPECT_NEAR(slot.leftY.delta, c.deltaY, 1e-4);
    EXPECT_NEAR(slot.rightX.delta, c.deltaX, 1e-4);
    EXPECT_NEAR(slot.rightY.delta, c.deltaY, 1e-4);
}

// The expected numbers follow axis * (length - 0.25) / 0.75, with each axis divided by 32768 and
// the length taken over both. For 16384 to the right that is 0.5 * 0.25 / 0.75 = 0.1667, which is
// the 0.5 / 3 below.
INSTANTIATE_TEST_SUITE_P(
    Sticks, StickCases,
    testing::Values(StickCase{"inside_dead_zone", 8000, 0, 0.0f, 0.0f},
                    StickCase{"half_right", 16384, 0, 0.5f / 3.0f, 0.0f},
                    StickCase{"full_right", 32767, 0, 0.99993f, 0.0f},
                    StickCase{"full_left_negative_scale", -32768, 0, -1.0f, 0.0f},
                    StickCase{"half_up_is_positive_y", 0, -16384, 0.0f, 0.5f / 3.0f},
                    // The dead zone is a circle: a diagonal of length 0.24 is
                    // still; one of 0.28 moves although each axis is at 0.2.
                    StickCase{"diagonal_inside_the_dead_zone", 5570, -5570, 0.0f, 0.0f},
                    StickCase{"diagonal_past_the_dead_zone_each_axis_inside", 6554, -6554, 0.008761f, 0.008761f},
                    // A full corner's length is clamped to 1 (sqrt 2 would
                    // give 1.55 on each axis).
                    StickCase{"full_corner_clamped", 32767, -32768, 0.99997f, 0.99997f}),
    [](const testing::TestParamInfo<StickCase>& testInfo) { return std::string(testInfo.param.name); });

TEST_F(Controllers, TriggersPressAtTheSlightestPullAndReleaseAtZero)
{
    VirtualPad& pad = Plug();
    Start();
    Intake();
    ControllerSlot& slot = ctx.input.controllers[0];
    pad.SetAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    Intake();
    EXPECT_EQ(slot.leftTrigger, 255);
    EXPECT_EQ(slot.LeftTrigger().state, ButtonState::Pressed);
    // The trigger has to leave Pressed first: a release in the same frame would be held back, and
    // the state would not yet be Released.
    EndInputFrame(ctx.input);
    pad.SetAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
    Intake();
    EXPECT_EQ(slot.leftTrigger, 0);
    EXPECT_EQ(slot.LeftTrigger().state, ButtonState::Released);
    EndInputFrame(ctx.input);
    // A pull of 1 out of 32767 must not be scaled down to 0, as a plain division by 128 would do;
    // it has to give 1 and count as a press.
    pad.SetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1);
    Intake();
    EXPECT_EQ(slot.rightTrigger, 1);
    EXPECT_EQ(slot.RightTrigger().state, ButtonState::Pressed);
}

TEST_F(Controllers, ButtonPressedAndReleasedWithinOneFrameIsPressedThenReleasedThenUp)
{
    VirtualPad& pad = Plug();
    Start();
    Intake();
    ControllerSlot& slot = ctx.input.controllers[0];
    pad.SetButton(SDL_CONTROLLER_BUTTON_A, true);
    Intake();
    EXPECT_EQ(slot.A().state, ButtonState::Pressed);
    EXPECT_TRUE((slot.padState.buttons & Platform::kPadA) != 0);
    // The release arrives before the frame ends, so it has to wait: the first EndInputFrame turns
    // it into Released, the second into Up.
    pad.SetButton(SDL_CONTROLLER_BUTTON_A, false);
    Intake();
    EXPECT_EQ(slot.A().state, ButtonState::Pressed) << "seen for the frame it went down in";
    EndInputFrame(ctx.input);
    EXPECT_EQ(slot.A().state, ButtonState::Released);
    EndInputFrame(ctx.input);
    EXPECT_EQ(slot.A().state, ButtonState::Up);
}

TEST_F(Controllers, ControllerThatGoesAwayTurnsEveryButtonInactiveAndCentresItsSticksAtOnce)
{
    VirtualPad& pad = Plug();
    Start();
    Intake();
    ControllerSlot& slot = ctx.input.controllers[0];
    pad.SetButton(SDL_CONTROLLER_BUTTON_B, true);
    pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    pad.SetAxis(SDL_CONTROLLER_AXIS_RIGHTY, -32768);
    pad.SetAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    Intake();
    // Takes B from Pressed to Held, so the unplugging meets a button that has been down for longer
    // than a frame.
    EndInputFrame(ctx.input);
    ASSERT_EQ(slot.B().state, ButtonState::Held);
    ASSERT_GT(slot.leftX.delta, 0.9f);
    // The pad goes away without any axis or button being let go, so the slot itself has to clear
    // what it last read.
    pad.Detach();
    Intake();
    EXPECT_FALSE(slot.connected);
    for (const InputButton& button : slot.buttons)
        EXPECT_EQ(button.state, ButtonState::Inactive) << button.name;
    // Unplugged with sticks pushed: nothing keeps walking or turning.
    for (const StickAxis* axis : {&slot.leftX, &slot.leftY, &slot.rightX, &slot.rightY})
        EXPECT_EQ(axis->delta, 0.0f);
    EXPECT_EQ(slot.leftTrigger, 0);
    EXPECT_EQ(slot.rightTrigger, 0);
}

TEST_F(Controllers, StartUpProbeConnectsAControllerPluggedInBefore)
{
    Plug();
    Start();
    // No Intake has run since Start, so the connection can only come from the probe inside
    // InitInput.
    EXPECT_TRUE(ctx.input.controllers[0].connected);
    EXPECT_EQ(ctx.input.controllers[0].A().state, ButtonState::Up);
    EXPECT_FALSE(ctx.input.controllers[1].connected);
    // The index matches the position in every slot, connected or not.
    for (uint8_t i = 0; i < ctx.input.controllers.size(); ++i)
        EXPECT_EQ(ctx.input.controllers[i].userIndex, i);
}

TEST_F(Controllers, HotPlugConnectsAtTheNextReportAndASecondTakesTheNextSlot)
{
    Start();
    Intake();
    EXPECT_FALSE(ctx.input.controllers[0].connected);
    EXPECT_EQ(ctx.input.controllers[0].A().state, ButtonState::Inactive);

    Plug();
    Intake();
    EXPECT_TRUE(ctx.input.controllers[0].connected);
    EXPECT_TRUE(ConsoleHas(L"> Game controller 0 connected."));

    Plug();
    Intake();
    EXPECT_TRUE(ctx.input.controllers[1].connected);
    EXPECT_TRUE(ConsoleHas(L"> Game controller 1 connected."));

    // Slots do not close up: when the first pad leaves, the second keeps slot 1.
    pads.front()->Detach();
    Intake();
    EXPECT_FALSE(ctx.input.controllers[0].connected);
    EXPECT_TRUE(ctx.input.controllers[1].connected);
    EXPECT_TRUE(ConsoleHas(L"> Game controller 0 disconnected."));
}

} // namespace
