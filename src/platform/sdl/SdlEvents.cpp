// SdlEvents: turns SDL events into the engine's messages, in arrival order.
//
//   key down      WM_INPUT (raw keyboard, WM_KEYDOWN or WM_SYSKEYDOWN) then
//                 WM_KEYDOWN / WM_SYSKEYDOWN with the virtual-key code; auto
//                 repeat gives the same pair again
//   key up        WM_INPUT (raw keyboard, WM_KEYUP or WM_SYSKEYUP)
//   text input    one WM_CHAR per character (SDL queues it right behind the
//                 key-down it came from)
//   mouse         WM_INPUT (raw mouse): relative motion, button flags, wheel
//   controllers   WM_INPUT (HID): a controller reported or came and went
//   quit          WM_DESTROY: SDL sends it when the window is closed and
//                 when the process gets SIGINT or SIGTERM
// Alt held (or F10) makes the system variants of the key messages, as a
// Windows keyboard does.
#include "core/TextEncoding.h"
#include "core/VirtualKeys.h"
#include "platform/Platform.h"
#include "platform/sdl/SdlKeyCodes.h"
#include "platform/sdl/SdlPads.h"
#include "platform/sdl/X11Errors.h"
#include "platform/sdl/SdlProcess.h"
#include "platform/sdl/SdlWindow.h"

#include <algorithm>

namespace Platform {
namespace {

constexpr int kWheelDeltaPerNotch = 120;

Message MakeMessage(Window* window, uint32_t id, Uint32 timestamp)
{
    Message message;
    message.window = window;
    message.message = id;
    message.time = timestamp;
    return message;
}

bool IsSystemKey(const SDL_KeyboardEvent& key, uint16_t code)
{
    return (key.keysym.mod & KMOD_ALT) != 0 || code == VK_F10;
}

void PostKey(Window* window, MessageQueue& queue, const SDL_KeyboardEvent& key)
{
    const uint16_t code = VirtualKeyFromScancode(key.keysym.scancode);
    if (code == 0)
        return;
    const bool down = key.type == SDL_KEYDOWN;
    const bool system = IsSystemKey(key, code);
    const uint32_t id = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN)
                             : (system ? WM_SYSKEYUP : WM_KEYUP);

    Message raw = MakeMessage(window, WM_INPUT, key.timestamp);
    raw.raw.dwType = RIM_TYPEKEYBOARD;
    raw.raw.keyboard = {code, id};
    queue.Post(raw);
    if (!down)
        return;
    Message keyDown = MakeMessage(window, id, key.timestamp);
    keyDown.wParam = code;
    keyDown.lParam = key.repeat ? (1LL << 30) | 1 : 1;
    queue.Post(keyDown);
}

void PostText(Window* window, MessageQueue& queue, const SDL_TextInputEvent& input)
{
    const std::string_view text(input.text);
    for (size_t position = 0; position < text.size();) {
        Message character = MakeMessage(window, WM_CHAR, input.timestamp);
        character.wParam = DecodeUtf8(text, position);
        queue.Post(character);
    }
}

void PostMouse(Window* window, MessageQueue& queue, Uint32 timestamp, const RawMouse& mouse)
{
    Message raw = MakeMessage(window, WM_INPUT, timestamp);
    raw.raw.dwType = RIM_TYPEMOUSE;
    raw.raw.mouse = mouse;
    queue.Post(raw);
}

uint16_t ButtonFlags(const SDL_MouseButtonEvent& button)
{
    const bool down = button.type == SDL_MOUSEBUTTONDOWN;
    switch (button.button) {
    case SDL_BUTTON_LEFT: return down ? RI_MOUSE_LEFT_BUTTON_DOWN : RI_MOUSE_LEFT_BUTTON_UP;
    case SDL_BUTTON_RIGHT: return down ? RI_MOUSE_RIGHT_BUTTON_DOWN : RI_MOUSE_RIGHT_BUTTON_UP;
    case SDL_BUTTON_MIDDLE: return down ? RI_MOUSE_MIDDLE_BUTTON_DOWN : RI_MOUSE_MIDDLE_BUTTON_UP;
    case SDL_BUTTON_X1: return down ? RI_MOUSE_BUTTON_4_DOWN : RI_MOUSE_BUTTON_4_UP;
    case SDL_BUTTON_X2: return down ? RI_MOUSE_BUTTON_5_DOWN : RI_MOUSE_BUTTON_5_UP;
    default: return 0;
    }
}

uint16_t WheelData(const SDL_MouseWheelEvent& wheel)
{
    int notches = wheel.y;
    if (wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
        notches = -notches;
    const int delta = std::clamp(notches * kWheelDeltaPerNotch, -32768, 32767);
    return static_cast<uint16_t>(static_cast<int16_t>(delta));
}

void PostEvent(Window* window, MessageQueue& queue, const SDL_Event& event)
{
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        PostKey(window, queue, event.key);
        break;
    case SDL_TEXTINPUT:
        PostText(window, queue, event.text);
        break;
    case SDL_MOUSEMOTION:
        PostMouse(window, queue, event.motion.timestamp, {event.motion.xrel, event.motion.yrel, 0, 0});
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        PostMouse(window, queue, event.button.timestamp, {0, 0, ButtonFlags(event.button), 0});
        break;
    case SDL_MOUSEWHEEL:
        PostMouse(window, queue, event.wheel.timestamp, {0, 0, RI_MOUSE_WHEEL, WheelData(event.wheel)});
        break;
    case SDL_CONTROLLERDEVICEADDED:
        OpenPad(event.cdevice.which);
        queue.Post(MakeMessage(window, WM_INPUT, event.common.timestamp));
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        ClosePad(event.cdevice.which);
        queue.Post(MakeMessage(window, WM_INPUT, event.common.timestamp));
        break;
    case SDL_CONTROLLERAXISMOTION:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        queue.Post(MakeMessage(window, WM_INPUT, event.common.timestamp));
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            KeepWindowSize(window);
        else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            queue.Post(MakeMessage(window, WM_KILLFOCUS, event.window.timestamp));
        break;
    case SDL_QUIT:
        queue.Post(MakeMessage(window, WM_DESTROY, event.quit.timestamp));
        break;
    default:
        break;
    }
}

} // namespace

void PumpMessages(Window* window, MessageQueue& queue)
{
    if (window == nullptr)
        return;
    SDL_Event event;
    while (SDL_PollEvent(&event))
        PostEvent(window, queue, event);
    if (TakeCloseRequest() || TakeWindowLoss())
        queue.Post(MakeMessage(window, WM_DESTROY, SDL_GetTicks()));
}

} // namespace Platform
