// The player command: which readings ask for what, the look's two modes
// (orbit, or zoom while a zoom button is down and the frame it comes up),
// the look speeds, inversions and frame time, and the live devices sampled
// by their bindings.
#include "config/Settings.h"
#include "input/InputIntake.h"
#include "input/PlayerCommand.h"

#include <gtest/gtest.h>

namespace {

// Mouse and stick get different factors, 2 and 0.5, so a look that used the wrong one would miss
// its expected number. The rest stays at its defaults, and the look tests count on the inversions
// being off there.
Settings LookSettings()
{
    Settings s;
    s.mSensibility = 2.0f;
    s.xSensibility = 0.5f;
    return s;
}

TEST(PlayerCommand, ButtonsFromKeysAndController)
{
    // Pointers to members name the reading to set and the flag to check, so a row is plain data
    // and one loop body serves them all.
    struct Case {
        const char* what;
        ButtonState CommandInput::*reading;
        ButtonState state;
        bool PlayerCommand::*asked;
        bool expected;
    };
    // Held and Pressed both count as down for walking, Up and Inactive do not. Recentring is
    // stricter: it wants Held, so a press has to last into a second frame. Sprint and jump have a
    // key row and a controller row that lead to the same flag.
    const Case cases[] = {
        {"forward held", &CommandInput::forward, ButtonState::Held, &PlayerCommand::forward, true},
        {"forward just pressed", &CommandInput::forward, ButtonState::Pressed, &PlayerCommand::forward, true},
        {"forward up", &CommandInput::forward, ButtonState::Up, &PlayerCommand::forward, false},
        {"no keyboard", &CommandInput::forward, ButtonState::Inactive, &PlayerCommand::forward, false},
        {"backward", &CommandInput::backward, ButtonState::Held, &PlayerCommand::backward, true},
        {"left", &CommandInput::left, ButtonState::Held, &PlayerCommand::left, true},
        {"right", &CommandInput::right, ButtonState::Held, &PlayerCommand::right, true},
        {"sprint key", &CommandInput::sprint, ButtonState::Held, &PlayerCommand::sprint, true},
        {"B sprints", &CommandInput::padB, ButtonState::Held, &PlayerCommand::sprint, true},
        {"jump key", &CommandInput::jump, ButtonState::Pressed, &PlayerCommand::jump, true},
        {"A jumps", &CommandInput::padA, ButtonState::Held, &PlayerCommand::jump, true},
        {"action", &CommandInput::action, ButtonState::Pressed, &PlayerCommand::action, true},
        {"middle button held recentres", &CommandInput::mouseMiddle, ButtonState::Held, &PlayerCommand::recentre, true},
        {"middle button's first frame does not", &CommandInput::mouseMiddle, ButtonState::Pressed,
         &PlayerCommand::recentre, false},
        {"stick click held recentres", &CommandInput::padRightStick, ButtonState::Held, &PlayerCommand::recentre, true},
    };
    for (const Case& c : cases) {
        // A fresh input for each row leaves the other readings at their defaults, so the flag can
        // only come from the reading under test.
        CommandInput input;
        input.*c.reading = c.state;
        const PlayerCommand command = BuildPlayerCommand(input, LookSettings(), 0.01);
        EXPECT_EQ(command.*c.asked, c.expected) << c.what;
    }
    EXPECT_FALSE(BuildPlayerCommand({}, LookSettings(), 0.01).jump) << "nothing pressed";
}

// The stick's values pass through unscaled, so exact comparison works. A negative forward amount
// means walking back, yet it does not set the backward flag: the analogue amounts and the key
// flags stay separate.
TEST(PlayerCommand, StickWalksForwardAndRight)
{
    CommandInput input;
    input.padLeftX = 0.25f;
    input.padLeftY = -0.75f;
    const PlayerCommand command = BuildPlayerCommand(input, LookSettings(), 0.01);
    EXPECT_EQ(command.moveRight, 0.25f);
    EXPECT_EQ(command.moveForward, -0.75f);
    EXPECT_FALSE(command.forward || command.backward || command.left || command.right);
}

TEST(PlayerCommand, LookOrbitsOrZooms)
{
    CommandInput input;
    input.mouseX = 10.0f;
    input.mouseY = -4.0f;
    input.wheel = 120.0f;
    input.padRightY = 0.5f;
    input.mouseRight = ButtonState::Up;
    input.padLeftTrigger = ButtonState::Up;
    const Settings settings = LookSettings();

    const PlayerCommand orbit = BuildPlayerCommand(input, settings, 0.02);
    EXPECT_TRUE(orbit.orbit);
    EXPECT_FLOAT_EQ(orbit.lookYaw, -10.0f * 2.0f * 0.005f) << "mouse right turns the orbit clockwise";
    // Two shares with the same sign here: the mouse gives -4 * 2 * 0.005 = -0.04 and the stick, at
    // 0.5, takes off another 0.5 * 0.5 * 6 * 0.02 = 0.03, which makes -0.07. Only the stick's
    // share contains the frame time.
    EXPECT_FLOAT_EQ(orbit.lookPitch, -4.0f * 2.0f * 0.005f - 0.5f * 0.5f * 6.0f * 0.02f);
    EXPECT_EQ(orbit.zoomSteps[0], 0.0f);
    EXPECT_EQ(orbit.zoomSteps[1], 0.0f);
    EXPECT_FLOAT_EQ(orbit.fovStep, 120.0f * 0.0015f) << "the wheel in every mode";

    for (auto zoomButton : {&CommandInput::mouseRight, &CommandInput::padLeftTrigger}) {
        // Each button is tried alone on its own copy, so the other one is still up and cannot be
        // what causes the zoom.
        CommandInput zooming = input;
        zooming.*zoomButton = ButtonState::Held;
        const PlayerCommand zoom = BuildPlayerCommand(zooming, settings, 0.02);
        EXPECT_FALSE(zoom.orbit);
        EXPECT_EQ(zoom.lookYaw, 0.0f);
        // Zooming uses neither the sensitivities nor the frame time. The mouse gives -4 * 0.0015 =
        // -0.006 in the first slot, and the stick, with its sign turned, -0.5 * 0.0015 = -0.00075
        // in the second.
        EXPECT_FLOAT_EQ(zoom.zoomSteps[0], -4.0f * 0.0015f);
        EXPECT_FLOAT_EQ(zoom.zoomSteps[1], -0.5f * 0.0015f);

        zooming.*zoomButton = ButtonState::Released;
        const PlayerCommand released = BuildPlayerCommand(zooming, settings, 0.02);
        EXPECT_FALSE(released.orbit) << "the frame the button comes up still zooms";
        EXPECT_FLOAT_EQ(released.zoomSteps[0], -4.0f * 0.0015f);
        EXPECT_FLOAT_EQ(released.fovStep, 120.0f * 0.0015f);
    }
}

TEST(PlayerCommand, InversionsAndFrameTimeShapeTheLook)
{
    CommandInput input;
    input.mouseRight = ButtonState::Up;
    input.mouseX = 3.0f;
    input.padRightX = 1.0f;
    Settings settings = LookSettings();
    const float mouse = 3.0f * 2.0f * 0.005f;
    // The stick turns 3 a second when full over: 0.3 in 0.1 s and 0.6 in 0.2 s. The mouse adds
    // 0.03 in both, so the yaws are -0.33 and -0.63.
    const float stickPerSecond = 0.5f * 6.0f;
    EXPECT_FLOAT_EQ(BuildPlayerCommand(input, settings, 0.1).lookYaw, -(stickPerSecond * 0.1f + mouse));
    EXPECT_FLOAT_EQ(BuildPlayerCommand(input, settings, 0.2).lookYaw, -(stickPerSecond * 0.2f + mouse))
        << "the stick turns by time, the mouse by counts";
    settings.InvertMouseXAxis = true;
    EXPECT_FLOAT_EQ(BuildPlayerCommand(input, settings, 0.1).lookYaw, -(stickPerSecond * 0.1f - mouse));
    // The mouse inversion set above is still on, so both shares have now changed sign and the yaw
    // is the first one negated, 0.33. With the mouse alone inverted it was -0.27.
    settings.InvertControllerXAxis = true;
    EXPECT_FLOAT_EQ(BuildPlayerCommand(input, settings, 0.1).lookYaw, stickPerSecond * 0.1f + mouse);
}

TEST(PlayerCommand, LiveDevicesAreSampledByTheirBindings)
{
    Settings settings;
    settings.kForward = 'I';
    settings.kJump = 'K';
    InputState input;
    BindActions(input.keyboard, settings);
    input.keyboard.OnRawKeyboard({'I', WM_KEYDOWN});
    input.keyboard.OnRawKeyboard({'W', WM_KEYDOWN});
    input.mouse.OnRawMouse({7, -2, RI_MOUSE_MIDDLE_BUTTON_DOWN, 0});
    // Ending the mouse's frame turns its press into Held. The keyboard gets no such call, so the
    // bound key still reads Pressed in the same sample.
    input.mouse.EndFrame();
    const CommandInput sample = SampleCommandInput(input);
    EXPECT_EQ(sample.forward, ButtonState::Pressed) << "the bound key, not W";
    // The jump key has sent nothing, yet it reads Up and not Inactive, the state the first table
    // uses for no keyboard.
    EXPECT_EQ(sample.jump, ButtonState::Up);
    EXPECT_EQ(sample.mouseMiddle, ButtonState::Held);
}

} // namespace
