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

    // Moves every record whose code is the event's key.
    void OnRawKeyboard(const RawKeyboard& event);
    void EndFrame();

    std::array<InputButton, kKeyCount> keys;
};

struct MouseState {
    MouseState();

    InputButton& Left() { return buttons[0]; }
    InputButton& Middle() { return buttons[1]; }
    InputButton& Right() { return buttons[2]; }

    void OnRawMouse(const RawMouse& event);
    void EndFrame();

    std::array<InputButton, 3> buttons;
    float accumulatedX = 0.0f, previousX = 0.0f, deltaX = 0.0f;
    float accumulatedY = 0.0f, previousY = 0.0f, deltaY = 0.0f;
    float accumulatedWheel = 0.0f, previousWheel = 0.0f, deltaWheel = 0.0f;
};

// Gives the ten binding records their codes from the settings and their names.
void BindActions(KeyboardState& keyboard, const Settings& settings);
