// VirtualPad: an Xbox-style game controller made with SDL's virtual joystick,
// so controller code is tested through real SDL events.
#pragma once

#include <SDL.h>

class VirtualPad {
public:
    VirtualPad();
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool Attached() const { return joystick != nullptr; }
    // SDL's own axis values: sticks -32768..32767 with +Y down, triggers 0..32767.
    void SetAxis(SDL_GameControllerAxis axis, Sint16 value);
    void SetButton(SDL_GameControllerButton button, bool down);
    // Unplugs the controller; the destructor does nothing after this.
    void Detach();

private:
    int deviceIndex = -1;
    SDL_Joystick* joystick = nullptr;
};
