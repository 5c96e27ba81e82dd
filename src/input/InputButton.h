// InputButton: one key, mouse button or controller button and its state.
//
// Raw events and controller polls move a record with Press / Release /
// ReleasePolled; once per frame EndFrame turns the one-frame states (Pressed,
// Released) into lasting ones (Held, Up). A key pressed and released between
// two frames is still seen: Pressed in one frame, Released in the next, then
// Up. Readers test the state directly.
#pragma once

#include <cstdint>
#include <string>

enum class ButtonState : uint8_t {
    Inactive = 0, // device absent: Press and Release leave it unchanged
    Up = 1,
    Pressed = 2,  // went down during the current frame
    Held = 3,     // down since an earlier frame
    Released = 4, // went up during the current frame
};

enum class InputDeviceKind : uint8_t {
    Keyboard = 0,
    Mouse = 1,
    Controller = 2,
};

struct InputButton {
    ButtonState state = ButtonState::Up;
    InputDeviceKind device = InputDeviceKind::Keyboard;
    int32_t pressTime = 0;
    std::string name;
    uint16_t code = 0;      // virtual-key code, mouse release flag or controller mask
    uint16_t pressMask = 0; // mouse press flag; 0 elsewhere
    bool releaseAfterFrame = false; // released in the frame it was pressed

    void Press();
    void Release();
    void ReleasePolled();
    void EndFrame();
    void Assign(uint16_t newCode, std::string newName);

    bool IsDown() const { return state > ButtonState::Up; }
    bool JustPressed() const { return state == ButtonState::Pressed; }
};
