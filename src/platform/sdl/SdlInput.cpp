// SdlInput: starts the event sources behind raw input and text input.
#include "platform/Platform.h"
#include "platform/sdl/SdlPads.h"
#include "platform/sdl/LibraryChatter.h"
#include "platform/sdl/SdlWindow.h"

#include <cerrno>

namespace Platform {

int StartInputEvents(Window*)
{
    const QuietLibraries quiet;
    if (!EnsureVideo() || SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        return ENODEV;
    SDL_StartTextInput();
    OpenPresentPads();
    return 0;
}

} // namespace Platform
