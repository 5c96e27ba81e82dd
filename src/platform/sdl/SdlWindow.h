// The SDL back end's window record and video start-up, shared by its files.
#pragma once

#include <SDL.h>

namespace Platform {

struct Window {
    SDL_Window* sdl = nullptr;
    int outerWidth = 0;
    int outerHeight = 0;
    int clientWidth = 0; // the client size once shown, which the window keeps
    int clientHeight = 0;
};

// Puts a window that something outside resized back to its shown size (full
// screen windows follow the display).
void KeepWindowSize(Window* window);

// SDL's video drivers without a screen (offscreen, dummy): tests and
// benchmarks ask for them by name.
bool IsHeadlessDriver(const char* driver);

// Starts SDL's video and event subsystems once; false when no display can be
// reached.
bool EnsureVideo();

} // namespace Platform
