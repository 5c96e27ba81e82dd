// SdlSystem: clock, debug monitor and the blocking error box.
#include "platform/Platform.h"
#include "platform/sdl/SdlWindow.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace Platform {
namespace {

const std::chrono::steady_clock::time_point processStart = std::chrono::steady_clock::now();
bool debugMonitorOpen = false;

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
    SDL_Window* parent = owner != nullptr ? owner->sdl : nullptr;
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", text.c_str(), parent) != 0)
        std::fprintf(stderr, "Error: %s\n", text.c_str());
}

} // namespace Platform
