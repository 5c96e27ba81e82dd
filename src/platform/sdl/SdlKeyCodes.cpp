// SdlKeyCodes: one table from SDL scancodes (physical key positions) to the
// Windows virtual-key codes that key bindings use. It covers a full 104/105-key
// keyboard: letters, digits, F1 to F24, left and right modifiers, arrows and
// editing keys, the numeric keypad, the OEM punctuation keys by their US-layout
// positions, and the common media and browser keys.
#include "platform/sdl/SdlKeyCodes.h"

#include <array>
#include <utility>

namespace Platform {
namespace {

// Translates keys by a plain array lookup. BuildTable merges these irregular pairs with the
// regular runs that AddRun fills in, and VirtualKeyFromScancode indexes the result. A scancode
// named in neither place stays 0, and PostKey drops such a key without posting a message. Several
// scancodes may share one code, as Return and keypad Enter both give 0x0D, so the table cannot be
// turned round to find the physical key.
constexpr std::pair<SDL_Scancode, uint16_t> kKeyPairs[] = {
    {SDL_SCANCODE_RETURN, 0x0D}, {SDL_SCANCODE_ESCAPE, 0x1B}, {SDL_SCANCODE_BACKSPACE, 0x08},
    {SDL_SCANCODE_TAB, 0x09}, {SDL_SCANCODE_SPACE, 0x20},
    {SDL_SCANCODE_MINUS, 0xBD}, {SDL_SCANCODE_EQUALS, 0xBB},
    {SDL_SCANCODE_LEFTBRACKET, 0xDB}, {SDL_SCANCODE_RIGHTBRACKET, 0xDD},
    {SDL_SCANCODE_BACKSLASH, 0xDC}, {SDL_SCANCODE_NONUSHASH, 0xDC},
    {SDL_SCANCODE_SEMICOLON, 0xBA}, {SDL_SCANCODE_APOSTROPHE, 0xDE}, {SDL_SCANCODE_GRAVE, 0xC0},
    {SDL_SCANCODE_COMMA, 0xBC}, {SDL_SCANCODE_PERIOD, 0xBE}, {SDL_SCANCODE_SLASH, 0xBF},
    {SDL_SCANCODE_NONUSBACKSLASH, 0xE2}, {SDL_SCANCODE_CAPSLOCK, 0x14},
    {SDL_SCANCODE_PRINTSCREEN, 0x2C}, {SDL_SCANCODE_SCROLLLOCK, 0x91}, {SDL_SCANCODE_PAUSE, 0x13},
    {SDL_SCANCODE_INSERT, 0x2D}, {SDL_SCANCODE_HOME, 0x24}, {SDL_SCANCODE_PAGEUP, 0x21},
    {SDL_SCANCODE_DELETE, 0x2E}, {SDL_SCANCODE_END, 0x23}, {SDL_SCANCODE_PAGEDOWN, 0x22},
    {SDL_SCANCODE_RIGHT, 0x27}, {SDL_SCANCODE_LEFT, 0x25}, {SDL_SCANCODE_DOWN, 0x28},
    {SDL_SCANCODE_UP, 0x26},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x90}, {SDL_SCANCODE_KP_DIVIDE, 0x6F},
    {SDL_SCANCODE_KP_MULTIPLY, 0x6A}, {SDL_SCANCODE_KP_MINUS, 0x6D}, {SDL_SCANCODE_KP_PLUS, 0x6B},
    {SDL_SCANCODE_KP_ENTER, 0x0D}, {SDL_SCANCODE_KP_PERIOD, 0x6E}, {SDL_SCANCODE_KP_COMMA, 0x6C},
    {SDL_SCANCODE_KP_0, 0x60},
    {SDL_SCANCODE_APPLICATION, 0x5D}, {SDL_SCANCODE_MENU, 0x5D},
    {SDL_SCANCODE_EXECUTE, 0x2B}, {SDL_SCANCODE_HELP, 0x2F}, {SDL_SCANCODE_SELECT, 0x29},
    {SDL_SCANCODE_CANCEL, 0x03}, {SDL_SCANCODE_CLEAR, 0x0C}, {SDL_SCANCODE_SEPARATOR, 0x6C},
    {SDL_SCANCODE_CRSEL, 0xF7}, {SDL_SCANCODE_EXSEL, 0xF8},
    {SDL_SCANCODE_LANG1, 0x15}, {SDL_SCANCODE_LANG2, 0x19},
    {SDL_SCANCODE_LCTRL, 0xA2}, {SDL_SCANCODE_LSHIFT, 0xA0}, {SDL_SCANCODE_LALT, 0xA4},
    {SDL_SCANCODE_LGUI, 0x5B}, {SDL_SCANCODE_RCTRL, 0xA3}, {SDL_SCANCODE_RSHIFT, 0xA1},
    {SDL_SCANCODE_RALT, 0xA5}, {SDL_SCANCODE_RGUI, 0x5C},
    {SDL_SCANCODE_MUTE, 0xAD}, {SDL_SCANCODE_VOLUMEDOWN, 0xAE}, {SDL_SCANCODE_VOLUMEUP, 0xAF},
    {SDL_SCANCODE_AUDIONEXT, 0xB0}, {SDL_SCANCODE_AUDIOPREV, 0xB1}, {SDL_SCANCODE_AUDIOSTOP, 0xB2},
    {SDL_SCANCODE_STOP, 0xB2}, {SDL_SCANCODE_AUDIOPLAY, 0xB3}, {SDL_SCANCODE_AUDIOMUTE, 0xAD},
    {SDL_SCANCODE_MAIL, 0xB4}, {SDL_SCANCODE_MEDIASELECT, 0xB5}, {SDL_SCANCODE_COMPUTER, 0xB6},
    {SDL_SCANCODE_CALCULATOR, 0xB7}, {SDL_SCANCODE_AC_BACK, 0xA6}, {SDL_SCANCODE_AC_FORWARD, 0xA7},
    {SDL_SCANCODE_AC_REFRESH, 0xA8}, {SDL_SCANCODE_AC_STOP, 0xA9}, {SDL_SCANCODE_AC_SEARCH, 0xAA},
    {SDL_SCANCODE_AC_BOOKMARKS, 0xAB}, {SDL_SCANCODE_AC_HOME, 0xAC}, {SDL_SCANCODE_SLEEP, 0x5F},
};

// Adds the runs of keys whose codes follow each other on both sides.
template <size_t N>
constexpr void AddRun(std::array<uint16_t, N>& table, int firstScancode, int lastScancode,
                      uint16_t firstCode)
{
    // Both ends are inclusive. For the letters, the first scancode gets 0x41 and the one 25
    // further on gets 0x5A.
    for (int scancode = firstScancode; scancode <= lastScancode; ++scancode)
        table[scancode] = static_cast<uint16_t>(firstCode + (scancode - firstScancode));
}

constexpr auto BuildTable()
{
    // The braces zero every entry, and 0 is what callers read as no code.
    std::array<uint16_t, SDL_NUM_SCANCODES> table{};
    AddRun(table, SDL_SCANCODE_A, SDL_SCANCODE_Z, 0x41);
    // SDL places the 0 key after 9, while its virtual-key code 0x30 comes before 0x31, so 0 cannot
    // be part of this run.
    AddRun(table, SDL_SCANCODE_1, SDL_SCANCODE_9, 0x31);
    table[SDL_SCANCODE_0] = 0x30;
    AddRun(table, SDL_SCANCODE_F1, SDL_SCANCODE_F12, 0x70);
    // The codes carry on from F12 (0x7B) to F13 (0x7C), but SDL's scancodes for the two are not
    // adjacent, so one run across both would overwrite the keys between.
    AddRun(table, SDL_SCANCODE_F13, SDL_SCANCODE_F24, 0x7C);
    // Gives 0x61 to 0x69. Keypad 0 comes from kKeyPairs, because SDL places it after keypad 9.
    AddRun(table, SDL_SCANCODE_KP_1, SDL_SCANCODE_KP_9, 0x61);
    // The pairs go in last, so a scancode that is also in a run takes its code from kKeyPairs, and
    // of two pairs for one scancode the later wins.
    for (const auto& [scancode, code] : kKeyPairs)
        table[scancode] = code;
    return table;
}

// Built at compile time, so an index outside the array stops the build.
constexpr auto kVirtualKeys = BuildTable();

} // namespace

uint16_t VirtualKeyFromScancode(SDL_Scancode scancode)
{
    // SDL_NUM_SCANCODES is the array's size and not a key, so it is refused too.
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES)
        return 0;
    return kVirtualKeys[scancode];
}

} // namespace Platform
