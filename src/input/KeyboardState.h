// KeyboardState and MouseState: the key and mouse-button records the engine
// watches, and the mouse's motion totals.
#pragma once

#include "input/InputButton.h"
#include "platform/Messages.h"

#include <array>

struct Settings;

struct KeyboardState {
    static constexpr size_t kKeyCount = 20;

    KeyboardState();

    // Fixed keys.
    InputButton& Enter() { return keys[0]; }
    InputButton& Escape() { return keys[1]; }
    // The ten action bindings, records 10 to 19.
    InputButton& kDevConsole() { return keys[10]; }
    InputButton& kSnapshot() { return keys[11]; }
    InputButton& kPause() { return keys[12]; }
    InputButton& kForward() { return keys[13]; }
    InputButton& kBackward() { return keys[14]; }
    InputButton& kLeft() { return keys[15]; }
    InputButton& kRight() { return keys[16]; }
    InputButton& kSprint() { return keys[17]; }
    InputButton& kJump() { return keys[18]; }
    InputButton& kAction() { return keys[19]; }

    // Moves every record whose code is the event's key: a key-up or a system
    // key-up (a key released while Alt is held) releases it.
    void OnRawKeyboard(const RawKeyboard& event);
    // Every key that is down becomes Released (focus lost).
    void ReleaseAll();
    void EndFrame();

    std::array<InputButton, kKeyCount> keys;
};

struct MouseState {
    MouseState();

    InputButton& Left() { return buttons[0]; }
    InputButton& Middle() { return buttons[1]; }
    InputButton& Right() { return buttons[2]; }

    void OnRawMouse(const RawMouse& event);
    // Every button that is down becomes Released (focus lost).
    void ReleaseAll();
    void EndFrame();

    std::array<InputButton, 3> buttons;
    // Totals in whole units, exact for any session (a float loses single
    // units past 2^24); the per-frame deltas are floats.
    int64_t accumulatedX = 0, previousX = 0;
    int64_t accumulatedY = 0, previousY = 0;
    int64_t accumulatedWheel = 0, previousWheel = 0;
    float deltaX = 0.0f, deltaY = 0.0f, deltaWheel = 0.0f;
};

// Gives the ten binding records their codes from the settings and their names.
void BindActions(KeyboardState& keyboard, const Settings& settings);
