// InputButton transitions, one rule each.
#include "input/InputButton.h"

#include "platform/Platform.h"

#include <utility>

// Steps one button record through its states: events and polls call the press and release methods,
// then EndFrame settles the result once a frame. A key-down repeated while Held changes nothing,
// so pressTime keeps the first press.
void InputButton::Press()
{
    if (state == ButtonState::Inactive || state == ButtonState::Held)
        return;
    state = ButtonState::Pressed;
    // Press, release and press within one frame cancels the waiting release, so EndFrame goes to
    // Held.
    releaseAfterFrame = false;
    pressTime = static_cast<int32_t>(Platform::MillisecondsSinceStart());
}

// A press this frame is seen as one: its release waits for the next frame.
void InputButton::Release()
{
    if (state == ButtonState::Pressed)
        releaseAfterFrame = true;
    else if (state != ButtonState::Inactive)
        state = ButtonState::Released;
}

void InputButton::ReleasePolled()
{
    // Up stays Up here, unlike in Release.
    if (state == ButtonState::Pressed)
        releaseAfterFrame = true;
    else if (state == ButtonState::Held)
        state = ButtonState::Released;
}

void InputButton::EndFrame()
{
    if (state == ButtonState::Pressed) {
        state = releaseAfterFrame ? ButtonState::Released : ButtonState::Held;
        releaseAfterFrame = false;
    } else if (state == ButtonState::Released) {
        state = ButtonState::Up;
        pressTime = -1;
    }
}

void InputButton::Assign(uint16_t newCode, std::string newName)
{
    code = newCode;
    name = std::move(newName);
}
