#include "support/VirtualPad.h"

VirtualPad::VirtualPad()
{
    // SDL drops controller input while no window of the process has the
    // keyboard focus; an offscreen window never gets it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    deviceIndex = SDL_JoystickAttachVirtualEx(&desc);
    if (deviceIndex >= 0)
        joystick = SDL_JoystickOpen(deviceIndex);
    if (joystick == nullptr)
        return;
    // Triggers at rest, as a real controller starts.
    SetAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
    SetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
}

VirtualPad::~VirtualPad()
{
    Detach();
}

void VirtualPad::SetAxis(SDL_GameControllerAxis axis, Sint16 value)
{
    // A trigger's joystick axis spans -32768..32767 for SDL's 0..32767.
    const bool trigger = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    SDL_JoystickSetVirtualAxis(joystick, axis, trigger ? static_cast<Sint16>(value * 2 - 32767) : value);
}

void VirtualPad::SetButton(SDL_GameControllerButton button, bool down)
{
    SDL_JoystickSetVirtualButton(joystick, button, down ? 1 : 0);
}

void VirtualPad::Detach()
{
    if (joystick == nullptr)
        return;
    const SDL_JoystickID instance = SDL_JoystickInstanceID(joystick);
    SDL_JoystickClose(joystick);
    joystick = nullptr;
    for (int device = 0; device < SDL_NumJoysticks(); ++device) {
        if (SDL_JoystickGetDeviceInstanceID(device) == instance)
            SDL_JoystickDetachVirtual(device);
    }
}
