// VirtualKeys: the Windows virtual-key codes, the engine's key identity.
//
// Key bindings in config.ini, the key records and the developer keys all use
// these codes, so that a binding means the same key on every platform. Letters
// and digits are their upper-case ASCII codes (VirtualKeyLetter('W') is 0x57).
#pragma once

#include <cstdint>

using VirtualKey = uint16_t;

// Gives keys fixed 16-bit numbers: a function for letters and digits, and named constants for
// other keys. Both draw on one number space, so a code identifies a key without saying which of
// the two it came from. Where codes run in sequence, a key without a name here is reached by
// adding to a named one.
constexpr VirtualKey VirtualKeyLetter(char upperCaseLetterOrDigit)
{
    // A lower-case letter lands on another key: 'a' is 0x61, the code of VK_NUMPAD1, and 'p' is
    // 0x70, that of VK_F1.
    return static_cast<VirtualKey>(upperCaseLetterOrDigit);
}

// Ctrl+Break. The Windows headers define these VK_ names as macros; included before this header,
// they would replace the names and the declarations would not compile.
inline constexpr VirtualKey VK_CANCEL = 0x03;
inline constexpr VirtualKey VK_BACK = 0x08;
inline constexpr VirtualKey VK_TAB = 0x09;
// Keypad 5 with Num Lock off.
inline constexpr VirtualKey VK_CLEAR = 0x0C;
// Windows gives the keypad's Enter this code too.
inline constexpr VirtualKey VK_RETURN = 0x0D;
inline constexpr VirtualKey VK_PAUSE = 0x13;
// Caps Lock.
inline constexpr VirtualKey VK_CAPITAL = 0x14;
inline constexpr VirtualKey VK_KANA = 0x15; // also Hangul
inline constexpr VirtualKey VK_HANJA = 0x19; // also Kanji
inline constexpr VirtualKey VK_ESCAPE = 0x1B;
inline constexpr VirtualKey VK_CONVERT = 0x1C;
inline constexpr VirtualKey VK_NONCONVERT = 0x1D;
inline constexpr VirtualKey VK_SPACE = 0x20;
// From here to VK_DOWN, and for VK_INSERT and VK_DELETE, Windows reports the same codes for the
// keypad while Num Lock is off, so the code alone does not tell the two keys apart.
inline constexpr VirtualKey VK_PRIOR = 0x21; // Page Up
inline constexpr VirtualKey VK_NEXT = 0x22;  // Page Down
inline constexpr VirtualKey VK_END = 0x23;
inline constexpr VirtualKey VK_HOME = 0x24;
inline constexpr VirtualKey VK_LEFT = 0x25;
inline constexpr VirtualKey VK_UP = 0x26;
inline constexpr VirtualKey VK_RIGHT = 0x27;
inline constexpr VirtualKey VK_DOWN = 0x28;
inline constexpr VirtualKey VK_SELECT = 0x29;
inline constexpr VirtualKey VK_EXECUTE = 0x2B;
inline constexpr VirtualKey VK_SNAPSHOT = 0x2C; // Print Screen
inline constexpr VirtualKey VK_INSERT = 0x2D;
inline constexpr VirtualKey VK_DELETE = 0x2E;
inline constexpr VirtualKey VK_HELP = 0x2F;
inline constexpr VirtualKey VK_LWIN = 0x5B;
inline constexpr VirtualKey VK_RWIN = 0x5C;
// The context menu key.
inline constexpr VirtualKey VK_APPS = 0x5D;
inline constexpr VirtualKey VK_SLEEP = 0x5F;
// Keypad digits are consecutive: digit n is VK_NUMPAD0 + n, so 5 is 0x65. The top-row 5 is a
// different key, VirtualKeyLetter('5') or 0x35.
inline constexpr VirtualKey VK_NUMPAD0 = 0x60;
inline constexpr VirtualKey VK_NUMPAD1 = 0x61;
inline constexpr VirtualKey VK_MULTIPLY = 0x6A;
inline constexpr VirtualKey VK_ADD = 0x6B;
inline constexpr VirtualKey VK_SEPARATOR = 0x6C;
inline constexpr VirtualKey VK_SUBTRACT = 0x6D;
inline constexpr VirtualKey VK_DECIMAL = 0x6E;
inline constexpr VirtualKey VK_DIVIDE = 0x6F;
// Function key n is VK_F1 + n - 1: F8 is 0x70 + 7 = 0x77 and F13 is 0x70 + 12 = 0x7C.
inline constexpr VirtualKey VK_F1 = 0x70;
inline constexpr VirtualKey VK_F6 = 0x75;
inline constexpr VirtualKey VK_F7 = 0x76;
inline constexpr VirtualKey VK_F8 = 0x77;
inline constexpr VirtualKey VK_F10 = 0x79;
inline constexpr VirtualKey VK_F13 = 0x7C;
inline constexpr VirtualKey VK_NUMLOCK = 0x90;
inline constexpr VirtualKey VK_SCROLL = 0x91;
inline constexpr VirtualKey VK_OEM_NEC_EQUAL = 0x92; // keypad equals
// Left and right have separate codes, so comparing with one Shift, Control or Alt does not match
// its twin.
inline constexpr VirtualKey VK_LSHIFT = 0xA0;
inline constexpr VirtualKey VK_RSHIFT = 0xA1;
inline constexpr VirtualKey VK_LCONTROL = 0xA2;
inline constexpr VirtualKey VK_RCONTROL = 0xA3;
inline constexpr VirtualKey VK_LMENU = 0xA4; // Left Alt
inline constexpr VirtualKey VK_RMENU = 0xA5; // Right Alt
inline constexpr VirtualKey VK_BROWSER_BACK = 0xA6;
inline constexpr VirtualKey VK_BROWSER_FORWARD = 0xA7;
inline constexpr VirtualKey VK_BROWSER_REFRESH = 0xA8;
inline constexpr VirtualKey VK_BROWSER_STOP = 0xA9;
inline constexpr VirtualKey VK_BROWSER_SEARCH = 0xAA;
inline constexpr VirtualKey VK_BROWSER_FAVORITES = 0xAB;
inline constexpr VirtualKey VK_BROWSER_HOME = 0xAC;
inline constexpr VirtualKey VK_VOLUME_MUTE = 0xAD;
inline constexpr VirtualKey VK_VOLUME_DOWN = 0xAE;
inline constexpr VirtualKey VK_VOLUME_UP = 0xAF;
inline constexpr VirtualKey VK_MEDIA_NEXT_TRACK = 0xB0;
inline constexpr VirtualKey VK_MEDIA_PREV_TRACK = 0xB1;
inline constexpr VirtualKey VK_MEDIA_STOP = 0xB2;
inline constexpr VirtualKey VK_MEDIA_PLAY_PAUSE = 0xB3;
inline constexpr VirtualKey VK_LAUNCH_MAIL = 0xB4;
inline constexpr VirtualKey VK_LAUNCH_MEDIA_SELECT = 0xB5;
inline constexpr VirtualKey VK_LAUNCH_APP1 = 0xB6;
inline constexpr VirtualKey VK_LAUNCH_APP2 = 0xB7;
// The characters noted beside VK_OEM_1 to VK_OEM_7 are those of the US layout; another layout can
// put other characters on the same code.
inline constexpr VirtualKey VK_OEM_1 = 0xBA; // ;:
// Plus, comma, minus and period keep these codes on any layout. The keypad's VK_ADD, VK_SUBTRACT
// and VK_DECIMAL are separate.
inline constexpr VirtualKey VK_OEM_PLUS = 0xBB;
inline constexpr VirtualKey VK_OEM_COMMA = 0xBC;
inline constexpr VirtualKey VK_OEM_MINUS = 0xBD;
inline constexpr VirtualKey VK_OEM_PERIOD = 0xBE;
inline constexpr VirtualKey VK_OEM_2 = 0xBF; // /?
inline constexpr VirtualKey VK_OEM_3 = 0xC0; // `~
inline constexpr VirtualKey VK_ABNT_C1 = 0xC1; // Brazilian /?
inline constexpr VirtualKey VK_ABNT_C2 = 0xC2; // Brazilian keypad .
inline constexpr VirtualKey VK_OEM_4 = 0xDB; // [{
inline constexpr VirtualKey VK_OEM_5 = 0xDC; // \|
inline constexpr VirtualKey VK_OEM_6 = 0xDD; // ]}
inline constexpr VirtualKey VK_OEM_7 = 0xDE; // '"
inline constexpr VirtualKey VK_OEM_102 = 0xE2; // <> on 105-key boards
inline constexpr VirtualKey VK_CRSEL = 0xF7;
inline constexpr VirtualKey VK_EXSEL = 0xF8;
