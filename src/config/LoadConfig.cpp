// LoadConfig: every key of the setting table in its reading order, the
// window keys replaced by the desktop's when Fullscreen is on.
#include "config/LoadConfig.h"

#include "config/SettingTable.h"
#include "config/Settings.h"
#include "diagnostics/Diagnostics.h"
#include "diagnostics/Log.h"

#include <string>

namespace {

// Warnings of a key go on the loading line, as pieces of it.
LineSink LoadingLine(Diagnostics& diagnostics)
{
    return {[](void* target, LineKind kind, std::wstring_view text) {
                Log(*static_cast<Diagnostics*>(target), kind, false, text);
            },
            &diagnostics};
}

// A fullscreen window covers the desktop from its corner: its size is the
// desktop's, its position and border keys are not read.
std::optional<std::string> FullscreenValue(const SettingSpec& spec)
{
    if (spec.field == SettingField{&Settings::WindowWidth})
        return std::to_string(DesktopWidth());
    if (spec.field == SettingField{&Settings::WindowHeight})
        return std::to_string(DesktopHeight());
    return std::nullopt;
}

} // namespace

bool ReadDebugSetting(const IniFile& ini)
{
    const auto value = ini.Find("game", "Debug");
    return value && ReadProfileInt(*value) != 0;
}

void LoadConfig(Settings& settings, Diagnostics& diagnostics)
{
    LoadConfig(settings, diagnostics, IniFile::Load(kConfigPath));
}

void LoadConfig(Settings& settings, Diagnostics& diagnostics, const IniFile& ini)
{
    Log(diagnostics, LineKind::Progress, true, L"Loading config files...");
    const LineSink warnings = LoadingLine(diagnostics);
    for (const SettingSpec& spec : SettingTable()) {
        if (spec.placement && settings.Fullscreen) {
            const std::optional<std::string> value = FullscreenValue(spec);
            ReadSetting(settings, spec, value ? std::optional<std::string_view>(*value) : std::nullopt, warnings);
        } else {
            ReadSetting(settings, spec, ini.Find(spec.section, spec.key), warnings);
        }
    }
    DeriveDisplayFields(settings);
    Log(diagnostics, LineKind::Completion, false, L" done!\n");
}
