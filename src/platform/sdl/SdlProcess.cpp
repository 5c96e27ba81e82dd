// SdlProcess: the process-wide set-up done before anything else, and the
// signals that ask the program to close.
#include "platform/Platform.h"
#include "platform/sdl/SdlProcess.h"

#include <SDL.h>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace Platform {
namespace {

volatile std::sig_atomic_t closeRequested = 0;

void OnCloseSignal(int)
{
    closeRequested = 1;
}

// A closed standard descriptor would be the number the next open() returns:
// the log file would then receive everything written to standard output.
void OpenStandardDescriptors()
{
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        if (fcntl(descriptor, F_GETFD) != -1)
            continue;
        const int opened = open("/dev/null", descriptor == 0 ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != descriptor) {
            dup2(opened, descriptor);
            close(opened);
        }
    }
}

} // namespace

void PrepareProcess()
{
    OpenStandardDescriptors();
    std::signal(SIGPIPE, SIG_IGN);
    // A file-size limit makes a write fail instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    struct sigaction action {};
    action.sa_handler = &OnCloseSignal;
    sigemptyset(&action.sa_mask);
    // Ctrl-C, a polite kill, and the terminal of the debug monitor closing.
    // Ctrl-C and the hang-up keep an ignored disposition they were started
    // with (nohup, a background job of a script).
    sigaction(SIGTERM, &action, nullptr);
    for (const int closeSignal : {SIGINT, SIGHUP}) {
        struct sigaction inherited {};
        if (sigaction(closeSignal, nullptr, &inherited) == 0 && inherited.sa_handler != SIG_IGN)
            sigaction(closeSignal, &action, nullptr);
    }
    // These handlers stay: SDL would otherwise put its own in when video starts.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The launcher blocked them while the libraries were mapped: one that
    // came meanwhile is delivered now, to the handler.
    sigset_t closing;
    sigemptyset(&closing);
    for (const int closeSignal : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&closing, closeSignal);
    sigprocmask(SIG_UNBLOCK, &closing, nullptr);
}

bool CloseRequested()
{
    return closeRequested != 0;
}

bool TakeCloseRequest()
{
    if (closeRequested == 0)
        return false;
    closeRequested = 0;
    return true;
}

} // namespace Platform
