// CommandRegistry: commands added and found by name.
#include "core/CommandRegistry.h"

#include <algorithm>

bool CommandRegistry::Add(ConsoleCommand command)
{
    // An empty name is refused like a taken one.
    for (const std::wstring& name : command.names) {
        if (name.empty() || Find(name) != nullptr)
            return false;
    }
    // Growth may move the entries, so pointers from Find and spans from All must not be kept
    // across an Add.
    commands.push_back(std::move(command));
    return true;
}

const ConsoleCommand* CommandRegistry::Find(std::wstring_view name) const
{
    for (const ConsoleCommand& command : commands) {
        if (std::find(command.names.begin(), command.names.end(), name) != command.names.end())
            return &command;
    }
    return nullptr;
}
