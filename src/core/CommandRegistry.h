// CommandRegistry: the console's commands by name. Each subsystem adds its
// own (its names, what it runs, its help, and what Tab completes after it);
// the console only splits a line into words and runs the command the first
// word names. Help and completion read the same entries, so a new command
// is one Add.
#pragma once

#include "core/LineSink.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

using CommandWords = std::vector<std::wstring>; // a line's words, the command first

struct ConsoleCommand {
    std::vector<std::wstring> names; // the first, then its aliases; matched with case
    // Runs the line's words, replying through `reply` (the console's output).
    std::function<void(const CommandWords& words, const LineSink& reply)> run;
    // The names Tab offers for the word after the command; none when unset.
    std::function<std::vector<std::wstring>()> completions;
    std::wstring summary; // one line for `help`
    std::wstring details; // more for `help NAME`: the syntax and what to expect
    // A command that reads or writes a world or a model ends its frame's
    // lines: a script of a thousand loads costs a load a frame, not a stall.
    bool endsFrameLines = false;
};

// What answers to names that are not commands (the settings' names): a line
// starting with one runs here, `help NAME` describes it, and Tab offers the
// names beside the commands'.
struct CommandFallback {
    std::function<bool(const CommandWords& words, const LineSink& reply)> run; // false: not one of its names
    std::function<std::wstring(std::wstring_view name)> describe;              // empty: not one of its names
    std::function<std::vector<std::wstring>()> names;
};

class CommandRegistry {
public:
    // Adds `command` after those added before (help lists them in that
    // order); false, and nothing added, when one of its names is taken.
    bool Add(ConsoleCommand command);
    // The command with `name` among its names; null for none.
    const ConsoleCommand* Find(std::wstring_view name) const;
    std::span<const ConsoleCommand> All() const { return commands; }

    void SetFallback(CommandFallback answering) { fallback = std::move(answering); }
    const CommandFallback& Fallback() const { return fallback; }

private:
    std::vector<ConsoleCommand> commands;
    CommandFallback fallback;
};
