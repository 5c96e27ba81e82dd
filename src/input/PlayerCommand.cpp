// PlayerCommand: the devices sampled, and the command built from them.
#include "input/PlayerCommand.h"

#include "config/Settings.h"
#include "input/InputIntake.h"

namespace {

// The per-count and per-second gains multiply the settings' sensitivities, so a sensitivity of 2
// doubles the turn for the same motion.
constexpr float kMouseGain = 0.005f; // radians a count at sensitivity 1
constexpr float kPadGain = 6.0f;     // radians a second at full deflection and sensitivity 1
constexpr float kZoomRate = 0.0015f; // zoom and field of view a count

bool IsDown(ButtonState state)
{
    // Relies on the order of ButtonState: Pressed, Held and Released all sort above Up, so a
    // button still counts as down in the frame it goes up, while Inactive, the absent device, does
    // not.
    return state > ButtonState::Up;
}

float Inversion(bool inverted)
{
    return inverted ? -1.0f : 1.0f;
}

// The orbit turns while neither zoom button is down; one down, or coming up
// this frame, zooms instead.
void Look(PlayerCommand& command, const CommandInput& input, const Settings& settings, double dt)
{
    const float mouseGain = settings.mSensibility * kMouseGain;
    // Mouse motion is already one frame's total, so only the stick is scaled by time. At
    // sensitivity 1, 100 counts turn 100 * 0.005 = 0.5 radians, and full deflection for 0.02 s
    // turns 6 * 0.02 = 0.12.
    const float padGain = static_cast<float>(settings.xSensibility * kPadGain * dt);
    const float sx = Inversion(settings.InvertMouseXAxis);
    const float sy = Inversion(settings.InvertMouseYAxis);
    const float cx = Inversion(settings.InvertControllerXAxis);
    const float cy = Inversion(settings.InvertControllerYAxis);
    // The trigger is tested with < Pressed rather than == Up so that an Inactive trigger, with no
    // controller attached, still lets the mouse orbit.
    if (input.mouseRight == ButtonState::Up && input.padLeftTrigger < ButtonState::Pressed) {
        command.orbit = true;
        command.lookYaw = -(input.padRightX * padGain * cx + input.mouseX * mouseGain * sx);
        command.lookPitch = input.mouseY * mouseGain * sy - input.padRightY * padGain * cy;
    } else if (IsDown(input.mouseRight) || IsDown(input.padLeftTrigger)) {
        command.zoomSteps = {input.mouseY * kZoomRate, -(input.padRightY * kZoomRate)};
    }
    // Set outside both branches, so the wheel works while orbiting and while zooming; one 120-unit
    // notch gives 0.18.
    command.fovStep = input.wheel * kZoomRate;
}

} // namespace

CommandInput SampleCommandInput(InputState& input)
{
    // Whole states are copied, not booleans, because BuildPlayerCommand must tell Held from
    // Pressed.
    KeyboardState& k = input.keyboard;
    MouseState& m = input.mouse;
    ControllerSlot& pad = input.controllers[0];
    CommandInput sample;
    sample.forward = k.kForward().state;
    sample.backward = k.kBackward().state;
    sample.left = k.kLeft().state;
    sample.right = k.kRight().state;
    sample.sprint = k.kSprint().state;
    sample.jump = k.kJump().state;
    sample.action = k.kAction().state;
    sample.mouseRight = m.Right().state;
    sample.mouseMiddle = m.Middle().state;
    sample.padLeftTrigger = pad.LeftTrigger().state;
    sample.padRightStick = pad.RightStick().state;
    sample.padA = pad.A().state;
    sample.padB = pad.B().state;
    sample.mouseX = m.deltaX;
    sample.mouseY = m.deltaY;
    sample.wheel = m.deltaWheel;
    sample.padLeftX = pad.leftX.delta;
    sample.padLeftY = pad.leftY.delta;
    sample.padRightX = pad.rightX.delta;
    sample.padRightY = pad.rightY.delta;
    return sample;
}

PlayerCommand BuildPlayerCommand(const CommandInput& input, const Settings& settings, double dt)
{
    PlayerCommand command;
    command.forward = IsDown(input.forward);
    command.backward = IsDown(input.backward);
    command.left = IsDown(input.left);
    command.right = IsDown(input.right);
    command.moveForward = input.padLeftY;
    command.moveRight = input.padLeftX;
    command.sprint = IsDown(input.sprint) || IsDown(input.padB);
    command.jump = IsDown(input.jump) || IsDown(input.padA);
    command.action = IsDown(input.action);
    Look(command, input, settings, dt);
    // Held alone counts here, so a quick click that goes from Pressed to Released never recentres,
    // whereas the same tap on a jump key asks for a jump in both frames.
    command.recentre = input.mouseMiddle == ButtonState::Held || input.padRightStick == ButtonState::Held;
    return command;
}
