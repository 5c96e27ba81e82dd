// SettingCommands: the commands on config.ini's keys, as the command table
// runs them (Commands.h).
#pragma once

#include <string>
#include <vector>

struct ConsoleTargets;
struct DevConsole;

using CommandWords = std::vector<std::wstring>; // the line's words, the command first

bool SetCommand(DevConsole& console, ConsoleTargets& targets, const CommandWords& words);
bool ResetCommand(DevConsole& console, ConsoleTargets& targets, const CommandWords& words);
bool CvarListCommand(DevConsole& console, ConsoleTargets& targets, const CommandWords& words);
bool BindCommand(DevConsole& console, ConsoleTargets& targets, const CommandWords& words);
bool UnbindCommand(DevConsole& console, ConsoleTargets& targets, const CommandWords& words);
bool BindListCommand(DevConsole& console, ConsoleTargets& targets, const CommandWords& words);
bool WriteConfigCommand(DevConsole& console, ConsoleTargets& targets, const CommandWords& words);
bool VidRestartCommand(DevConsole& console, ConsoleTargets& targets, const CommandWords& words);
// A line starting with a key's name: "NAME" shows its value and default,
// "NAME VALUE" sets it. False when the first word names no key.
bool RunSettingName(DevConsole& console, ConsoleTargets& targets, const CommandWords& words);

