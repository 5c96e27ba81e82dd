// Settings as config.ini text gives them, read without a log.
#pragma once

#include "config/Settings.h"

#include <string>

Settings SettingsFrom(const std::string& configText);
