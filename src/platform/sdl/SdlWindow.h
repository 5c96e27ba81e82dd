// The SDL back end's window record and video start-up, shared by its files.
#pragma once

#include <SDL.h>

namespace Platform {

struct Window {
    SDL_Window* sdl = nullptr;
    int outerWidth = 0;
    int outerHeight = 0;
};

// Starts SDL's video and event subsystems once; false when no display can be
// reached.
bool EnsureVideo();

} // namespace Platform
