// Messages: the engine's own message records and the queue they travel in.
//
// The platform layer turns window-system events into these records (window
// closed, keyboard focus lost, raw keyboard and mouse input, key-downs,
// characters) and appends
// them in arrival order; the main loop takes them out one by one. Message ids
// and virtual-key codes follow the Windows values so that key bindings in
// config.ini keep their meaning on every platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Platform { struct Window; }

constexpr uint32_t WM_DESTROY = 0x0002;
constexpr uint32_t WM_KILLFOCUS = 0x0008;
constexpr uint32_t WM_QUIT = 0x0012;
constexpr uint32_t WM_INPUT = 0x00FF;
constexpr uint32_t WM_KEYDOWN = 0x0100;
constexpr uint32_t WM_KEYUP = 0x0101;
constexpr uint32_t WM_CHAR = 0x0102;
constexpr uint32_t WM_SYSKEYDOWN = 0x0104;
constexpr uint32_t WM_SYSKEYUP = 0x0105;

// Raw input event kinds (the record's dwType).
constexpr uint32_t RIM_TYPEMOUSE = 0;
constexpr uint32_t RIM_TYPEKEYBOARD = 1;
constexpr uint32_t RIM_TYPEHID = 2;

// Raw mouse button flags (usButtonFlags).
constexpr uint16_t RI_MOUSE_LEFT_BUTTON_DOWN = 0x0001;
constexpr uint16_t RI_MOUSE_LEFT_BUTTON_UP = 0x0002;
constexpr uint16_t RI_MOUSE_RIGHT_BUTTON_DOWN = 0x0004;
constexpr uint16_t RI_MOUSE_RIGHT_BUTTON_UP = 0x0008;
constexpr uint16_t RI_MOUSE_MIDDLE_BUTTON_DOWN = 0x0010;
constexpr uint16_t RI_MOUSE_MIDDLE_BUTTON_UP = 0x0020;
constexpr uint16_t RI_MOUSE_BUTTON_4_DOWN = 0x0040;
constexpr uint16_t RI_MOUSE_BUTTON_4_UP = 0x0080;
constexpr uint16_t RI_MOUSE_BUTTON_5_DOWN = 0x0100;
constexpr uint16_t RI_MOUSE_BUTTON_5_UP = 0x0200;
constexpr uint16_t RI_MOUSE_WHEEL = 0x0400;

// One key going down or up: its virtual-key code and WM_KEYDOWN, WM_KEYUP,
// WM_SYSKEYDOWN or WM_SYSKEYUP.
struct RawKeyboard {
    uint16_t VKey = 0;
    uint32_t Message = 0;
};

// Relative mouse motion, button flags and wheel data (120 per notch, signed
// 16-bit carried in the unsigned field).
struct RawMouse {
    int32_t lLastX = 0;
    int32_t lLastY = 0;
    uint16_t usButtonFlags = 0;
    uint16_t usButtonData = 0;
};

// The decoded content of a WM_INPUT message. A HID event (a game controller
// reported) carries no data: it only says that the controllers changed.
struct RawInput {
    uint32_t dwType = RIM_TYPEHID;
    RawKeyboard keyboard;
    RawMouse mouse;
};

struct Message {
    Platform::Window* window = nullptr;
    uint32_t message = 0;
    uint64_t wParam = 0;
    int64_t lParam = 0;
    uint32_t time = 0;
    RawInput raw;
};

// First-in first-out queue of messages. Storage is kept between frames and
// only grows when a burst of events exceeds everything seen so far.
class MessageQueue {
public:
    MessageQueue();
    void Post(const Message& message);
    // Removes the oldest message into `out`; false when the queue is empty.
    bool Take(Message& out);
    // The oldest message, left in the queue; null when the queue is empty.
    const Message* Peek() const;
    bool Empty() const { return count == 0; }

private:
    void Grow();

    std::vector<Message> ring;
    size_t head = 0;
    size_t count = 0;
};

// Appends WM_QUIT with the exit code: the main loop ends after the frame in
// which it takes this message.
void PostQuitMessage(MessageQueue& queue, int exitCode);
