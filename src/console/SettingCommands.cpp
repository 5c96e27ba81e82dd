// SettingCommands: the console's view of config.ini's keys: set, reset,
// a key's name alone, cvarlist, bind, unbind, bindlist, writeconfig and
// vid_restart.
#include "console/SettingCommands.h"

#include "config/ConfigWriter.h"
#include "config/LoadConfig.h"
#include "config/SettingTable.h"
#include "config/Settings.h"
#include "console/DevConsole.h"
#include "core/TextEncoding.h"
#include "input/KeyName.h"

#include <cerrno>
#include <cstdlib>

namespace {

// Shows and changes settings through SettingTable, working on two copies: latchedSettings holds
// the values as last set, settings the ones in use. A change is made to one key in a copy of the
// latched settings and handed to Store, which updates the latched settings and decides from
// spec.takes whether those in use follow. Bindings are settings whose value is a key code, so bind
// and unbind go the same way. Listings and writeconfig read the latched copy. The command
// functions return false on every path, while RunSettingName returns whether the first word named
// a setting.
void Warn(DevConsole& console, const std::wstring& text)
{
    console.AddLine(LineKind::Warning, text + L"\n");
}

std::wstring Wide(std::string_view text)
{
    return FromUtf8(text);
}

// The words from `first` on, joined by single blanks: a value or key name
// may hold blanks ("Left Shift"). Replies quote it as typed; it is read as
// UTF-8.
std::wstring JoinedFrom(const std::vector<std::wstring>& words, size_t first, size_t end)
{
    std::wstring joined;
    for (size_t i = first; i < end; ++i)
        joined.append(i > first ? L" " : L"").append(words[i]);
    return joined;
}

// The typed integer beyond what the key's field keeps: a byte past 0-255, a
// number past the 32-bit range (config.ini stores both the same way).
std::wstring StorageNote(const SettingSpec& spec, std::string_view text, std::wstring_view asTyped, const Settings& stored)
{
    if (spec.reading != Reading::Integer && spec.reading != Reading::Size)
        return {};
    // strtoll needs a terminated string, which a view does not promise. It sets errno on overflow
    // but does not clear it on success, hence the reset before the call.
    const std::string copy(text);
    errno = 0;
    const long long typed = std::strtoll(copy.c_str(), nullptr, 10);
    const bool isByte = std::holds_alternative<uint8_t Settings::*>(spec.field);
    // Text beyond 64 bits is clamped by strtoll and sets ERANGE. For a byte field 300 and -1 are
    // both outside; for a 32-bit field neither is, but 3000000000 is.
    const bool outside = errno == ERANGE || typed < INT32_MIN || typed > INT32_MAX || (isByte && (typed < 0 || typed > 255));
    if (!outside)
        return {};
    // The value quoted comes from the stored settings, so the caller must have read the text into
    // them first.
    return Wide(spec.key) + L" keeps " + (isByte ? L"0 to 255" : L"32-bit whole numbers") + L": " + std::wstring(asTyped) +
           L" is stored as " + Wide(FormatSetting(stored, spec)) + L", as config.ini would store it";
}

// "VALUE (default DEFAULT)" of the key as set.
std::wstring ValueAndDefault(const Settings& settings, const SettingSpec& spec)
{
    return Wide(FormatSetting(settings, spec)) + L" (default " + Wide(FormatSetting(WithDefault(settings, spec), spec)) +
           L")";
}

void ReportValue(DevConsole& console, const ConsoleTargets& targets, const SettingSpec& spec)
{
    const Settings& latched = targets.latchedSettings;
    std::wstring line = Wide(spec.key) + L" is " + ValueAndDefault(latched, spec);
    // Store leaves the copy in use behind only for vid_restart keys, so only these can have a
    // second value worth showing.
    if (spec.takes == Takes::AtVidRestart && !SameSetting(latched, targets.settings, spec))
        line += L"; in use until vid_restart: " + Wide(FormatSetting(targets.settings, spec));
    console.AddLine(LineKind::Progress, line + L"\n");
}

// Takes the key's new value: at once into the settings in use, or kept for
// vid_restart, or kept for what will use it.
void Store(DevConsole& console, ConsoleTargets& targets, const SettingSpec& spec, const Settings& changed)
{
    // Done for each kind of key, so later edits and writeconfig start from the new value. Only
    // this key is copied; other differences in the changed settings are not taken over.
    CopySetting(targets.latchedSettings, changed, spec);
    const std::wstring value = Wide(spec.key) + L" = " + Wide(FormatSetting(changed, spec));
    switch (spec.takes) {
    case Takes::AtOnce:
        CopySetting(targets.settings, changed, spec);
        // The address is kept, so spec must be an entry of the setting table and not a local copy.
        // Setting a key twice adds it twice.
        targets.changedSettings.push_back(&spec);
        console.AddLine(LineKind::Completion, value + L"\n");
        break;
    case Takes::AtVidRestart:
        console.AddLine(LineKind::Completion, value + L" (vid_restart applies it)\n");
        break;
    case Takes::Stored:
        CopySetting(targets.settings, changed, spec);
        console.AddLine(LineKind::Completion, value + L" (stored; nothing uses it yet)\n");
        break;
    }
}

// Sets the key from text by config.ini's rules; text those rules would
// silently read as 0 or a default is refused instead, and nothing changes.
void SetFromText(DevConsole& console, ConsoleTargets& targets, const SettingSpec& spec, std::wstring_view typed)
{
    const std::string text = ToUtf8(typed);
    const std::string refusal = RefusalOfValue(spec, text);
    if (!refusal.empty()) {
        Warn(console, L"Cannot set " + Wide(spec.key) + L" to '" + std::wstring(typed) + L"': " + Wide(refusal));
        return;
    }
    // Starting from the latched copy keeps other keys' values that still wait for vid_restart. The
    // text is read into this copy, so the live settings change only in Store.
    Settings changed = targets.latchedSettings;
    ReadSetting(changed, spec, text, console.Sink());
    // Must follow ReadSetting, because the note quotes the value as stored. It only warns: the
    // narrowed value is still set.
    if (const std::wstring note = StorageNote(spec, text, typed, changed); !note.empty())
        Warn(console, note);
    Store(console, targets, spec, changed);
}

// Null means the warning has already been given, so callers just skip their work.
const SettingSpec* NamedSetting(DevConsole& console, const std::wstring& name)
{
    const SettingSpec* spec = FindSetting(ToUtf8(name));
    if (spec == nullptr)
        Warn(console, L"Unknown setting '" + name + L"' (cvarlist lists them)");
    return spec;
}

// A setting read as a key code must keep it in an int32_t field: SetBinding and BindingOf use
// std::get, which throws for another field type.
bool IsBinding(const SettingSpec& spec)
{
    return spec.reading == Reading::KeyCode;
}

// A key by its name in the key-name table or by its code (0x57, 87).
std::optional<int32_t> KeyOf(std::string_view text)
{
    // Names come first, so text that is both a key's name and a number means the named key.
    if (const std::optional<uint32_t> named = KeyCodeNamed(text))
        return static_cast<int32_t>(*named);
    const bool hex = text.starts_with("0x") || text.starts_with("0X");
    const std::string_view digits = hex ? text.substr(2) : text;
    // Each character after the prefix must be a digit of its base, so "0x", "57z" and "0x5G" are
    // refused whatever ReadKeyCode makes of them.
    const bool whole = !digits.empty() && digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") ==
                                              std::string_view::npos;
    const std::optional<int32_t> code = ReadKeyCode(text);
    // 0 is excluded because it marks an unbound action, and codes end at 255. "0x57" and "87" both
    // pass as 87.
    if (whole && code && *code > 0 && *code <= 255)
        return code;
    return std::nullopt;
}

std::wstring KeyLabel(int32_t code)
{
    const std::string name = KeyName(static_cast<uint32_t>(code));
    if (name == "???")
        return Wide(FormatKeyCode(code));
    // The key-name table is Windows-1252, not UTF-8: its one byte above 127
    // (0xA7, the section sign in 0xDF's name) is the same code point.
    std::wstring label;
    // Going through unsigned char keeps byte 0xA7 at 167; where char is signed, a direct cast
    // would start from -89 and give another character.
    for (const char c : name)
        label += static_cast<wchar_t>(static_cast<unsigned char>(c));
    return label;
}

// Sets one binding to `code` (0: unbound) as `set` would.
void SetBinding(DevConsole& console, ConsoleTargets& targets, const SettingSpec& spec, int32_t code)
{
    // No check of the code is made here: callers pass 0 or a result of KeyOf, which is 1 to 255.
    // Going through Store gives the same reply and change record as set.
    Settings changed = targets.latchedSettings;
    changed.*std::get<int32_t Settings::*>(spec.field) = code;
    Store(console, targets, spec, changed);
}

int32_t BindingOf(const Settings& settings, const SettingSpec& spec)
{
    return settings.*std::get<int32_t Settings::*>(spec.field);
}

} // namespace

bool SetCommand(DevConsole& console, ConsoleTargets& targets, const std::vector<std::wstring>& words)
{
    if (words.size() < 3) {
        Warn(console, L"Usage: set NAME VALUE (cvarlist lists the names)");
        return false;
    }
    if (const SettingSpec* spec = NamedSetting(console, words[1]))
        SetFromText(console, targets, *spec, JoinedFrom(words, 2, words.size()));
    return false;
}

bool ResetCommand(DevConsole& console, ConsoleTargets& targets, const std::vector<std::wstring>& words)
{
    if (words.size() != 2) {
        Warn(console, L"Usage: reset NAME, which restores the default");
        return false;
    }
    // The default needs no refusal check, but it still goes through Store, so a vid_restart key
    // keeps its old value in use until then.
    if (const SettingSpec* spec = NamedSetting(console, words[1]))
        Store(console, targets, *spec, WithDefault(targets.latchedSettings, *spec));
    return false;
}

bool RunSettingName(DevConsole& console, ConsoleTargets& targets, const std::vector<std::wstring>& words)
{
    const SettingSpec* spec = FindSetting(ToUtf8(words[0]));
    if (spec == nullptr)
        return false;
    // A refused value still ends in true, since the result tells only that the name was
    // recognised.
    if (words.size() == 1)
        ReportValue(console, targets, *spec);
    else
        SetFromText(console, targets, *spec, JoinedFrom(words, 1, words.size()));
    return true;
}

bool CvarListCommand(DevConsole& console, ConsoleTargets& targets, const std::vector<std::wstring>& words)
{
    if (words.size() > 2) {
        Warn(console, L"Usage: cvarlist [PREFIX]");
        return false;
    }
    const std::string prefix = words.size() == 2 ? ToUtf8(words[1]) : "";
    size_t listed = 0;
    for (const SettingSpec& spec : SettingTable()) {
        // substr stops at the key's end, so a prefix longer than the key causes no error.
        if (!SameIniName(std::string_view(spec.key).substr(0, prefix.size()), prefix))
            continue;
        console.AddLine(LineKind::Progress, L"[" + Wide(spec.section) + L"] " + Wide(spec.key) + L" " +
                                                ValueAndDefault(targets.latchedSettings, spec) + L"\n");
        ++listed;
    }
    console.AddLine(LineKind::Completion, std::to_wstring(listed) + L" settings\n");
    return false;
}

bool BindCommand(DevConsole& console, ConsoleTargets& targets, const std::vector<std::wstring>& words)
{
    if (words.size() < 3) {
        Warn(console, L"Usage: bind KEY ACTION (KEY a name such as W, Space, Left Shift, F5, or a code such as "
                      L"0x57; ACTION one of kForward ... kPause)");
        return false;
    }
    // The last word is the action and everything between is the key: "bind Left Shift kForward"
    // has four words, and words 1 and 2 give "Left Shift".
    const std::wstring keyTyped = JoinedFrom(words, 1, words.size() - 1);
    const std::optional<int32_t> key = KeyOf(ToUtf8(keyTyped));
    const SettingSpec* action = FindSetting(ToUtf8(words.back()));
    if (!key) {
        Warn(console, L"Unknown key '" + keyTyped + L"' (a key name such as W or Left Shift, or a code 0x01 to 0xFF)");
        return false;
    }
    // Key and action are both checked before anything changes, so a failed bind leaves the
    // bindings alone.
    if (action == nullptr || !IsBinding(*action)) {
        Warn(console, L"Unknown action '" + words.back() + L"' (bindlist lists the actions)");
        return false;
    }
    // A key drives one action: binding it elsewhere moves it.
    for (const SettingSpec& spec : SettingTable()) {
        // Skipping the action itself avoids unbinding it just before it is bound again. The
        // address test needs FindSetting to point into this same table. With W (87) on kForward,
        // "bind W kPause" sets kForward to 0, then kPause to 87.
        if (IsBinding(spec) && &spec != action && BindingOf(targets.latchedSettings, spec) == *key)
            SetBinding(console, targets, spec, 0);
    }
    SetBinding(console, targets, *action, *key);
    return false;
}

bool UnbindCommand(DevConsole& console, ConsoleTargets& targets, const std::vector<std::wstring>& words)
{
    if (words.size() < 2) {
        Warn(console, L"Usage: unbind KEY");
        return false;
    }
    const std::wstring keyTyped = JoinedFrom(words, 1, words.size());
    const std::optional<int32_t> key = KeyOf(ToUtf8(keyTyped));
    if (!key) {
        Warn(console, L"Unknown key '" + keyTyped + L"'");
        return false;
    }
    bool bound = false;
    for (const SettingSpec& spec : SettingTable()) {
        // The search goes on after a match, because set can give one key to several actions; all
        // of them are cleared.
        if (IsBinding(spec) && BindingOf(targets.latchedSettings, spec) == *key) {
            SetBinding(console, targets, spec, 0);
            bound = true;
        }
    }
    if (!bound)
        Warn(console, KeyLabel(*key) + L" is not bound");
    return false;
}

bool BindListCommand(DevConsole& console, ConsoleTargets& targets, const std::vector<std::wstring>&)
{
    for (const SettingSpec& spec : SettingTable()) {
        if (!IsBinding(spec))
            continue;
        // 0 has to be caught before KeyLabel, which would treat it as a key.
        const int32_t code = BindingOf(targets.latchedSettings, spec);
        console.AddLine(LineKind::Progress, Wide(spec.key) + L" " + (code == 0 ? L"(unbound)" : KeyLabel(code)) + L" " +
                                                Wide(FormatSetting(targets.latchedSettings, spec)) + L"\n");
    }
    return false;
}

bool WriteConfigCommand(DevConsole& console, ConsoleTargets& targets, const std::vector<std::wstring>& words)
{
    if (words.size() != 1) {
        Warn(console, L"Usage: writeconfig (writes the settings to config.ini)");
        return false;
    }
    std::string error;
    // Writes the latched copy, so values still waiting for vid_restart are saved too.
    if (!WriteConfig(kConfigPath, targets.latchedSettings, error)) {
        Warn(console, L"Could not write " + Wide(kConfigPath) + L": " + Wide(error));
        return false;
    }
    console.AddLine(LineKind::Completion, L"Settings written to " + Wide(kConfigPath) + L"\n");
    return false;
}

bool VidRestartCommand(DevConsole&, ConsoleTargets& targets, const std::vector<std::wstring>&)
{
    // Only raises the request; the latched values are not copied into the settings in use here.
    targets.videoRestartRequested = true;
    return false;
}
