// SdlWindow: the main window, keyboard focus, the pointer and the desktop.
#include "platform/Platform.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/LibraryChatter.h"
#include "platform/sdl/X11Errors.h"

#include <memory>
#include <vector>

namespace Platform {
namespace {

// Windows live until the process ends; the platform keeps them.
std::vector<std::unique_ptr<Window>> openWindows;

} // namespace

bool IsHeadlessDriver(const char* driver)
{
    return driver != nullptr && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
}

bool EnsureVideo()
{
    static const bool started = [] {
        const QuietLibraries quiet;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
            return false;
        // With no display SDL falls back to a window nobody can see; that is
        // only wanted when asked for by name (tests, benchmarks).
        if (IsHeadlessDriver(SDL_GetCurrentVideoDriver()) && SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return false;
        }
        // Windows are made for an OpenGL 3.3 core context.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        return true;
    }();
    return started;
}

namespace {

// SDL sizes the client area; the frame a window manager adds (known only
// once the window is mapped) comes off it so the outer size is the one asked.
void FitOuterSize(Window& window)
{
    int top = 0, left = 0, bottom = 0, right = 0;
    const bool fullscreen = (SDL_GetWindowFlags(window.sdl) & SDL_WINDOW_FULLSCREEN) != 0;
    if (!fullscreen && SDL_GetWindowBordersSize(window.sdl, &top, &left, &bottom, &right) == 0 &&
        (top | left | bottom | right) != 0) {
        SDL_SetWindowSize(window.sdl, window.outerWidth - left - right, window.outerHeight - top - bottom);
    }
    SDL_GetWindowSize(window.sdl, &window.clientWidth, &window.clientHeight);
}

} // namespace

Window* OpenWindow(const WindowDesc& desc)
{
    if (!EnsureVideo())
        return nullptr;
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL;
    if (desc.borderless)
        flags |= SDL_WINDOW_BORDERLESS;
    if (desc.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // A depth buffer lets the device draw straight into the window when it
    // has the engine's resolution; a display without such a visual still
    // gets a window, and the device draws into its own target and copies.
    SDL_Window* sdl = nullptr;
    const QuietLibraries quiet; // the GL driver loads here
    for (int depthBits : {24, 0}) {
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBits);
        sdl = SDL_CreateWindow(desc.title, desc.x, desc.y, desc.width, desc.height, flags);
        if (sdl != nullptr)
            break;
    }
    if (sdl == nullptr)
        return nullptr;
    WatchWindowLoss(sdl);
    openWindows.push_back(std::make_unique<Window>(Window{sdl, desc.width, desc.height}));
    return openWindows.back().get();
}

void ShowWindow(Window* window)
{
    if (window == nullptr)
        return;
    SDL_ShowWindow(window->sdl);
    FitOuterSize(*window);
}

void PlaceWindow(Window* window, const WindowDesc& desc)
{
    if (window == nullptr)
        return;
    SDL_Window* sdl = window->sdl;
    PlacingWindow(true); // the window destroyed meanwhile ends the game as a close does
    SDL_SetWindowFullscreen(sdl, desc.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    window->outerWidth = desc.width;
    window->outerHeight = desc.height;
    if (!desc.fullscreen) {
        SDL_SetWindowBordered(sdl, desc.borderless ? SDL_FALSE : SDL_TRUE);
        SDL_SetWindowPosition(sdl, desc.x, desc.y);
        SDL_SetWindowSize(sdl, desc.width, desc.height);
    }
    FitOuterSize(*window);
    PlacingWindow(false);
}

void KeepWindowSize(Window* window)
{
    if (window == nullptr || window->clientWidth == 0 || (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_FULLSCREEN) != 0)
        return;
    int width = 0, height = 0;
    SDL_GetWindowSize(window->sdl, &width, &height);
    if (width != window->clientWidth || height != window->clientHeight)
        SDL_SetWindowSize(window->sdl, window->clientWidth, window->clientHeight);
}

bool HasKeyboardFocus(const Window* window)
{
    return window != nullptr && SDL_GetKeyboardFocus() == window->sdl;
}

void HideAndConfineCursor(Window* window, Rect)
{
    // Relative mouse mode hides the pointer and keeps it inside the window,
    // which is exactly the rectangle the engine confines it to, while motion
    // keeps arriving as raw deltas.
    if (window == nullptr || SDL_GetRelativeMouseMode())
        return;
    SDL_SetRelativeMouseMode(SDL_TRUE);
}

void LeaveFullscreen(Window* window)
{
    if (window != nullptr && (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_FULLSCREEN) != 0)
        SDL_SetWindowFullscreen(window->sdl, 0);
}

Rect DesktopRect()
{
    SDL_Rect bounds{};
    if (!EnsureVideo() || SDL_GetDisplayBounds(0, &bounds) != 0)
        return {};
    return {bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h};
}

} // namespace Platform
