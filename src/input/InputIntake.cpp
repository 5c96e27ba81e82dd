// InputIntake: device registration, message intake and the end-of-frame pass.
#include "input/InputIntake.h"

#include "config/Settings.h"
#include "diagnostics/Diagnostics.h"
#include "diagnostics/Log.h"

#include <cwchar>
#include <iterator>

namespace {

// The start-up probe: each slot takes its user index and starts connected
// when a controller answers for it.
void ProbeControllers(ControllerSlots& controllers)
{
    for (uint8_t index = 0; index < controllers.size(); ++index) {
        ControllerSlot& slot = controllers[index];
        slot.Disconnect();
        slot.userIndex = index;
        // Only whether a controller answers matters here; the reading itself is dropped.
        Platform::PadState probe;
        if (Platform::ReadPadState(index, probe))
            slot.Connect();
    }
}

// A controller reported: every slot polls; a slot whose controller came or
// went during the run says so in the log.
void PollControllers(ControllerSlots& controllers, Diagnostics& diagnostics)
{
    for (ControllerSlot& slot : controllers) {
        // Poll can change the flag, so the old value is taken first; a change is then logged once,
        // not at every report.
        const bool wasConnected = slot.connected;
        slot.Poll();
        if (slot.connected == wasConnected)
            continue;
        std::swprintf(diagnostics.messageText, std::size(diagnostics.messageText), L"> Game controller %u %ls\n",
                      static_cast<unsigned>(slot.userIndex), slot.connected ? L"connected." : L"disconnected.");
        Log(diagnostics, LineKind::Hardware, true, diagnostics.messageText);
    }
}

} // namespace

// Registers the devices before binding: when registration fails, the action records are left
// without their codes.
HRESULT InitInput(InputState& input, Diagnostics& diagnostics, const Settings& settings, Platform::Window* window)
{
    diagnostics.lastResult = RegisterInputDevices(input, diagnostics, window);
    if (FAILED(diagnostics.lastResult))
        return diagnostics.lastResult;
    BindActions(input.keyboard, settings);
    return S_OK;
}

HRESULT RegisterInputDevices(InputState& input, Diagnostics& diagnostics, Platform::Window* window)
{
    Log(diagnostics, LineKind::Progress, true, L"Initializing RID objects...");
    const int error = Platform::StartInputEvents(window);
    if (error != 0) {
        // A positive code becomes a failing HRESULT, such as 5 to 0x80070005, so that InitInput's
        // FAILED test sees it. The controllers are then not probed.
        const HRESULT status = HRESULT_FROM_WIN32(error);
        LogError(diagnostics, status);
        return status;
    }
    ProbeControllers(input.controllers);
    Log(diagnostics, LineKind::Completion, false, L" done!\n");
    return S_OK;
}

HRESULT HandleInputMessage(InputState& input, Diagnostics& diagnostics, const Message& message)
{
    // A key-down message is only echoed, and returns before its raw part is looked at. The key
    // records move on raw keyboard events alone, so one press is not counted twice.
    if (message.message == WM_KEYDOWN) {
        std::swprintf(diagnostics.messageText, std::size(diagnostics.messageText), L" 0x%02X",
                      static_cast<unsigned>(message.wParam));
        ConsoleWrite(diagnostics, diagnostics.messageText);
        return S_OK;
    }
    switch (message.raw.dwType) {
    case RIM_TYPEKEYBOARD:
        input.keyboard.OnRawKeyboard(message.raw.keyboard);
        break;
    case RIM_TYPEMOUSE:
        input.mouse.OnRawMouse(message.raw.mouse);
        break;
    case RIM_TYPEHID:
        // The report's own data is not read. Disconnected slots are polled too, which is how a
        // controller plugged in during the run gets noticed.
        PollControllers(input.controllers, diagnostics);
        break;
    default:
        break;
    }
    return S_OK;
}

// Belongs after the frame's readers: it ends the Pressed and Released states they test and
// replaces the mouse deltas with the motion gathered since the last call.
void EndInputFrame(InputState& input)
{
    input.mouse.EndFrame();
    input.keyboard.EndFrame();
    for (ControllerSlot& slot : input.controllers) {
        if (slot.connected)
            slot.EndFrame();
    }
}
