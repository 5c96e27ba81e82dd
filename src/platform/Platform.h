// Platform: the contract between the engine and the operating system.
//
// src/platform is the only code that sees SDL, OpenGL, EGL, FreeType,
// fontconfig or /proc; the build enforces it (the engine target has none of
// their include paths, and a configure-time check refuses their headers
// anywhere else). The engine talks to the platform through these headers:
//
//   Platform.h     window, input registration and system services (below)
//   Messages.h     the engine's message records (WM_INPUT, WM_KEYDOWN,
//                  WM_CHAR, WM_DESTROY, WM_QUIT), the raw keyboard and mouse
//                  records, and the queue the platform fills in arrival order
//   StatusCodes.h  HRESULT-style status codes the platform reports failures in
//   Graphics.h     the graphics device: adapter facts, display modes, swap
//                  chain and targets, fixed states, shaders, buffers filled
//                  with discard, draws, present; read-back for tests and
//                  benchmarks in a section of its own
//   Text.h         fonts by family name, glyph runs, glyph quads and their
//                  drawing at the end of the frame
//
// Value types the platform shares with the engine (Rgba, the virtual-key
// codes, the UTF-8 helpers) live in src/core, which depends on nothing.
//
// The Linux back end in src/platform/sdl implements all of it with SDL2
// (window, events, message boxes), OpenGL 3.3 core through libepoxy, FreeType
// with fontconfig, and the C library and /proc (clock, standard output,
// system figures). A Windows back end would implement the same functions and
// leave every file outside src/platform untouched.
//
// This header, by role:
//   window    OpenWindow, ShowWindow, PlaceWindow, PumpMessages, HasKeyboardFocus,
//             HideAndConfineCursor, LeaveFullscreen, DesktopRect
//   input     StartInputEvents
//   system    PrepareProcess, DisplayName, MillisecondsSinceStart, OpenDebugMonitor,
//             DebugMonitorOpen, WriteDebugMonitor, ShowErrorBox
//   usage     ReadSystemTimes, ReadProcessTimes, TickMilliseconds,
//             ReadResidentSetBytes, ReturnFreedMemory
// Every function runs on the main thread.
#pragma once

#include "platform/Messages.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Platform {

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// What the main window looks like. Width and height are the outer size,
// frame and caption included.
struct WindowDesc {
    const char* title = "";
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool borderless = false;
    bool fullscreen = false;
};

// ---- window ---------------------------------------------------------------

// Creates the window hidden; null when the window system refuses it.
Window* OpenWindow(const WindowDesc& desc);
// Shows the window and fits its outer size to the one it was opened with.
void ShowWindow(Window* window);
// Gives a shown window the place, size, border and fullscreen state of
// `desc`, as if it had been opened with them.
void PlaceWindow(Window* window, const WindowDesc& desc);
// Moves every pending window-system event into `queue` as engine messages,
// in arrival order. Closing the window (or SIGINT / SIGTERM) gives WM_DESTROY.
void PumpMessages(Window* window, MessageQueue& queue);
bool HasKeyboardFocus(const Window* window);
// Hides the pointer and keeps it inside `screenRect`; mouse motion keeps
// arriving as relative raw input. Cheap when already in effect.
void HideAndConfineCursor(Window* window, Rect screenRect);
// Back to a window on the desktop when the window was full screen.
void LeaveFullscreen(Window* window);
// The primary display's rectangle in screen coordinates; all zero when no
// display can be reached.
Rect DesktopRect();

// ---- input ----------------------------------------------------------------

// Starts keyboard, mouse and game-controller event delivery for the window;
// 0, or the errno-style number of the failure. Controllers already plugged in
// are opened here, so ReadPadState answers for them at once.
int StartInputEvents(Window* window);

// XInput button-mask bits of PadState::buttons.
inline constexpr uint16_t kPadDpadUp = 0x0001;
inline constexpr uint16_t kPadDpadDown = 0x0002;
inline constexpr uint16_t kPadDpadLeft = 0x0004;
inline constexpr uint16_t kPadDpadRight = 0x0008;
inline constexpr uint16_t kPadStart = 0x0010;
inline constexpr uint16_t kPadBack = 0x0020;
inline constexpr uint16_t kPadLeftThumb = 0x0040;
inline constexpr uint16_t kPadRightThumb = 0x0080;
inline constexpr uint16_t kPadLeftShoulder = 0x0100;
inline constexpr uint16_t kPadRightShoulder = 0x0200;
inline constexpr uint16_t kPadA = 0x1000;
inline constexpr uint16_t kPadB = 0x2000;
inline constexpr uint16_t kPadX = 0x4000;
inline constexpr uint16_t kPadY = 0x8000;

// One game controller's state, with XInput's content: the button mask, 8-bit
// triggers and signed 16-bit sticks with +Y up.
struct PadState {
    uint32_t packetNumber = 0; // changes whenever the state is read anew
    uint16_t buttons = 0;
    uint8_t leftTrigger = 0;
    uint8_t rightTrigger = 0;
    int16_t thumbLX = 0, thumbLY = 0;
    int16_t thumbRX = 0, thumbRY = 0;
};

inline constexpr int kPadSlotCount = 4;

// The state of the controller that holds player index `userIndex` (0 to 3);
// false, and `state` untouched, when none does. Controllers take the lowest
// free index when they are plugged in and give it up when they go away;
// their plugging in and out arrives as a WM_INPUT controller report.
bool ReadPadState(uint8_t userIndex, PadState& state);

// ---- system ---------------------------------------------------------------

// First thing the program does, before anything else runs: standard input,
// output and error are open (a closed one is pointed at /dev/null, so no file
// the engine opens takes its place); a closed pipe on standard output is an
// error to ignore, not a signal that ends the process, and so is a write past
// a file-size limit; SIGINT, SIGTERM and SIGHUP become a request to close the
// window, taken by the next PumpMessages however early they arrive.
void PrepareProcess();

// Whether what the libraries print on their own while they start (ALSA,
// OpenAL Soft, Mesa: a dozen lines without a sound card) reaches standard
// error; hidden until said otherwise. The engine's own text is never hidden.
void ShowLibraryChatter(bool shown);

// Called when the connection to the display is lost for good: the handler
// writes what it can without the display and returns, then the process ends
// with exit code 0. Nothing of the window or the device may be used in it.
using DisplayLostHandler = void (*)(void* user);
void SetDisplayLostHandler(DisplayLostHandler handler, void* user);

// The display the window system was asked for (the DISPLAY or WAYLAND_DISPLAY
// setting); empty when none is set.
std::string DisplayName();
// Monotonic wall-clock milliseconds since the process started.
uint32_t MillisecondsSinceStart();
// Makes standard output the debug monitor: unbuffered, mirrored log text.
void OpenDebugMonitor();
bool DebugMonitorOpen();
// Writes UTF-8 text to the debug monitor; 0 or the errno of a failed write.
int WriteDebugMonitor(std::string_view utf8);
// A blocking message box captioned "Error" with one OK button, owned by
// `owner` when it is not null. Where no display can show one, the text goes
// to standard error and the call returns at once, as if OK was pressed. A
// close signal while it is shown dismisses it as OK does (and stays a close
// request for the next PumpMessages).
void ShowErrorBox(Window* owner, std::string_view utf8Text);

// ---- folders -----------------------------------------------------------------

// The folder holding the running program's file; empty when it cannot be
// told.
std::string ExecutableFolder();
// The user's own folder for the program's files: $XDG_DATA_HOME/NAME, else
// ~/.local/share/NAME (not created); empty when neither can be told.
std::string UserDataFolder(std::string_view name);
// Whether this process may create files in the existing folder `path`.
bool CanWriteFolder(const std::string& path);

// ---- the log file ------------------------------------------------------------

struct LogFile;
// Opens `path` emptied, for appending: every write lands at the end of the
// file, whoever else writes to it. Null when it cannot be opened.
LogFile* OpenLogFile(const char* path);
// Writes the bytes in one write; 0, or the errno of a write that failed. What
// did not fit is lost; the next write tries again.
int WriteLogFile(LogFile* file, std::string_view bytes);
void CloseLogFile(LogFile* file);

// ---- usage ----------------------------------------------------------------

// Processor time in 100 ns units.
struct ProcessorTimes {
    uint64_t kernel = 0;
    uint64_t user = 0;
};

// All processors since boot, idle time counted in `kernel` (so kernel + user
// is the machine's whole processor time); false when it cannot be read.
bool ReadSystemTimes(ProcessorTimes& times);
// This process's kernel and user time; false when it cannot be read.
bool ReadProcessTimes(ProcessorTimes& times);
// A monotonic millisecond counter that is never 0 on a running system.
uint64_t TickMilliseconds();
// This process's resident set in bytes; false when it cannot be read.
bool ReadResidentSetBytes(uint64_t& bytes);
// Hands memory the process has freed back to the system, after a large
// passing load (a model file's node tree) that the allocator would keep.
void ReturnFreedMemory();
// Asks the system to back a large block that is about to be written with
// large pages: the first writes then fault once per 2 MiB instead of once
// per 4 KiB. Only advice; nothing happens where the system has none.
void PreferLargePages(void* data, size_t bytes);

} // namespace Platform
