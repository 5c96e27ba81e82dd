// SDL scancode to Windows virtual-key code translation.
#pragma once

#include <SDL.h>
#include <cstdint>

namespace Platform {

// The virtual-key code of a physical key, by its position on a US layout;
// 0 for keys the engine has no code for.
uint16_t VirtualKeyFromScancode(SDL_Scancode scancode);

} // namespace Platform
