// InputIntake: device registration, message intake and the end-of-frame pass.
#include "input/InputIntake.h"

#include "app/EngineContext.h"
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

HRESULT InitInput(EngineContext& ctx)
{
    ctx.diagnostics.lastResult = RegisterInputDevices(ctx);
    if (FAILED(ctx.diagnostics.lastResult))
        return ctx.diagnostics.lastResult;
    BindActions(ctx.keyboard, ctx.settings);
    return S_OK;
}

HRESULT RegisterInputDevices(EngineContext& ctx)
{
    Log(ctx.diagnostics, LineKind::Progress, true, L"Initializing RID objects...");
    const int error = Platform::StartInputEvents(ctx.mainWindow);
    if (error != 0) {
        const HRESULT status = HRESULT_FROM_WIN32(error);
        LogError(ctx.diagnostics, status);
        return status;
    }
    ProbeControllers(ctx.controllers);
    Log(ctx.diagnostics, LineKind::Completion, false, L" done!\n");
    return S_OK;
}

HRESULT HandleInputMessage(EngineContext& ctx, const Message& message)
{
    if (message.message == WM_KEYDOWN) {
        std::swprintf(ctx.diagnostics.messageText, std::size(ctx.diagnostics.messageText), L" 0x%02X",
                      static_cast<unsigned>(message.wParam));
        ConsoleWrite(ctx.diagnostics, ctx.diagnostics.messageText);
        if (ctx.devConsole.open)
            ctx.devConsole.OnKeyDown(ctx, message);
        return S_OK;
    }
    switch (message.raw.dwType) {
    case RIM_TYPEKEYBOARD:
        ctx.keyboard.OnRawKeyboard(message.raw.keyboard);
        break;
    case RIM_TYPEMOUSE:
        ctx.mouse.OnRawMouse(message.raw.mouse);
        break;
    case RIM_TYPEHID:
        PollControllers(ctx.controllers, ctx.diagnostics);
        break;
    default:
        break;
    }
    return S_OK;
}

void EndInputFrame(EngineContext& ctx)
{
    ctx.mouse.EndFrame();
    ctx.keyboard.EndFrame();
    for (ControllerSlot& slot : ctx.controllers) {
        if (slot.connected)
            slot.EndFrame();
    }
}
