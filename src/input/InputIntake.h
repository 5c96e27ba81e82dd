// InputIntake: input start-up and the hand-off of input messages to the key,
// mouse and controller records.
#pragma once

#include "platform/Messages.h"
#include "platform/StatusCodes.h"

struct EngineContext;

// Registers the input devices and binds the ten actions.
HRESULT InitInput(EngineContext& ctx);
HRESULT RegisterInputDevices(EngineContext& ctx);
// Takes every WM_KEYDOWN and WM_INPUT before it is dispatched: key-downs are
// echoed on the debug monitor and given to the open developer console; raw
// events move the key and mouse records; a controller report polls the slots.
HRESULT HandleInputMessage(EngineContext& ctx, const Message& message);
// End of frame for the mouse, the keyboard and the connected controllers.
void EndInputFrame(EngineContext& ctx);
