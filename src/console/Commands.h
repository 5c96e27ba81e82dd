// Commands: the console's one table of commands. Each entry has its names
// (the first, then its aliases), what it runs, and what Tab completion offers
// for the word after it; the interpreter and the line editor both read it, so
// a new command is one entry.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

struct ConsoleTargets;
struct DevConsole;

// What completion offers for the word after a command.
// Map, save and demo names are the file stems found in their folders.
enum class CompletesWith { Nothing, SpawnIds, SettingNames, MapNames, SaveNames, DemoNames, ModelNames };

struct ConsoleCommand {
    std::vector<std::wstring_view> names;
    // Runs the command's words (the first is its name); true only after a
    // spawn that confirmed.
    bool (*run)(DevConsole& console, ConsoleTargets& targets, const std::vector<std::wstring>& words);
    CompletesWith completesWith = CompletesWith::Nothing;
    std::wstring_view summary; // one line for `help`
    std::wstring_view details; // more for `help NAME`: the syntax and what to expect
};

std::span<const ConsoleCommand> CommandTable();
// The entry with `name` among its names; null for an unknown command.
const ConsoleCommand* FindCommand(std::wstring_view name);
