// X11Errors: Xlib's default handlers end the process (exit code 1) on the
// display's loss and on any protocol error, before the engine can say or save
// anything. SDL and the GL driver reach Xlib through the same shared library,
// so one pair of handlers serves their connections too.
//
// The display lost: the engine writes its last lines, then the process ends
// with exit code 0, as every other end does. An error about the game's own
// window (BadWindow, BadDrawable: another X program destroyed it) is taken
// as a close request; any other error goes to the handler that was there.
#include "platform/sdl/X11Errors.h"

#include "platform/Platform.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <csignal>
#include <cstdlib>

namespace Platform {
namespace {

DisplayLostHandler lostHandler = nullptr;
void* lostUser = nullptr;
XErrorHandler earlierErrorHandler = nullptr;
XID watchedWindow = 0;
volatile std::sig_atomic_t windowLost = 0;
bool placing = false;

int OnDisplayLost(Display*)
{
    if (lostHandler != nullptr)
        lostHandler(lostUser);
    std::_Exit(0);
}

int OnError(Display* display, XErrorEvent* error)
{
    const bool aboutTheWindow = error->error_code == BadWindow || error->error_code == BadDrawable;
    if (watchedWindow != 0 && aboutTheWindow && (error->resourceid == watchedWindow || placing)) {
        windowLost = 1;
        return 0;
    }
    return earlierErrorHandler != nullptr ? earlierErrorHandler(display, error) : 0;
}

} // namespace

void SetDisplayLostHandler(DisplayLostHandler handler, void* user)
{
    lostHandler = handler;
    lostUser = user;
    XSetIOErrorHandler(&OnDisplayLost);
}

void WatchWindowLoss(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
        return;
    watchedWindow = info.info.x11.window;
    windowLost = 0;
    XErrorHandler earlier = XSetErrorHandler(&OnError);
    if (earlier != &OnError)
        earlierErrorHandler = earlier;
}

void PlacingWindow(bool isPlacing)
{
    placing = isPlacing;
}

bool TakeWindowLoss()
{
    if (windowLost == 0)
        return false;
    windowLost = 0;
    return true;
}

} // namespace Platform
