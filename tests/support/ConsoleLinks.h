// ConsoleLinks: a registry holding the console's own commands, the world's
// spawn and the setting commands, as start-up links them, for tests of the
// console without the rest of the engine. Every key a setting command puts
// in use is filed in `changed`.
#pragma once

#include "config/ConfigWriter.h"
#include "config/SettingTable.h"
#include "console/CommandInterpreter.h"
#include "console/ConsoleCommands.h"
#include "console/DevConsole.h"
#include "console/SettingCommands.h"
#include "core/CommandRegistry.h"
#include "platform/Messages.h"
#include "world/SpawnCommand.h"

#include <vector>

struct ConsoleLinks {
    ConsoleLinks(DevConsole& console, WorldState& world, MessageQueue& messages, Settings& settings,
                 Settings& latchedSettings)
        : settingTargets{settings, latchedSettings, settingChanges, [this](const SettingSpec& spec) { changed.push_back(&spec); }}
    {
        RegisterSpawnCommand(commands, world, [this](const SpawnOrder& order) { spawned.push_back(order); });
        RegisterSettingCommands(commands, settingTargets);
        RegisterConsoleCommands(commands, console, messages);
    }
    ConsoleLinks(const ConsoleLinks&) = delete;
    ConsoleLinks& operator=(const ConsoleLinks&) = delete;

    SettingChanges settingChanges;
    SettingTargets settingTargets;
    CommandRegistry commands;
    std::vector<const SettingSpec*> changed;
    std::vector<SpawnOrder> spawned;
};
