// LoadConfig: every key of config.ini in its reading order, with its default
// and width, the zero-size and non-finite fallbacks and the derived fields.
#include "config/LoadConfig.h"

#include "config/Settings.h"
#include "diagnostics/Diagnostics.h"
#include "diagnostics/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <variant>

namespace {

constexpr size_t kTextValueLimit = 31; // characters read of a number or key code

using FieldPointer = std::variant<bool Settings::*, uint8_t Settings::*, int32_t Settings::*, float Settings::*>;

// How a value is read: as an integer with an integer default, or as text
// (number or key code) with a default text.
enum class Reading { Integer, Number, KeyCode };

struct KeySpec {
    const char* section;
    const char* key;
    Reading reading;
    int32_t integerDefault;
    const char* textDefault;
    FieldPointer field;
};

// The keys read after the window and resolution keys, in reading order.
const KeySpec kRemainingKeys[] = {
    {"display", "TexFiltering", Reading::Integer, 0, nullptr, &Settings::TexFiltering},
    {"display", "TexMipMap", Reading::Integer, 1, nullptr, &Settings::TexMipMap},
    {"display", "TexQuality", Reading::Integer, 1, nullptr, &Settings::TexQuality},
    {"display", "AAKind", Reading::Integer, 0, nullptr, &Settings::AAKind},
    {"display", "AAMult", Reading::Integer, 2, nullptr, &Settings::AAMult},
    {"display", "AOKind", Reading::Integer, 0, nullptr, &Settings::AOKind},
    {"display", "AOResolution", Reading::Integer, 1024, nullptr, &Settings::AOResolution},
    {"display", "ShadKind", Reading::Integer, 0, nullptr, &Settings::ShadKind},
    {"display", "ShadResolution", Reading::Integer, 1024, nullptr, &Settings::ShadResolution},
    {"display", "Reflections", Reading::Integer, 1, nullptr, &Settings::Reflections},
    {"display", "PostProcessing", Reading::Integer, 1, nullptr, &Settings::PostProcessing},
    {"display", "Particles", Reading::Integer, 1, nullptr, &Settings::Particles},
    {"display", "MiscFX", Reading::Integer, 1, nullptr, &Settings::MiscFX},
    {"display", "RenderDistance1", Reading::Number, 0, "1024.0", &Settings::RenderDistance1},
    {"display", "RenderDistance2", Reading::Number, 0, "1024.0", &Settings::RenderDistance2},
    {"display", "Subtitles", Reading::Integer, 1, nullptr, &Settings::Subtitles},
    {"display", "SubtitlesSettings", Reading::Integer, 1, nullptr, &Settings::SubtitlesSettings},
    {"audio", "MasterVolume", Reading::Integer, 50, nullptr, &Settings::MasterVolume},
    {"audio", "DialogueVolume", Reading::Integer, 50, nullptr, &Settings::DialogueVolume},
    {"audio", "FXVolume", Reading::Integer, 50, nullptr, &Settings::FXVolume},
    {"audio", "MusicVolume", Reading::Integer, 50, nullptr, &Settings::MusicVolume},
    {"game", "Debug", Reading::Integer, 0, nullptr, &Settings::Debug},
    {"game", "Cheats", Reading::Integer, 1, nullptr, &Settings::Cheats},
    {"game", "Difficulty", Reading::Integer, 1, nullptr, &Settings::Difficulty},
    {"game", "CameraWobble", Reading::Integer, 1, nullptr, &Settings::CameraWobble},
    {"game", "LanguageMain", Reading::Integer, 1, nullptr, &Settings::LanguageMain},
    {"game", "LanguageAudio", Reading::Integer, 1, nullptr, &Settings::LanguageAudio},
    {"game", "LanguageSub", Reading::Integer, 1, nullptr, &Settings::LanguageSub},
    {"controls", "mSensibility", Reading::Number, 0, ".5", &Settings::mSensibility},
    {"controls", "xSensibility", Reading::Number, 0, ".5", &Settings::xSensibility},
    {"controls", "InvertMouseXAxis", Reading::Integer, 0, nullptr, &Settings::InvertMouseXAxis},
    {"controls", "InvertMouseYAxis", Reading::Integer, 0, nullptr, &Settings::InvertMouseYAxis},
    {"controls", "InvertControllerXAxis", Reading::Integer, 0, nullptr, &Settings::InvertControllerXAxis},
    {"controls", "InvertControllerYAxis", Reading::Integer, 0, nullptr, &Settings::InvertControllerYAxis},
    {"controls", "kForward", Reading::KeyCode, 0, "0x57", &Settings::kForward},
    {"controls", "kBackward", Reading::KeyCode, 0, "0x53", &Settings::kBackward},
    {"controls", "kLeft", Reading::KeyCode, 0, "0x41", &Settings::kLeft},
    {"controls", "kRight", Reading::KeyCode, 0, "0x44", &Settings::kRight},
    {"controls", "kSprint", Reading::KeyCode, 0, "0xA0", &Settings::kSprint},
    {"controls", "kJump", Reading::KeyCode, 0, "0x20", &Settings::kJump},
    {"controls", "kAction", Reading::KeyCode, 0, "0x45", &Settings::kAction},
    {"controls", "kDevConsole", Reading::KeyCode, 0, "0xC0", &Settings::kDevConsole},
    {"controls", "kSnapshot", Reading::KeyCode, 0, "0x7B", &Settings::kSnapshot},
    {"controls", "kPause", Reading::KeyCode, 0, "0x50", &Settings::kPause},
};

int32_t ReadInt(const IniFile& ini, const char* section, const char* key, int32_t fallback)
{
    const auto value = ini.Find(section, key);
    return value ? ReadProfileInt(*value) : fallback;
}

std::string_view ReadText(const IniFile& ini, const char* section, const char* key, const char* fallback)
{
    return ini.Find(section, key).value_or(fallback).substr(0, kTextValueLimit);
}

// Stores an integer in a field of any width: bool is "not 0", byte keeps the
// low 8 bits.
struct StoreInteger {
    Settings& settings;
    int32_t value;
    void operator()(bool Settings::*field) const { settings.*field = value != 0; }
    void operator()(uint8_t Settings::*field) const { settings.*field = static_cast<uint8_t>(value); }
    void operator()(int32_t Settings::*field) const { settings.*field = value; }
    void operator()(float Settings::*field) const { settings.*field = static_cast<float>(value); }
};

// A number that is not finite (nan, inf) would poison whatever it scales:
// the key's default stands instead, with a warning on the loading line.
float ReadFiniteNumber(const IniFile& ini, const KeySpec& spec, Diagnostics& diagnostics)
{
    const float value = ReadNumber(ReadText(ini, spec.section, spec.key, spec.textDefault));
    if (std::isfinite(value))
        return value;
    const std::string_view key = spec.key, fallback = spec.textDefault;
    Log(diagnostics, LineKind::Warning, false,
        std::wstring(key.begin(), key.end()) + L" must be a finite number! defaulting to " +
            std::wstring(fallback.begin(), fallback.end()) + L"... ");
    return ReadNumber(fallback);
}

void ReadKey(const IniFile& ini, const KeySpec& spec, Settings& settings, Diagnostics& diagnostics)
{
    switch (spec.reading) {
    case Reading::Integer:
        std::visit(StoreInteger{settings, ReadInt(ini, spec.section, spec.key, spec.integerDefault)}, spec.field);
        break;
    case Reading::Number:
        settings.*std::get<float Settings::*>(spec.field) = ReadFiniteNumber(ini, spec, diagnostics);
        break;
    case Reading::KeyCode:
        // Text that is not a number leaves the binding at 0.
        settings.*std::get<int32_t Settings::*>(spec.field) =
            ReadKeyCode(ReadText(ini, spec.section, spec.key, spec.textDefault)).value_or(0);
        break;
    }
}

void ReadWindowKeys(Settings& settings, Diagnostics& diagnostics, const IniFile& ini, const Platform::Rect& desktop)
{
    Settings& s = settings;
    const int32_t desktopWidth = std::abs(desktop.right - desktop.left);
    const int32_t desktopHeight = std::abs(desktop.bottom - desktop.top);
    if (s.Fullscreen) {
        s.WindowWidth = desktop.right;
        s.WindowHeight = desktop.bottom;
        s.WindowX = 0;
        s.WindowY = 0;
    } else {
        s.WindowWidth = ReadInt(ini, "display", "WindowWidth", desktopWidth);
        s.WindowHeight = ReadInt(ini, "display", "WindowHeight", desktopHeight);
        s.WindowX = ReadInt(ini, "display", "WindowX", 0);
        s.WindowY = ReadInt(ini, "display", "WindowY", 0);
        s.Borderless = ReadInt(ini, "display", "Borderless", 0) != 0;
    }
    if (s.WindowWidth == 0) {
        s.WindowWidth = desktopWidth;
        Log(diagnostics, LineKind::Warning, false, L"window width cannot be 0! defaulting to desktop resolution... ");
    }
    if (s.WindowHeight == 0) {
        s.WindowHeight = desktopHeight;
        Log(diagnostics, LineKind::Warning, false, L"window height cannot be 0! defaulting to desktop resolution... ");
    }
}

void DeriveWindowFields(Settings& s)
{
    // Wide arithmetic: huge or negative positions must not overflow.
    auto clampSum = [](int64_t a, int64_t b) {
        return static_cast<int>(std::clamp<int64_t>(a + b, INT32_MIN, INT32_MAX));
    };
    s.clipRect = {s.WindowX, s.WindowY, clampSum(s.WindowX, s.WindowWidth), clampSum(s.WindowY, s.WindowHeight)};
    s.aspectRatio = static_cast<float>(s.WindowWidth) / static_cast<float>(s.WindowHeight);
}

void ReadResolutionKeys(Settings& settings, Diagnostics& diagnostics, const IniFile& ini)
{
    Settings& s = settings;
    s.VSync = ReadInt(ini, "display", "VSync", 0) != 0;
    s.TripleBuffering = ReadInt(ini, "display", "TripleBuffering", 0) != 0;
    s.ResolutionX = ReadInt(ini, "display", "ResolutionX", s.WindowWidth);
    s.ResolutionY = ReadInt(ini, "display", "ResolutionY", s.WindowHeight);
    if (s.ResolutionX == 0) {
        s.ResolutionX = s.WindowWidth;
        Log(diagnostics, LineKind::Warning, false, L"device width cannot be 0! defaulting to window size... ");
    }
    if (s.ResolutionY == 0) {
        s.ResolutionY = s.WindowHeight;
        Log(diagnostics, LineKind::Warning, false, L"device height cannot be 0! defaulting to window size... ");
    }
    s.screenBottom = static_cast<float>(-(s.ResolutionY * 0.5));
    s.screenTop = static_cast<float>(s.ResolutionY * 0.5);
    s.screenRight = static_cast<float>(s.ResolutionX * 0.5);
    s.screenLeft = static_cast<float>(-(s.ResolutionX * 0.5));
}

} // namespace

bool ReadDebugSetting(const IniFile& ini)
{
    return ReadInt(ini, "game", "Debug", 0) != 0;
}

void LoadConfig(Settings& settings, Diagnostics& diagnostics)
{
    LoadConfig(settings, diagnostics, IniFile::Load(kConfigPath));
}

void LoadConfig(Settings& settings, Diagnostics& diagnostics, const IniFile& ini)
{
    Log(diagnostics, LineKind::Progress, true, L"Loading config files...");
    settings.Fullscreen = ReadInt(ini, "display", "Fullscreen", 0) != 0;
    ReadWindowKeys(settings, diagnostics, ini, Platform::DesktopRect());
    DeriveWindowFields(settings);
    ReadResolutionKeys(settings, diagnostics, ini);
    for (const KeySpec& spec : kRemainingKeys)
        ReadKey(ini, spec, settings, diagnostics);
    Log(diagnostics, LineKind::Completion, false, L" done!\n");
}
