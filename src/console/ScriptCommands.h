// ScriptCommands: exec, echo and help, as the command table runs them
// (Commands.h).
#pragma once

#include <string>
#include <vector>

struct ConsoleTargets;
struct DevConsole;

bool ExecCommand(DevConsole& console, ConsoleTargets& targets, const std::vector<std::wstring>& words);
bool EchoCommand(DevConsole& console, ConsoleTargets& targets, const std::vector<std::wstring>& words);
bool HelpCommand(DevConsole& console, ConsoleTargets& targets, const std::vector<std::wstring>& words);
