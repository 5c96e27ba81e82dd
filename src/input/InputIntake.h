// InputIntake: the input record, input start-up and the hand-off of input
// messages to the key, mouse and controller records.
#pragma once

#include "input/ControllerSlot.h"
#include "input/KeyboardState.h"
#include "platform/Messages.h"
#include "platform/Platform.h"
#include "platform/StatusCodes.h"

struct Diagnostics;
struct Settings;

// Everything the devices tell the game: the keyboard with its bindings, the
// mouse, and the four controller slots.
struct InputState {
    MouseState mouse;
    KeyboardState keyboard;
    ControllerSlots controllers;
};

// Registers the input devices of `window` and binds the ten actions.
HRESULT InitInput(InputState& input, Diagnostics& diagnostics, const Settings& settings, Platform::Window* window);
HRESULT RegisterInputDevices(InputState& input, Diagnostics& diagnostics, Platform::Window* window);
// Takes every WM_KEYDOWN and WM_INPUT before it is dispatched: key-downs are
// echoed on the debug monitor; raw events move the key and mouse records; a
// controller report polls the slots.
HRESULT HandleInputMessage(InputState& input, Diagnostics& diagnostics, const Message& message);
// End of frame for the mouse, the keyboard and the connected controllers.
void EndInputFrame(InputState& input);
