// SdlPads: game controllers through SDL's game-controller interface, one per
// player index 0 to 3, read as XInput-style pad states.
#include "platform/Platform.h"
#include "platform/sdl/SdlPads.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <utility>

namespace Platform {
namespace {

// Holds the open controllers, with the position in the array serving as the player index. OpenPad
// and ClosePad fill and empty slots as devices come and go, and ReadPadState polls whatever a slot
// holds. Opening goes by device index but closing by instance id, since device indices shift when
// a controller is unplugged. No lock guards the slots.
std::array<SDL_GameController*, kPadSlotCount> pads{};
// One count for all pads, raised by each successful read, so a new packet number does not mean
// that the pad's state changed.
uint32_t packetCounter = 0;

constexpr std::pair<SDL_GameControllerButton, uint16_t> kButtonBits[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, kPadDpadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, kPadDpadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, kPadDpadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kPadDpadRight},
    {SDL_CONTROLLER_BUTTON_START, kPadStart},
    {SDL_CONTROLLER_BUTTON_BACK, kPadBack},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, kPadLeftThumb},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, kPadRightThumb},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, kPadLeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, kPadRightShoulder},
    {SDL_CONTROLLER_BUTTON_A, kPadA},
    {SDL_CONTROLLER_BUTTON_B, kPadB},
    {SDL_CONTROLLER_BUTTON_X, kPadX},
    {SDL_CONTROLLER_BUTTON_Y, kPadY},
};

bool Holds(SDL_JoystickID instance)
{
    return std::any_of(pads.begin(), pads.end(), [instance](SDL_GameController* pad) {
        return pad != nullptr && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == instance;
    });
}

// SDL's axes run -32768..32767 with +Y down; XInput's sticks have +Y up.
int16_t StickUp(int16_t sdlY)
{
    // Negated in 32 bits because -32768 becomes 32768, which does not fit and is clamped to 32767.
    return static_cast<int16_t>(std::clamp(-static_cast<int32_t>(sdlY), -32768, 32767));
}

// SDL's triggers run 0..32767; XInput's are 8-bit. Rounded up, so that the
// slightest pull SDL reports is not lost.
uint8_t Trigger(int16_t sdlValue)
{
    // A value of 1 gives (255 + 32766) / 32767 = 1, and 32767 gives exactly 255. Negative values
    // count as 0.
    return static_cast<uint8_t>((std::max<int32_t>(sdlValue, 0) * 255 + 32766) / 32767);
}

} // namespace

void OpenPad(int deviceIndex)
{
    // SDL also announces controllers present at start-up, so one that OpenPresentPads opened can
    // arrive here again and must not take a second slot.
    if (!SDL_IsGameController(deviceIndex) || Holds(SDL_JoystickGetDeviceInstanceID(deviceIndex)))
        return;
    const auto freeSlot = std::find(pads.begin(), pads.end(), nullptr);
    if (freeSlot == pads.end())
        return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    // The slot is written only after a successful open, so a failure leaves it free.
    if (pad == nullptr)
        return;
    *freeSlot = pad;
    SDL_GameControllerSetPlayerIndex(pad, static_cast<int>(freeSlot - pads.begin()));
}

void ClosePad(SDL_JoystickID instance)
{
    // By reference, so that the null below lands in the array and not in a copy. The other pads
    // keep their player indices.
    for (SDL_GameController*& pad : pads) {
        if (pad != nullptr && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == instance) {
            SDL_GameControllerClose(pad);
            pad = nullptr;
        }
    }
}

void OpenPresentPads()
{
    for (int device = 0; device < SDL_NumJoysticks(); ++device)
        OpenPad(device);
}

bool ReadPadState(uint8_t userIndex, PadState& state)
{
    // A pad can be unplugged before its removal event has been handled; its slot is still filled
    // then, so attachment is checked as well. On false, state is left untouched.
    if (userIndex >= pads.size() || pads[userIndex] == nullptr || !SDL_GameControllerGetAttached(pads[userIndex]))
        return false;
    SDL_GameController* pad = pads[userIndex];
    // Cleared first because the loop below only ever sets button bits.
    state = PadState{};
    state.packetNumber = ++packetCounter;
    for (const auto& [button, bit] : kButtonBits) {
        if (SDL_GameControllerGetButton(pad, button) != 0)
            state.buttons |= bit;
    }
    state.leftTrigger = Trigger(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    state.rightTrigger = Trigger(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    state.thumbLX = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
    state.thumbLY = StickUp(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY));
    state.thumbRX = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX);
    state.thumbRY = StickUp(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTY));
    return true;
}

} // namespace Platform
