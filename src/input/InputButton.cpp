// InputButton transitions, one rule each.
#include "input/InputButton.h"

#include "platform/Platform.h"

#include <utility>

void InputButton::Press()
{
    if (state == Inactive || state == Held)
        return;
    state = Pressed;
    pressTime = static_cast<int32_t>(Platform::MillisecondsSinceStart());
}

void InputButton::Release()
{
    if (state != Inactive)
        state = Released;
}

void InputButton::ReleasePolled()
{
    if (state == Pressed || state == Held)
        state = Released;
}

void InputButton::EndFrame()
{
    if (state == Pressed) {
        state = Held;
    } else if (state == Released) {
        state = Up;
        pressTime = -1;
    }
}

void InputButton::Assign(uint16_t newCode, std::string newName)
{
    code = newCode;
    name = std::move(newName);
}
