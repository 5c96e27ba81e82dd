// LibraryChatter: standard error pointed away and back with dup2.
#include "platform/sdl/LibraryChatter.h"

#include "platform/Platform.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace Platform {

namespace {

bool chatterShown = false;

} // namespace

void ShowLibraryChatter(bool shown)
{
    chatterShown = shown;
}

bool LibraryChatterShown()
{
    return chatterShown;
}

QuietLibraries::QuietLibraries()
{
    if (chatterShown)
        return;
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nowhere < 0)
        return;
    // Flushed before the switch, or text already buffered for the real standard error would end up
    // in /dev/null.
    std::fflush(stderr);
    saved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (saved >= 0 && dup2(nowhere, STDERR_FILENO) < 0) {
        close(saved);
        saved = -1;
    }
    close(nowhere);
}

QuietLibraries::~QuietLibraries()
{
    // Still -1 when chatter was shown or the constructor's redirection failed, so there is nothing
    // to put back.
    if (saved < 0)
        return;
    // Whatever was buffered during the quiet spell must go to /dev/null before the real descriptor
    // returns.
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
}

} // namespace Platform
