// SdlPads: the SDL back end's controller bookkeeping, shared by its event
// translation and its input start-up.
#pragma once

#include <SDL.h>

namespace Platform {

// Opens the controller at a joystick device index into the lowest free
// player index; nothing when it is no game controller, is held already, or
// four are held.
void OpenPad(int deviceIndex);
// Closes the controller with that instance id and frees its index.
void ClosePad(SDL_JoystickID instance);
// Opens every game controller plugged in now.
void OpenPresentPads();

} // namespace Platform
