/*
 * Parses the text as ini content and loads it into fresh Settings with a throwaway Diagnostics.
 */
#include "support/SettingsFixture.h"

#include "config/IniFile.h"
#include "config/LoadConfig.h"
#include "diagnostics/Diagnostics.h"

Settings SettingsFrom(const std::string& configText)
{
    Settings settings;
    Diagnostics quiet;
    LoadConfig(settings, quiet, IniFile::Parse(configText));
    return settings;
}
