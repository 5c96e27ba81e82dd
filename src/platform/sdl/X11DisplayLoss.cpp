// X11DisplayLoss: when the X server goes away, Xlib calls its I/O error
// handler and, by default, ends the process with exit code 1 before anything
// else can run. This handler lets the engine write its last lines first and
// ends the process with 0, as every other end does. SDL reaches Xlib through
// the same shared library, so one handler serves its connection too.
#include "platform/Platform.h"

#include <X11/Xlib.h>

#include <cstdlib>

namespace Platform {
namespace {

DisplayLostHandler lostHandler = nullptr;
void* lostUser = nullptr;

int OnDisplayLost(Display*)
{
    if (lostHandler != nullptr)
        lostHandler(lostUser);
    std::_Exit(0);
}

} // namespace

void SetDisplayLostHandler(DisplayLostHandler handler, void* user)
{
    lostHandler = handler;
    lostUser = user;
    XSetIOErrorHandler(&OnDisplayLost);
}

} // namespace Platform
