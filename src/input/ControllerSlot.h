// ControllerSlot: one game controller (player index 0 to 3): its last pad
// state, whether it answered, dead-zone-filtered sticks and sixteen button
// records for the triggers and the fourteen digital buttons.
//
// Slots are polled only when a controller reports (any controller event);
// every report polls all four. Gameplay reads slot 0.
#pragma once

#include "input/InputButton.h"
#include "platform/Platform.h"

#include <array>
#include <cstdint>

// Accumulated, previous and delta of one stick axis; consumers read the
// delta, the filtered deflection at the latest poll.
struct StickAxis {
    float accumulated = 0.0f;
    float previous = 0.0f;
    float delta = 0.0f;
};

struct ControllerSlot {
    static constexpr size_t kButtonCount = 16;

    ControllerSlot();

    // Reads the controller and updates sticks, triggers and buttons.
    void Poll();
    // Buttons to Up when the slot was disconnected.
    void Connect();
    // Buttons to Inactive, sticks centred and triggers released when the
    // slot was connected.
    void Disconnect();
    void EndFrame();

    InputButton& LeftTrigger() { return buttons[0]; }
    InputButton& RightTrigger() { return buttons[1]; }
    InputButton& RightStick() { return buttons[5]; }
    InputButton& A() { return buttons[6]; }
    InputButton& B() { return buttons[7]; }
    const InputButton& LeftTrigger() const { return buttons[0]; }
    const InputButton& RightStick() const { return buttons[5]; }
    const InputButton& A() const { return buttons[6]; }
    const InputButton& B() const { return buttons[7]; }

    Platform::PadState padState;
    std::array<InputButton, kButtonCount> buttons;
    uint8_t userIndex = 0;
    bool connected = false;
    StickAxis rightX, leftX, rightY, leftY;
    uint8_t rightTrigger = 0;
    uint8_t leftTrigger = 0;
};

using ControllerSlots = std::array<ControllerSlot, Platform::kPadSlotCount>;
