// SettingTable: the keys, their reading and their formatting.
#include "config/SettingTable.h"

#include "config/IniFile.h"
#include "config/Settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iterator>

namespace {

// Applied to Number and KeyCode text, both when reading and when checking a value; Integer and
// Size text is not cut.
constexpr size_t kTextValueLimit = 31; // characters read of a number or key code

// Takes the settings only to fit the table's `sizeFallback`; the answer comes from the desktop.
int32_t DesktopWidthOf(const Settings&)
{
    return DesktopWidth();
}

int32_t DesktopHeightOf(const Settings&)
{
    return DesktopHeight();
}

// Gives the window's width as it stands in `s` at the time of the call, which is why the window
// rows must be read before the resolution rows.
int32_t WindowWidth(const Settings& s)
{
    return s.WindowWidth;
}

int32_t WindowHeight(const Settings& s)
{
    return s.WindowHeight;
}

using enum Reading;
using enum Takes;

// In reading order: Fullscreen first, the window before the resolution that
// falls back to it.
const SettingSpec kSettings[] = {
    {"display", "Fullscreen", Integer, 0, nullptr, &Settings::Fullscreen, AtVidRestart},
    {"display", "WindowWidth", Size, 0, nullptr, &Settings::WindowWidth, AtVidRestart, true, DesktopWidthOf,
     L"window width cannot be 0! defaulting to desktop resolution... ", {}, &Settings::WindowWidthFollows},
    {"display", "WindowHeight", Size, 0, nullptr, &Settings::WindowHeight, AtVidRestart, true, DesktopHeightOf,
     L"window height cannot be 0! defaulting to desktop resolution... ", {}, &Settings::WindowHeightFollows},
    {"display", "WindowX", Integer, 0, nullptr, &Settings::WindowX, AtVidRestart, true},
    {"display", "WindowY", Integer, 0, nullptr, &Settings::WindowY, AtVidRestart, true},
    {"display", "Borderless", Integer, 0, nullptr, &Settings::Borderless, AtVidRestart, true},
    {"display", "VSync", Integer, 0, nullptr, &Settings::VSync, AtVidRestart},
    {"display", "TripleBuffering", Integer, 0, nullptr, &Settings::TripleBuffering, Stored},
    {"display", "ResolutionX", Size, 0, nullptr, &Settings::ResolutionX, AtVidRestart, false, WindowWidth,
     L"device width cannot be 0! defaulting to window size... ", {}, &Settings::ResolutionXFollows},
    {"display", "ResolutionY", Size, 0, nullptr, &Settings::ResolutionY, AtVidRestart, false, WindowHeight,
     L"device height cannot be 0! defaulting to window size... ", {}, &Settings::ResolutionYFollows},
    {"display", "TexFiltering", Integer, 0, nullptr, &Settings::TexFiltering, Stored},
    {"display", "TexMipMap", Integer, 1, nullptr, &Settings::TexMipMap, Stored},
    {"display", "TexQuality", Integer, 1, nullptr, &Settings::TexQuality, Stored},
    {"display", "AAKind", Integer, 0, nullptr, &Settings::AAKind, AtVidRestart},
    {"display", "AAMult", Integer, 2, nullptr, &Settings::AAMult, AtVidRestart},
    {"display", "AOKind", Integer, 0, nullptr, &Settings::AOKind, Stored},
    {"display", "AOResolution", Integer, 1024, nullptr, &Settings::AOResolution, Stored},
    {"display", "ShadKind", Integer, 0, nullptr, &Settings::ShadKind, AtVidRestart},
    {"display", "ShadResolution", Integer, 1024, nullptr, &Settings::ShadResolution, AtVidRestart},
    {"display", "Reflections", Integer, 1, nullptr, &Settings::Reflections, Stored},
    {"display", "PostProcessing", Integer, 1, nullptr, &Settings::PostProcessing, Stored},
    {"display", "Particles", Integer, 1, nullptr, &Settings::Particles, Stored},
    {"display", "MiscFX", Integer, 1, nullptr, &Settings::MiscFX, Stored},
    {"display", "RenderDistance1", Number, 0, "1024.0", &Settings::RenderDistance1, Stored},
    {"display", "RenderDistance2", Number, 0, "1024.0", &Settings::RenderDistance2, Stored},
    {"display", "Subtitles", Integer, 1, nullptr, &Settings::Subtitles, AtOnce},
    {"display", "SubtitlesSettings", Integer, 1, nullptr, &Settings::SubtitlesSettings, Stored},
    {"audio", "MasterVolume", Integer, 50, nullptr, &Settings::MasterVolume, AtOnce, false, nullptr, nullptr, kPercent},
    {"audio", "DialogueVolume", Integer, 50, nullptr, &Settings::DialogueVolume, Stored, false, nullptr, nullptr, kPercent},
    {"audio", "FXVolume", Integer, 50, nullptr, &Settings::FXVolume, AtOnce, false, nullptr, nullptr, kPercent},
    {"audio", "MusicVolume", Integer, 50, nullptr, &Settings::MusicVolume, AtOnce, false, nullptr, nullptr, kPercent},
    {"game", "Debug", Integer, 0, nullptr, &Settings::Debug, AtOnce},
    {"game", "Cheats", Integer, 1, nullptr, &Settings::Cheats, Stored},
    {"game", "Difficulty", Integer, 1, nullptr, &Settings::Difficulty, Stored},
    {"game", "CameraWobble", Integer, 1, nullptr, &Settings::CameraWobble, AtOnce},
    {"game", "ModelFit", Integer, 0, nullptr, &Settings::ModelFit, AtOnce},
    {"game", "LanguageMain", Integer, 1, nullptr, &Settings::LanguageMain, Stored},
    {"game", "LanguageAudio", Integer, 1, nullptr, &Settings::LanguageAudio, Stored},
    {"game", "LanguageSub", Integer, 1, nullptr, &Settings::LanguageSub, Stored},
    {"controls", "mSensibility", Number, 0, ".5", &Settings::mSensibility, AtOnce},
    {"controls", "xSensibility", Number, 0, ".5", &Settings::xSensibility, AtOnce},
    {"controls", "InvertMouseXAxis", Integer, 0, nullptr, &Settings::InvertMouseXAxis, AtOnce},
    {"controls", "InvertMouseYAxis", Integer, 0, nullptr, &Settings::InvertMouseYAxis, AtOnce},
    {"controls", "InvertControllerXAxis", Integer, 0, nullptr, &Settings::InvertControllerXAxis, AtOnce},
    {"controls", "InvertControllerYAxis", Integer, 0, nullptr, &Settings::InvertControllerYAxis, AtOnce},
    {"controls", "kForward", KeyCode, 0, "0x57", &Settings::kForward, AtOnce},
    {"controls", "kBackward", KeyCode, 0, "0x53", &Settings::kBackward, AtOnce},
    {"controls", "kLeft", KeyCode, 0, "0x41", &Settings::kLeft, AtOnce},
    {"controls", "kRight", KeyCode, 0, "0x44", &Settings::kRight, AtOnce},
    {"controls", "kSprint", KeyCode, 0, "0xA0", &Settings::kSprint, AtOnce},
    {"controls", "kJump", KeyCode, 0, "0x20", &Settings::kJump, AtOnce},
    {"controls", "kAction", KeyCode, 0, "0x45", &Settings::kAction, AtOnce},
    {"controls", "kDevConsole", KeyCode, 0, "0xC0", &Settings::kDevConsole, AtOnce},
    {"controls", "kSnapshot", KeyCode, 0, "0x7B", &Settings::kSnapshot, AtOnce},
    {"controls", "kPause", KeyCode, 0, "0x50", &Settings::kPause, AtOnce},
};

// Stores an integer in a field of any width: bool is "not 0", byte keeps the
// low 8 bits.
struct StoreInteger {
    // std::visit picks the overload by the type of the member pointer in `spec.field`, so there
    // must be one for each type the variant can hold.
    Settings& settings;
    int32_t value;
    void operator()(bool Settings::*field) const { settings.*field = value != 0; }
    // 300 would be stored as 44 and -1 as 255. Kept runs before this, so a key with a narrower
    // range is clamped instead of wrapped.
    void operator()(uint8_t Settings::*field) const { settings.*field = static_cast<uint8_t>(value); }
    void operator()(int32_t Settings::*field) const { settings.*field = value; }
    void operator()(float Settings::*field) const { settings.*field = static_cast<float>(value); }
};

// The counterpart of StoreInteger: turns a field back into text that reads as the same value.
struct FormatField {
    const Settings& settings;
    std::string operator()(bool Settings::*field) const { return settings.*field ? "1" : "0"; }
    // std::to_string takes the byte as an int, so 50 gives "50" and not the character with that
    // code.
    std::string operator()(uint8_t Settings::*field) const { return std::to_string(settings.*field); }
    std::string operator()(int32_t Settings::*field) const { return std::to_string(settings.*field); }
    std::string operator()(float Settings::*field) const
    {
        char text[32];
        // Without a precision, to_chars writes the shortest text that reads back as the same
        // float, with a '.' whatever the locale: 0.5 gives "0.5". It adds no terminating zero, so
        // the string ends at `result.ptr`.
        const auto result = std::to_chars(std::begin(text), std::end(text), settings.*field);
        return std::string(text, result.ptr);
    }
};

// The C conversion accepts words such as "inf" and "nan", and these are what gets replaced. The
// row must have a `textDefault` that is itself finite, as each Number row does.
float ReadFiniteNumber(const SettingSpec& spec, std::string_view text, const LineSink& warnings)
{
    const float value = ReadNumber(text);
    if (std::isfinite(value))
        return value;
    const std::string_view key = spec.key, fallback = spec.textDefault;
    warnings(LineKind::Warning, std::wstring(key.begin(), key.end()) + L" must be a finite number! defaulting to " +
                                    std::wstring(fallback.begin(), fallback.end()) + L"... ");
    return ReadNumber(fallback);
}

// Serves Size rows only, which all have a fallback, a warning text and a `follows` flag. A missing
// key takes the fallback without a warning; a written 0, or text without digits, takes it with
// one.
int32_t ReadSize(Settings& settings, const SettingSpec& spec, std::optional<std::string_view> text,
                 const LineSink& warnings)
{
    const int32_t value = text ? ReadProfileInt(*text) : spec.sizeFallback(settings);
    // Remembers that the value came from the fallback, so that FollowFallbacks can work it out
    // again later. It is cleared when a size other than 0 is written.
    settings.*spec.follows = !text || value == 0;
    if (value != 0)
        return value;
    warnings(LineKind::Warning, spec.zeroWarning);
    return spec.sizeFallback(settings);
}

// Optional sign, then at least one digit: what ReadProfileInt reads as more
// than its "no digits" 0.
bool StartsWithInteger(std::string_view text)
{
    // A lone "-" is left empty by this and refused below. "12abc" passes, as ReadProfileInt stops
    // at the first other character and gives 12.
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
        text.remove_prefix(1);
    return !text.empty() && text.front() >= '0' && text.front() <= '9';
}

bool StartsWithNumber(std::string_view text)
{
    // strtod needs a terminating zero, which a string_view does not promise.
    const std::string copy(text);
    char* end = nullptr;
    std::strtod(copy.c_str(), &end);
    // strtod leaves `end` at the start when it converts nothing. Text after the number is
    // accepted, so "1.5x" passes.
    return end != copy.c_str();
}

// `value` within the key's kept range, a warning piece when it was not.
int32_t Kept(const SettingSpec& spec, int32_t value, const LineSink& warnings)
{
    // std::clamp requires `low` not to be above `high`, so a row's range must be given in that
    // order.
    const int32_t kept = std::clamp(value, spec.kept.low, spec.kept.high);
    const std::string key = spec.key;
    if (kept != value)
        warnings(LineKind::Warning, std::wstring(key.begin(), key.end()) + L" keeps " + std::to_wstring(spec.kept.low) + L" to " +
                                        std::to_wstring(spec.kept.high) + L": " + std::to_wstring(value) + L" is read as " +
                                        std::to_wstring(kept) + L"... ");
    return kept;
}

} // namespace

// Asks the platform on each call, so the answer follows a change of the desktop's size.
int32_t DesktopWidth()
{
    const Platform::Rect desktop = Platform::DesktopRect();
    return std::abs(desktop.right - desktop.left);
}

int32_t DesktopHeight()
{
    const Platform::Rect desktop = Platform::DesktopRect();
    return std::abs(desktop.bottom - desktop.top);
}

// The table lives as long as the program and never changes, so pointers to its rows stay valid and
// a row's place can serve as its index, as SettingChanges does.
std::span<const SettingSpec> SettingTable()
{
    return kSettings;
}

// Looks at the key name without its section and returns the first match, so key names must be
// unique across all sections, ignoring case. The pointer leads into the table itself, as
// SettingChanges::Mark needs; it is null for an unknown name.
const SettingSpec* FindSetting(std::string_view name)
{
    const auto found = std::ranges::find_if(kSettings, [&](const SettingSpec& s) { return SameIniName(s.key, name); });
    return found == std::end(kSettings) ? nullptr : &*found;
}

// `text` without a value means the key is missing and gives the default. That differs from an
// empty value, which for an Integer reads as 0. Other settings must already hold their values when
// a Size row is read, because its fallback looks at them.
void ReadSetting(Settings& settings, const SettingSpec& spec, std::optional<std::string_view> text,
                 const LineSink& warnings)
{
    // value_or builds the default's view even when `text` has a value, so a null `textDefault`
    // must not get here. Integer and Size rows have a null one, and their cases do not call this.
    const auto textOrDefault = [&] { return text.value_or(spec.textDefault).substr(0, kTextValueLimit); };
    switch (spec.reading) {
    case Integer:
        // An Integer default passes through Kept just like a written value.
        std::visit(StoreInteger{settings, Kept(spec, text ? ReadProfileInt(*text) : spec.integerDefault, warnings)},
                   spec.field);
        break;
    case Number:
        // std::get throws when the field has another type, so a Number row must point to a float
        // and a KeyCode or Size row to an int32_t.
        settings.*std::get<float Settings::*>(spec.field) = ReadFiniteNumber(spec, textOrDefault(), warnings);
        break;
    case KeyCode:
        // Text that is not a number leaves the binding at 0.
        settings.*std::get<int32_t Settings::*>(spec.field) = ReadKeyCode(textOrDefault()).value_or(0);
        break;
    case Size:
        settings.*std::get<int32_t Settings::*>(spec.field) = ReadSize(settings, spec, text, warnings);
        break;
    }
}

// An empty result means the value is accepted. This is stricter than ReadSetting, which takes any
// text and falls back: "abc" for an Integer is refused here but would be read there as 0.
std::string RefusalOfValue(const SettingSpec& spec, std::string_view text)
{
    const std::string key = spec.key;
    switch (spec.reading) {
    case Integer:
    case Size:
        return StartsWithInteger(text) ? "" : key + " takes a whole number";
    case Number:
        if (!StartsWithNumber(text))
            return key + " takes a number";
        // Checks the same cut text that ReadSetting would convert.
        return std::isfinite(ReadNumber(text.substr(0, kTextValueLimit))) ? "" : key + " must be a finite number";
    case KeyCode:
        return ReadKeyCode(text.substr(0, kTextValueLimit)) ? "" : key + " takes a key code (decimal or 0x..)";
    }
    return {};
}

std::string FormatSetting(const Settings& settings, const SettingSpec& spec)
{
    // Key codes are plain int32_t fields, so FormatField would write 87 where the table's own form
    // is 0x57.
    if (spec.reading == KeyCode)
        return FormatKeyCode(settings.*std::get<int32_t Settings::*>(spec.field));
    return std::visit(FormatField{settings}, spec.field);
}

bool SameSetting(const Settings& a, const Settings& b, const SettingSpec& spec)
{
    // Compares the value alone, floats exactly. Whether a size follows its fallback is not looked
    // at, so a followed 800 and a written 800 count as the same.
    return std::visit([&](auto field) { return a.*field == b.*field; }, spec.field);
}

// Starts from a full copy because a default can depend on other settings: with WindowWidth at
// 1280, the default of ResolutionX is 1280.
Settings WithDefault(const Settings& settings, const SettingSpec& spec)
{
    Settings result = settings;
    ReadSetting(result, spec, std::nullopt, {});
    return result;
}

void CopySetting(Settings& to, const Settings& from, const SettingSpec& spec)
{
    std::visit([&](auto field) { to.*field = from.*field; }, spec.field);
    // The flag has to travel with the value. Otherwise FollowFallbacks could overwrite a size that
    // was set, or leave one that should follow as it is. Rows that are not sizes have no flag,
    // hence the null check.
    if (spec.follows != nullptr)
        to.*spec.follows = from.*spec.follows;
}

// Gives upper-case hexadecimal of at least two digits, as in the table's defaults: 8 becomes
// "0x08", 87 "0x57" and 160 "0xA0".
std::string FormatKeyCode(int32_t code)
{
    // In base 16 a negative code would come out with its sign after the prefix, as "0x-1"; in
    // decimal, -1 stays "-1".
    if (code < 0)
        return std::to_string(code);
    char text[16];
    const auto result = std::to_chars(std::begin(text), std::end(text), code, 16);
    std::string digits(text, result.ptr);
    std::ranges::transform(digits, digits.begin(), [](char c) { return static_cast<char>(std::toupper(c)); });
    return "0x" + (digits.size() < 2 ? "0" + digits : digits);
}

// Copies only the settings that take effect in the way `takes` names; the rest of `to` keeps its
// values. Fields derived from them are not worked out again here.
void CopySettings(Settings& to, const Settings& from, Takes takes)
{
    for (const SettingSpec& spec : kSettings)
        if (spec.takes == takes)
            CopySetting(to, from, spec);
}

// Brings the sizes that were not set up to date after something they depend on has changed. Table
// order matters: if the desktop goes from 1920 to 2560 wide, WindowWidth becomes 2560 first, and a
// following ResolutionX then picks up 2560.
void FollowFallbacks(Settings& settings)
{
    for (const SettingSpec& spec : kSettings)
        if (spec.reading == Size && settings.*spec.follows)
            settings.*std::get<int32_t Settings::*>(spec.field) = spec.sizeFallback(settings);
}

// Has to run after the window and resolution are settled, as LoadConfig does, and again when they
// change, since the results are stored and not worked out on use.
void DeriveDisplayFields(Settings& s)
{
    // Wide arithmetic: huge or negative positions must not overflow.
    auto clampSum = [](int64_t a, int64_t b) {
        // With WindowX at 2147483647 and a width of 800, the right edge stays at 2147483647.
        return static_cast<int>(std::clamp<int64_t>(a + b, INT32_MIN, INT32_MAX));
    };
    s.clipRect = {s.WindowX, s.WindowY, clampSum(s.WindowX, s.WindowWidth), clampSum(s.WindowY, s.WindowHeight)};
    // Both sides are converted first, as whole-number division would turn 1920 / 1080 into 1. The
    // ratio comes from the window, while the screen edges below come from the resolution.
    s.aspectRatio = static_cast<float>(s.WindowWidth) / static_cast<float>(s.WindowHeight);
    // The edges lie evenly around zero: a ResolutionY of 1080 gives -540 and 540. Multiplying by
    // 0.5 keeps the half of an odd size, so 1081 gives 540.5.
    s.screenBottom = static_cast<float>(-(s.ResolutionY * 0.5));
    s.screenTop = static_cast<float>(s.ResolutionY * 0.5);
    s.screenRight = static_cast<float>(s.ResolutionX * 0.5);
    s.screenLeft = static_cast<float>(-(s.ResolutionX * 0.5));
}
