// InputButton transitions, one rule each.
#include "input/InputButton.h"

#include "platform/Platform.h"

#include <utility>

void InputButton::Press()
{
    if (state == ButtonState::Inactive || state == ButtonState::Held)
        return;
    state = ButtonState::Pressed;
    pressTime = static_cast<int32_t>(Platform::MillisecondsSinceStart());
}

void InputButton::Release()
{
    if (state != ButtonState::Inactive)
        state = ButtonState::Released;
}

void InputButton::ReleasePolled()
{
    if (state == ButtonState::Pressed || state == ButtonState::Held)
        state = ButtonState::Released;
}

void InputButton::EndFrame()
{
    if (state == ButtonState::Pressed) {
        state = ButtonState::Held;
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
