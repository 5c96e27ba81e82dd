// LoadConfig: reads config.ini from the working directory into the settings.
#pragma once

#include "config/IniFile.h"

struct Diagnostics;
struct Settings;

inline constexpr const char* kConfigPath = "config.ini";

// Never fails: missing files, sections and keys give the defaults.
void LoadConfig(Settings& settings, Diagnostics& diagnostics);
// The same from a file already read, so that start-up parses it once.
void LoadConfig(Settings& settings, Diagnostics& diagnostics, const IniFile& ini);
// The Debug setting alone, as start-up needs it before the settings are read.
bool ReadDebugSetting(const IniFile& ini);
