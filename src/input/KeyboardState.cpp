// KeyboardState and MouseState: construction, raw events, end of frame and
// the action bindings.
#include "input/KeyboardState.h"

#include "config/Settings.h"
#include "core/VirtualKeys.h"
#include "input/KeyName.h"

#include <cstdint>

namespace {

// Keeps the watched key and mouse-button records in step with raw events. The constructors set the
// fixed codes and BindActions the configurable ones; the raw handlers then find records by code or
// flag and press or release them. Mouse motion only adds to totals until EndFrame turns the growth
// since the last frame into deltas.
void AssignFixedKey(InputButton& key, uint16_t code)
{
    key.Assign(code, KeyName(code));
}

void BindAction(InputButton& key, int32_t setting)
{
    // The name comes from the whole setting, the code from its low 16 bits.
    key.Assign(static_cast<uint16_t>(setting), KeyName(static_cast<uint32_t>(setting)));
}

// A mouse button needs two flags, since press and release arrive as different bits: `code` holds
// the release flag and `pressMask` the press flag.
InputButton MouseButton(uint16_t releaseFlag, uint16_t pressFlag, const char* name)
{
    InputButton button;
    button.device = InputDeviceKind::Mouse;
    button.pressTime = -1;
    button.Assign(releaseFlag, name);
    button.pressMask = pressFlag;
    return button;
}

} // namespace

KeyboardState::KeyboardState()
{
    // Records 6 to 9 get no code here, and 10 to 19 wait for BindActions.
    AssignFixedKey(keys[0], VK_RETURN);
    AssignFixedKey(keys[1], VK_ESCAPE);
    AssignFixedKey(keys[2], VK_LSHIFT);
    AssignFixedKey(keys[3], VK_LCONTROL);
    AssignFixedKey(keys[4], VK_LMENU);
    AssignFixedKey(keys[5], VK_SPACE);
}

void KeyboardState::OnRawKeyboard(const RawKeyboard& event)
{
    // The search goes on after a match because two records may share a key: with jump bound to
    // Space, records 5 and 18 both move.
    for (InputButton& key : keys) {
        if (key.code != event.VKey)
            continue;
        if (event.Message == WM_KEYDOWN)
            key.Press();
        else if (event.Message == WM_KEYUP || event.Message == WM_SYSKEYUP) // Alt held: still a release
            key.Release();
    }
}

void KeyboardState::EndFrame()
{
    for (InputButton& key : keys)
        key.EndFrame();
}

MouseState::MouseState()
    : buttons{MouseButton(RI_MOUSE_LEFT_BUTTON_UP, RI_MOUSE_LEFT_BUTTON_DOWN, "Left Mouse Button"),
              MouseButton(RI_MOUSE_MIDDLE_BUTTON_UP, RI_MOUSE_MIDDLE_BUTTON_DOWN, "Middle Mouse Button"),
              MouseButton(RI_MOUSE_RIGHT_BUTTON_UP, RI_MOUSE_RIGHT_BUTTON_DOWN, "Right Mouse Button")}
{
}

void MouseState::OnRawMouse(const RawMouse& event)
{
    accumulatedX += event.lLastX;
    accumulatedY += event.lLastY;
    if ((event.usButtonFlags & RI_MOUSE_WHEEL) != 0)
        accumulatedWheel += static_cast<int16_t>(event.usButtonData);
    for (InputButton& button : buttons) {
        if ((event.usButtonFlags & button.pressMask) != 0)
            button.Press();
        else if ((event.usButtonFlags & button.code) != 0)
            button.Release();
    }
}

void MouseState::EndFrame()
{
    for (InputButton& button : buttons)
        button.EndFrame();
    // Subtracts as integers before converting: 16777217 - 16777216 gives 1, while as floats both
    // totals would be 16777216 and the motion lost.
    deltaX = static_cast<float>(accumulatedX - previousX);
    previousX = accumulatedX;
    deltaY = static_cast<float>(accumulatedY - previousY);
    previousY = accumulatedY;
    deltaWheel = static_cast<float>(accumulatedWheel - previousWheel);
    previousWheel = accumulatedWheel;
}

void KeyboardState::ReleaseAll()
{
    // ReleasePolled leaves keys that are up alone; Release would turn each of them into Released.
    for (InputButton& key : keys)
        key.ReleasePolled();
}

void MouseState::ReleaseAll()
{
    for (InputButton& button : buttons)
        button.ReleasePolled();
}

void BindActions(KeyboardState& keyboard, const Settings& settings)
{
    // Only code and name change; a record keeps its state.
    BindAction(keyboard.kDevConsole(), settings.kDevConsole);
    BindAction(keyboard.kSnapshot(), settings.kSnapshot);
    BindAction(keyboard.kPause(), settings.kPause);
    BindAction(keyboard.kForward(), settings.kForward);
    BindAction(keyboard.kBackward(), settings.kBackward);
    BindAction(keyboard.kLeft(), settings.kLeft);
    BindAction(keyboard.kRight(), settings.kRight);
    BindAction(keyboard.kSprint(), settings.kSprint);
    BindAction(keyboard.kJump(), settings.kJump);
    BindAction(keyboard.kAction(), settings.kAction);
}
