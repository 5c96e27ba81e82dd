// SettingCommands: the console's view of config.ini's keys: set, reset,
// a key's name alone, cvarlist, bind, unbind, bindlist, writeconfig and
// vid_restart.
#include "console/SettingCommands.h"

#include "config/ConfigWriter.h"
#include "config/LoadConfig.h"
#include "config/SettingTable.h"
#include "config/Settings.h"
#include "core/CommandRegistry.h"
#include "core/TextEncoding.h"
#include "input/KeyName.h"

#include <cerrno>
#include <cstdlib>

namespace {

// Gives the console its commands for reading and changing the settings. Keys are found in the
// setting table, and a change goes through Store, which writes the latched settings, marks the key
// as changed and copies it to the settings in use unless it waits for vid_restart. Reports and
// writeconfig therefore read the latched copy, which has the newest values.
// RegisterSettingCommands ties the functions to a registry, with a fallback that lets a key's name
// act as a command.
void Warn(const LineSink& reply, const std::wstring& text)
{
    reply(LineKind::Warning, text + L"\n");
}

std::wstring Wide(std::string_view text)
{
    return FromUtf8(text);
}

// The words from `first` on, joined by single blanks: a value or key name
// may hold blanks ("Left Shift"). Replies quote it as typed; it is read as
// UTF-8.
std::wstring JoinedFrom(const CommandWords& words, size_t first, size_t end)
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
    const bool ranged = spec.kept.low != KeptRange{}.low || spec.kept.high != KeptRange{}.high; // said by its reading
    if ((spec.reading != Reading::Integer && spec.reading != Reading::Size) || ranged)
        return {};
    const std::string copy(text);
    // strtoll sets errno on overflow but never clears it, so an old ERANGE would otherwise be
    // taken for this number's.
    errno = 0;
    const long long typed = std::strtoll(copy.c_str(), nullptr, 10);
    const bool isByte = std::holds_alternative<uint8_t Settings::*>(spec.field);
    // 300 is outside for a byte but fine for a 32-bit key, while 3000000000 is outside for both.
    const bool outside = errno == ERANGE || typed < INT32_MIN || typed > INT32_MAX || (isByte && (typed < 0 || typed > 255));
    if (!outside)
        return {};
    return Wide(spec.key) + L" keeps " + (isByte ? L"0 to 255" : L"32-bit whole numbers") + L": " + std::wstring(asTyped) +
           L" is stored as " + Wide(FormatSetting(stored, spec)) + L", as config.ini would store it";
}

// "VALUE (default DEFAULT)" of the key as set.
std::wstring ValueAndDefault(const Settings& settings, const SettingSpec& spec)
{
    return Wide(FormatSetting(settings, spec)) + L" (default " + Wide(FormatSetting(WithDefault(settings, spec), spec)) +
           L")";
}

void ReportValue(const SettingTargets& targets, const LineSink& reply, const SettingSpec& spec)
{
    const Settings& latched = targets.latchedSettings;
    std::wstring line = Wide(spec.key) + L" is " + ValueAndDefault(latched, spec);
    // Shown only while the two copies differ: after setting such a key, the line gives the new
    // value first and the one still in use second.
    if (spec.takes == Takes::AtVidRestart && !SameSetting(latched, targets.settings, spec))
        line += L"; in use until vid_restart: " + Wide(FormatSetting(targets.settings, spec));
    reply(LineKind::Progress, line + L"\n");
}

// Takes the key's new value: at once into the settings in use, or kept for
// vid_restart, or kept for what will use it.
void Store(const SettingTargets& targets, const LineSink& reply, const SettingSpec& spec, const Settings& changed)
{
    // Only this key is copied, whatever else `changed` holds.
    CopySetting(targets.latchedSettings, changed, spec);
    FollowFallbacks(targets.latchedSettings); // a device size following the window goes with it
    // writeconfig is handed these marks, so a change that skipped Store would go unmarked.
    targets.changes.Mark(spec);
    const std::wstring value = Wide(spec.key) + L" = " + Wide(FormatSetting(changed, spec));
    switch (spec.takes) {
    case Takes::AtOnce:
        // The settings in use are updated before the callback, so it can read the new value there;
        // the callback may be empty.
        CopySetting(targets.settings, changed, spec);
        if (targets.changed)
            targets.changed(spec);
        reply(LineKind::Completion, value + L"\n");
        break;
    case Takes::AtVidRestart:
        reply(LineKind::Completion, value + L" (vid_restart applies it)\n");
        break;
    case Takes::Stored:
        CopySetting(targets.settings, changed, spec);
        reply(LineKind::Completion, value + L" (stored; nothing uses it yet)\n");
        break;
    }
}

// Sets the key from text by config.ini's rules; text those rules would
// silently read as 0 or a default is refused instead, and nothing changes.
void SetFromText(const SettingTargets& targets, const LineSink& reply, const SettingSpec& spec, std::wstring_view typed)
{
    const std::string text = ToUtf8(typed);
    // The check comes before anything is touched, so refused text leaves the value and the marks
    // alone and calls no callback.
    const std::string refusal = RefusalOfValue(spec, text);
    if (!refusal.empty()) {
        Warn(reply, L"Cannot set " + Wide(spec.key) + L" to '" + std::wstring(typed) + L"': " + Wide(refusal));
        return;
    }
    // ReadSetting works on a copy, so the latched settings change in Store alone and StorageNote
    // can quote the result beforehand.
    Settings changed = targets.latchedSettings;
    ReadSetting(changed, spec, text, reply);
    if (const std::wstring note = StorageNote(spec, text, typed, changed); !note.empty())
        Warn(reply, note);
    Store(targets, reply, spec, changed);
}

// Returns null after warning, so callers just skip their work.
const SettingSpec* NamedSetting(const LineSink& reply, const std::wstring& name)
{
    const SettingSpec* spec = FindSetting(ToUtf8(name));
    if (spec == nullptr)
        Warn(reply, L"Unknown setting '" + name + L"' (cvarlist lists them)");
    return spec;
}

// BindingOf and SetBinding rely on this test: such keys must keep their value in an int32_t field,
// or std::get throws.
bool IsBinding(const SettingSpec& spec)
{
    return spec.reading == Reading::KeyCode;
}

// A key by its name in the key-name table or by its code (0x57, 87).
std::optional<int32_t> KeyOf(std::string_view text)
{
    // Names come first, so text that is both a name and a number is taken as the name.
    if (const std::optional<uint32_t> named = KeyCodeNamed(text))
        return static_cast<int32_t>(*named);
    const bool hex = text.starts_with("0x") || text.starts_with("0X");
    const std::string_view digits = hex ? text.substr(2) : text;
    // Requires digits from end to end: "0x" alone, "-5" and "87x" are not codes, whatever
    // ReadKeyCode makes of them.
    const bool whole = !digits.empty() && digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") ==
                                              std::string_view::npos;
    const std::optional<int32_t> code = ReadKeyCode(text);
    // 0x57 is 5 * 16 + 7 = 87 and passes; 0 is refused because it stands for unbound, and 0x100
    // (256) lies past the last code.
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
    // char may be signed, making 0xA7 a negative number; going through unsigned char keeps it 167.
    for (const char c : name)
        label += static_cast<wchar_t>(static_cast<unsigned char>(c));
    return label;
}

// Sets one binding to `code` (0: unbound) as `set` would.
void SetBinding(const SettingTargets& targets, const LineSink& reply, const SettingSpec& spec, int32_t code)
{
    // Going through Store gives a binding the same marking and reply as a typed set.
    Settings changed = targets.latchedSettings;
    changed.*std::get<int32_t Settings::*>(spec.field) = code;
    Store(targets, reply, spec, changed);
}

int32_t BindingOf(const Settings& settings, const SettingSpec& spec)
{
    return settings.*std::get<int32_t Settings::*>(spec.field);
}

void SetCommand(const SettingTargets& targets, const LineSink& reply, const CommandWords& words)
{
    // At least three words, since the value may run over several: in "set NAME a b" the value is
    // "a b".
    if (words.size() < 3) {
        Warn(reply, L"Usage: set NAME VALUE (cvarlist lists the names)");
        return;
    }
    if (const SettingSpec* spec = NamedSetting(reply, words[1]))
        SetFromText(targets, reply, *spec, JoinedFrom(words, 2, words.size()));
}

void ResetCommand(const SettingTargets& targets, const LineSink& reply, const CommandWords& words)
{
    if (words.size() != 2) {
        Warn(reply, L"Usage: reset NAME, which restores the default");
        return;
    }
    // The default is a value like any other to Store, so a key that waits for vid_restart still
    // waits after a reset.
    if (const SettingSpec* spec = NamedSetting(reply, words[1]))
        Store(targets, reply, *spec, WithDefault(targets.latchedSettings, *spec));
}

// Expects at least one word. False means that the first word names no key and nothing was said; a
// refused value still returns true, since its warning has been given.
bool RunSettingName(const SettingTargets& targets, const LineSink& reply, const CommandWords& words)
{
    const SettingSpec* spec = FindSetting(ToUtf8(words[0]));
    if (spec == nullptr)
        return false;
    if (words.size() == 1)
        ReportValue(targets, reply, *spec);
    else
        SetFromText(targets, reply, *spec, JoinedFrom(words, 1, words.size()));
    return true;
}

void CvarListCommand(const SettingTargets& targets, const LineSink& reply, const CommandWords& words)
{
    if (words.size() > 2) {
        Warn(reply, L"Usage: cvarlist [PREFIX]");
        return;
    }
    // An empty prefix matches every key, so cvarlist alone lists them all.
    const std::string prefix = words.size() == 2 ? ToUtf8(words[1]) : "";
    size_t listed = 0;
    for (const SettingSpec& spec : SettingTable()) {
        if (!SameIniName(std::string_view(spec.key).substr(0, prefix.size()), prefix))
            continue;
        reply(LineKind::Progress, L"[" + Wide(spec.section) + L"] " + Wide(spec.key) + L" " +
                                                ValueAndDefault(targets.latchedSettings, spec) + L"\n");
        ++listed;
    }
    reply(LineKind::Completion, std::to_wstring(listed) + L" settings\n");
}

void BindCommand(const SettingTargets& targets, const LineSink& reply, const CommandWords& words)
{
    if (words.size() < 3) {
        Warn(reply, L"Usage: bind KEY ACTION (KEY a name such as W, Space, Left Shift, F5, or a code such as "
                      L"0x57; ACTION one of kForward ... kPause)");
        return;
    }
    // The last word is the action and all between are the key: "bind Left Shift kForward" gives
    // "Left Shift" and kForward.
    const std::wstring keyTyped = JoinedFrom(words, 1, words.size() - 1);
    const std::optional<int32_t> key = KeyOf(ToUtf8(keyTyped));
    const SettingSpec* action = FindSetting(ToUtf8(words.back()));
    // Both names are checked before the first change, so a mistyped action leaves the key where it
    // was.
    if (!key) {
        Warn(reply, L"Unknown key '" + keyTyped + L"' (a key name such as W or Left Shift, or a code 0x01 to 0xFF)");
        return;
    }
    if (action == nullptr || !IsBinding(*action)) {
        Warn(reply, L"Unknown action '" + words.back() + L"' (bindlist lists the actions)");
        return;
    }
    // A key drives one action: binding it elsewhere moves it.
    for (const SettingSpec& spec : SettingTable()) {
        // `action` is compared by address and left out, so binding a key again to its own action
        // does not first unbind it. Each action losing the key gets its own reply.
        if (IsBinding(spec) && &spec != action && BindingOf(targets.latchedSettings, spec) == *key)
            SetBinding(targets, reply, spec, 0);
    }
    SetBinding(targets, reply, *action, *key);
}

void UnbindCommand(const SettingTargets& targets, const LineSink& reply, const CommandWords& words)
{
    if (words.size() < 2) {
        Warn(reply, L"Usage: unbind KEY");
        return;
    }
    const std::wstring keyTyped = JoinedFrom(words, 1, words.size());
    const std::optional<int32_t> key = KeyOf(ToUtf8(keyTyped));
    if (!key) {
        Warn(reply, L"Unknown key '" + keyTyped + L"'");
        return;
    }
    bool bound = false;
    // The loop goes on after a match, since the settings may hold one key for several actions; all
    // of them are cleared.
    for (const SettingSpec& spec : SettingTable()) {
        if (IsBinding(spec) && BindingOf(targets.latchedSettings, spec) == *key) {
            SetBinding(targets, reply, spec, 0);
            bound = true;
        }
    }
    if (!bound)
        Warn(reply, KeyLabel(*key) + L" is not bound");
}

void BindListCommand(const SettingTargets& targets, const LineSink& reply, const CommandWords&)
{
    for (const SettingSpec& spec : SettingTable()) {
        if (!IsBinding(spec))
            continue;
        // Codes are shown as the latched settings hold them, and 0 reads as unbound instead of
        // being looked up as a key.
        const int32_t code = BindingOf(targets.latchedSettings, spec);
        reply(LineKind::Progress, Wide(spec.key) + L" " + (code == 0 ? L"(unbound)" : KeyLabel(code)) + L" " +
                                                Wide(FormatSetting(targets.latchedSettings, spec)) + L"\n");
    }
}

void WriteConfigCommand(const SettingTargets& targets, const LineSink& reply, const CommandWords& words)
{
    if (words.size() != 1) {
        Warn(reply, L"Usage: writeconfig (writes the settings to config.ini)");
        return;
    }
    std::string error;
    // The latched copy is written, so values waiting for vid_restart reach the file too.
    if (!WriteConfig(kConfigPath, targets.latchedSettings, targets.changes, error)) {
        Warn(reply, L"Could not write " + Wide(kConfigPath) + L": " + Wide(error));
        return;
    }
    reply(LineKind::Completion, L"Settings written to " + Wide(kConfigPath) + L"\n");
}

// What Tab offers after set, reset and cvarlist, and beside the commands.
std::vector<std::wstring> SettingNames()
{
    std::vector<std::wstring> names;
    for (const SettingSpec& spec : SettingTable())
        names.push_back(Wide(spec.key));
    return names;
}

const wchar_t* WhenItTakes(Takes takes)
{
    switch (takes) {
    case Takes::AtOnce:
        return L"takes effect at once";
    case Takes::AtVidRestart:
        return L"takes effect at vid_restart";
    case Takes::Stored:
        return L"is stored; nothing uses it yet";
    }
    // Reached only by a value outside the enumeration; without a default case a compiler can warn
    // of a new one left out.
    return L"";
}

// `help NAME` of a key: its section, value and when a change takes effect.
std::wstring Describe(const Settings& latched, std::wstring_view name)
{
    const SettingSpec* spec = FindSetting(ToUtf8(name));
    // An empty text tells the caller that the name is no setting.
    if (spec == nullptr)
        return {};
    return Wide(spec->key) + L" of [" + Wide(spec->section) + L"] is " + Wide(FormatSetting(latched, *spec)) + L" and " +
           WhenItTakes(spec->takes) + L" (set, reset)";
}

using SettingCommand = void (*)(const SettingTargets&, const LineSink&, const CommandWords&);

// Wraps one of the functions above as a registry entry. The entry refers to `targets` instead of
// copying it, so it sees the current settings, and `targets` must outlive the registry's use of
// the command.
ConsoleCommand Command(const SettingTargets& targets, std::wstring name, SettingCommand run, bool completesNames,
                       std::wstring summary, std::wstring details)
{
    ConsoleCommand command{{std::move(name)},
                           [&targets, run](const CommandWords& words, const LineSink& reply) { run(targets, reply, words); },
                           {},
                           std::move(summary),
                           std::move(details)};
    // Commands registered without this get no `completions`, and Tab offers nothing after them.
    if (completesNames)
        command.completions = &SettingNames;
    return command;
}

} // namespace

void RegisterSettingCommands(CommandRegistry& registry, const SettingTargets& targets)
{
    registry.Add(Command(targets, L"set", &SetCommand, true, L"set a config.ini key",
                         L"set NAME VALUE: read as config.ini reads it; display keys wait for vid_restart"));
    registry.Add(Command(targets, L"reset", &ResetCommand, true, L"restore a key's default", L"reset NAME"));
    registry.Add(Command(targets, L"cvarlist", &CvarListCommand, true, L"list the settings with their defaults",
                         L"cvarlist [PREFIX]: the keys whose names start with PREFIX, case ignored"));
    registry.Add(Command(targets, L"bind", &BindCommand, false, L"bind a key to an action",
                         L"bind KEY ACTION: KEY a key name (W, Space, Left Shift, F5) or code (0x57); ACTION kForward "
                         L"... kPause; a key bound elsewhere moves"));
    registry.Add(Command(targets, L"unbind", &UnbindCommand, false, L"unbind a key", L"unbind KEY"));
    registry.Add(Command(targets, L"bindlist", &BindListCommand, false, L"list the action bindings", {}));
    registry.Add(Command(targets, L"writeconfig", &WriteConfigCommand, false, L"write the settings to config.ini",
                         L"writeconfig: changes only the values changed in the console that differ from the file, keeps "
                         L"comments and order; whole or not at all"));
    // The fallback's three parts run a line that begins with a key's name, describe one key for
    // help and offer the names to Tab. Both lambdas refer to `targets`, which must live as long as
    // the registry can call them.
    registry.SetFallback(
        {[&targets](const CommandWords& words, const LineSink& reply) { return RunSettingName(targets, reply, words); },
         [&targets](std::wstring_view name) { return Describe(targets.latchedSettings, name); }, &SettingNames});
}
