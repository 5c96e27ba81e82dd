// ConsoleCommands: the console's own commands: help, echo, exec, cls /
// clearconsole, condump, quit / exit, and give, remove and connect, which
// only answer.
#pragma once

class CommandRegistry;
class MessageQueue;
struct DevConsole;

// Adds them to `registry`; quit posts its message to `messages`.
void RegisterConsoleCommands(CommandRegistry& registry, DevConsole& console, MessageQueue& messages);
