// ControllerSlot: polling with the dead zone, connection changes, end of frame.
#include "input/ControllerSlot.h"

#include <algorithm>
#include <cmath>

namespace {

// Turns a raw pad reading into stick deltas and button states. Poll reads the pad, lets Connect or
// Disconnect handle a change, and stops there if the pad did not answer; otherwise it adds up the
// filtered sticks, takes their deltas and applies triggers and digital buttons. EndFrame then
// closes the frame for each button. With this scale a raw -32768 becomes exactly -1.
constexpr float kStickScale = 1.0f / 32768.0f;
constexpr float kDeadZone = 0.25f;

struct ButtonEntry {
    const char* name;
    uint16_t mask;
};

// The order is fixed by the index-based accessors in ControllerSlot: A() returns entry 6, for
// example. A zero mask marks the triggers, which have no bit in the pad's button word.
constexpr ButtonEntry kButtons[ControllerSlot::kButtonCount] = {
    {"Left Trigger/L2", 0},
    {"Right Trigger/R2", 0},
    {"Left Bumper/L1", Platform::kPadLeftShoulder},
    {"Right Bumper/R1", Platform::kPadRightShoulder},
    {"Left Stick/L3", Platform::kPadLeftThumb},
    {"Right Stick/R3", Platform::kPadRightThumb},
    {"A/Cross", Platform::kPadA},
    {"B/Circle", Platform::kPadB},
    {"X/Square", Platform::kPadX},
    {"Y/Triangle", Platform::kPadY},
    {"D-Pad Up", Platform::kPadDpadUp},
    {"D-Pad Down", Platform::kPadDpadDown},
    {"D-Pad Left", Platform::kPadDpadLeft},
    {"D-Pad Right", Platform::kPadDpadRight},
    {"Start", Platform::kPadStart},
    {"Back/Select", Platform::kPadBack},
};

// Adds one stick's filtered deflection: nothing inside the dead zone, else the
// scaled components times (m - 0.25) / 0.75 with the magnitude m clamped to 1.
void AccumulateStick(int16_t rawX, int16_t rawY, StickAxis& x, StickAxis& y)
{
    const float sx = static_cast<float>(rawX) * kStickScale;
    const float sy = static_cast<float>(rawY) * kStickScale;
    // A diagonal push can exceed length 1, so the magnitude is clamped before it sets the factor.
    const float magnitude = std::min(std::sqrt(sx * sx + sy * sy), 1.0f);
    // Subtracting the dead zone makes the output rise from zero at its edge. A raw 16384 on one
    // axis scales to 0.5, gets the factor 0.25 / 0.75 and adds about 0.167.
    const float factor = magnitude > kDeadZone ? (magnitude - kDeadZone) / (1.0f - kDeadZone) : 0.0f;
    x.accumulated += factor * sx;
    y.accumulated += factor * sy;
}

void TakeDelta(StickAxis& axis)
{
    // Since Poll adds one deflection per call, the difference is that poll's deflection, not a
    // change in stick position.
    axis.delta = axis.accumulated - axis.previous;
    axis.previous = axis.accumulated;
}

void ApplyPolled(InputButton& button, bool down)
{
    // Runs on every poll, not only on changes, so a held button gets Press again each time.
    if (down)
        button.Press();
    else
        button.ReleasePolled();
}

} // namespace

ControllerSlot::ControllerSlot()
{
    for (size_t i = 0; i < kButtonCount; ++i) {
        buttons[i].Assign(kButtons[i].mask, kButtons[i].name);
        buttons[i].device = InputDeviceKind::Controller;
        buttons[i].state = ButtonState::Inactive;
        buttons[i].pressTime = -1;
    }
}

void ControllerSlot::Poll()
{
    // Clears the last poll's values before the new read.
    padState = Platform::PadState{};
    if (Platform::ReadPadState(userIndex, padState))
        Connect();
    else
        Disconnect();
    if (!connected)
        return;

    AccumulateStick(padState.thumbRX, padState.thumbRY, rightX, rightY);
    AccumulateStick(padState.thumbLX, padState.thumbLY, leftX, leftY);
    for (StickAxis* axis : {&rightX, &rightY, &leftX, &leftY})
        TakeDelta(*axis);

    rightTrigger = padState.rightTrigger;
    leftTrigger = padState.leftTrigger;
    // Any non-zero trigger value counts as pressed.
    ApplyPolled(RightTrigger(), rightTrigger > 0);
    ApplyPolled(LeftTrigger(), leftTrigger > 0);
    for (InputButton& button : buttons) {
        // Triggers are skipped because their zero mask would test as up and release what was just
        // pressed.
        if (button.code != 0)
            ApplyPolled(button, (padState.buttons & button.code) != 0);
    }
}

void ControllerSlot::Connect()
{
    // Poll calls this on every successful read; without the check, held buttons would fall back to
    // Up each time.
    if (connected)
        return;
    connected = true;
    for (InputButton& button : buttons)
        button.state = ButtonState::Up;
}

void ControllerSlot::Disconnect()
{
    if (!connected)
        return;
    connected = false;
    for (InputButton& button : buttons) {
        // Reset along with the state, so a reconnected button starts without the flag.
        button.state = ButtonState::Inactive;
        button.releaseAfterFrame = false;
    }
    // A controller unplugged with a stick pushed must not keep walking or
    // turning: the slot reads centred sticks and released triggers.
    for (StickAxis* axis : {&rightX, &rightY, &leftX, &leftY}) {
        axis->delta = 0.0f;
        // The total is kept and previous matched to it, so the first poll after reconnecting
        // yields only its own deflection.
        axis->previous = axis->accumulated;
    }
    rightTrigger = leftTrigger = 0;
}

void ControllerSlot::EndFrame()
{
    for (InputButton& button : buttons)
        button.EndFrame();
}
