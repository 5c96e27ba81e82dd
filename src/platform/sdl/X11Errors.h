// X11Errors: the X connection's failures the game survives. The window
// destroyed by another X program makes every later draw on it fail; the
// back end then ends the game as a close request does.
#pragma once

#include <SDL.h>

namespace Platform {

// Watches X errors about `window` (nothing on another video driver).
void WatchWindowLoss(SDL_Window* window);
// True once since the watched window was found destroyed.
bool TakeWindowLoss();
// While SDL places the watched window, its requests name windows of its own
// (the frame, the root's coordinates) as well: a BadWindow about any of them
// means the window is gone too, not that the program must end.
void PlacingWindow(bool placing);

} // namespace Platform
