// SdlSystem: clock, debug monitor and the blocking error box.
#include "platform/Platform.h"
#include "platform/sdl/LibraryChatter.h"
#include "platform/sdl/SdlProcess.h"
#include "platform/sdl/SdlWindow.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace Platform {
namespace {

const std::chrono::steady_clock::time_point processStart = std::chrono::steady_clock::now();
bool debugMonitorOpen = false;
constexpr auto kBoxPollInterval = std::chrono::milliseconds(20);

// SDL's box; false where no display can show one.
bool ShowBox(const std::string& text, SDL_Window* parent)
{
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", text.c_str(), parent) == 0;
}

// Waits until the box's process ends, or takes it down at a close signal.
// False when no box could be shown (no display).
bool WaitForBox(pid_t box)
{
    int status = 0;
    while (waitpid(box, &status, WNOHANG) == 0) {
        if (CloseRequested()) {
            kill(-box, SIGKILL); // the box's process group: SDL may show it from a child of its own
            waitpid(box, &status, 0);
            return true; // dismissed, as OK would
        }
        std::this_thread::sleep_for(kBoxPollInterval);
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

std::string DisplayName()
{
    for (const char* setting : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        if (const char* name = std::getenv(setting); name != nullptr && *name != '\0')
            return name;
    }
    return {};
}

uint32_t MillisecondsSinceStart()
{
    const auto elapsed = std::chrono::steady_clock::now() - processStart;
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void OpenDebugMonitor()
{
    // The terminal the program was started from (or wherever standard output
    // is redirected) is the monitor: no buffering, so it is always current.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::setvbuf(stderr, nullptr, _IONBF, 0);
    debugMonitorOpen = true;
}

bool DebugMonitorOpen()
{
    return debugMonitorOpen;
}

int WriteDebugMonitor(std::string_view utf8)
{
    if (utf8.empty())
        return 0;
    errno = 0;
    if (std::fwrite(utf8.data(), 1, utf8.size(), stdout) == utf8.size())
        return 0;
    return errno != 0 ? errno : EIO;
}

void ShowErrorBox(Window* owner, std::string_view utf8Text)
{
    const std::string text(utf8Text);
    if (CloseRequested()) // a close signal dismisses every box still to come
        return;
    // The box runs in a child process, so that a close signal can take it
    // down while this one waits; the child has a display connection of its
    // own and so shows the box on its own, not over the window.
    const pid_t box = fork();
    if (box == 0) {
        setpgid(0, 0);
        const QuietLibraries quiet; // the box's own display connection
        _exit(ShowBox(text, nullptr) ? 0 : 1);
    }
    bool shown = false;
    if (box < 0) { // no process to spare: shown here, beyond a signal's reach
        shown = ShowBox(text, owner != nullptr ? owner->sdl : nullptr);
    } else {
        setpgid(box, box); // as the child does: whichever runs first, the group exists
        shown = WaitForBox(box);
    }
    if (!shown)
        std::fprintf(stderr, "Error: %s\n", text.c_str());
}

} // namespace Platform
