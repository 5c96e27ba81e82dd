// SettingTable: every key of config.ini in its reading order, with its
// section, default, width and when a change takes effect; the one reading
// of a value that config.ini and the console's `set` share.
#pragma once

#include "core/LineSink.h"

#include <climits>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

struct Settings;

using SettingField = std::variant<bool Settings::*, uint8_t Settings::*, int32_t Settings::*, float Settings::*>;

// How a value is read: an integer (stored at the field's width), a number
// (finite), a key code (decimal or 0x...), or a size whose absence and 0
// give its fallback, 0 with a warning (the window's size falls back to the
// desktop's, the device's to the window's).
enum class Reading { Integer, Number, KeyCode, Size };

// When a changed value shows: at once (the next frame reads it), at
// vid_restart (the window and the renderer are built from it), or never
// yet (kept for what does not exist: textures, languages, voices...).
enum class Takes { AtOnce, AtVidRestart, Stored };

// The values an Integer key keeps: what the file or the console gives past
// them is taken as the nearest end, with a line saying so.
struct KeptRange {
    int32_t low = INT32_MIN;
    int32_t high = INT32_MAX;
};
inline constexpr KeptRange kPercent{0, 100};

struct SettingSpec {
    const char* section;
    const char* key;
    Reading reading;
    int32_t integerDefault; // Integer
    const char* textDefault; // Number and KeyCode
    SettingField field;
    Takes takes;
    bool placement = false; // a window key that Fullscreen overrides
    int32_t (*sizeFallback)(const Settings&) = nullptr; // Size
    const wchar_t* zeroWarning = nullptr;               // Size
    KeptRange kept{};                                   // Integer
    bool Settings::*follows = nullptr;                  // Size: set when it fell back
};

std::span<const SettingSpec> SettingTable();
// The key named `name`, case ignored as in the file; null when none is.
const SettingSpec* FindSetting(std::string_view name);

// Reads `text` (nullopt: the key is absent) into the key's field by the
// file's rules: a default where the key is absent, a size of 0 falling back
// with its warning, a number that is not finite falling back to its
// default with a warning, an integer past the key's kept range taken as its
// nearest end with a warning. Warnings go to `warnings` as pieces of the
// current line.
void ReadSetting(Settings& settings, const SettingSpec& spec, std::optional<std::string_view> text,
                 const LineSink& warnings);

// What ReadSetting would silently turn into a default or 0: text that does
// not start with a number of the key's kind, a number that is not finite.
// Empty when `text` reads as a value; otherwise why not.
std::string RefusalOfValue(const SettingSpec& spec, std::string_view text);

// The stored value as text config.ini reads back to it: 0/1, integers,
// the shortest exact number, key codes as 0x.. hex.
std::string FormatSetting(const Settings& settings, const SettingSpec& spec);
// A key code as config.ini writes it: 0x and two or more upper-case hex
// digits; a negative code in decimal.
std::string FormatKeyCode(int32_t code);
bool SameSetting(const Settings& a, const Settings& b, const SettingSpec& spec);
// `settings` with the key at its default (a size's fallback follows the
// other keys of `settings`).
Settings WithDefault(const Settings& settings, const SettingSpec& spec);
// The key's value, and for a size whether it follows its fallback.
void CopySetting(Settings& to, const Settings& from, const SettingSpec& spec);
// Every key `takes` as `from` has it.
void CopySettings(Settings& to, const Settings& from, Takes takes);

// The size keys that follow their fallback take it again from the keys
// they follow (the window from the desktop, then the device from the
// window), as the file's reading would give them now.
void FollowFallbacks(Settings& settings);

// The desktop's size: what a fullscreen window takes, and what a window
// size of 0 falls back to.
int32_t DesktopWidth();
int32_t DesktopHeight();

// The fields derived from the window and resolution keys: the cursor's
// rectangle, the aspect ratio and the 2D screen bounds.
void DeriveDisplayFields(Settings& settings);
