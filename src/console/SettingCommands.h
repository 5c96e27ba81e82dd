// SettingCommands: the commands on config.ini's keys: set, reset, cvarlist,
// bind, unbind, bindlist, writeconfig, and a key's name alone (shows it) or
// with a value (sets it).
#pragma once

#include <functional>

class CommandRegistry;
class SettingChanges;
struct SettingSpec;
struct Settings;

// What the setting commands change: the settings in use and as set (the
// display keys wait there for vid_restart), the keys the user changed, and
// who hears of a key now in use (bindings reach the keyboard, a recording
// files it).
struct SettingTargets {
    Settings& settings;
    Settings& latchedSettings;
    SettingChanges& changes; // what writeconfig writes
    std::function<void(const SettingSpec&)> changed;
};

// Adds the commands and the keys' names to `registry`; `targets` must live
// as long as it.
void RegisterSettingCommands(CommandRegistry& registry, const SettingTargets& targets);
