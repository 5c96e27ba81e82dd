// DevConsole: the record's parts put to work together.
#include "console/DevConsole.h"

#include "console/CommandInterpreter.h"

// Hands each call to the base or interpreter function that does the work, passing the console
// itself wherever an output or a queue is wanted, since it derives from ConsoleOutput, LineEditor
// and LineQueue.
void DevConsole::OnKeyDown(const Message& message, MessageQueue& messages, int consoleKey,
                           const CommandRegistry& commands)
{
    LineEditor::OnKeyDown(message, {*this, *this, commands, messages, consoleKey});
}

void DevConsole::RunSubmitted(const CommandRegistry& commands, int maxLines)
{
    RunQueuedLines(commands, *this, *this, maxLines);
}

bool DevConsole::Execute(const CommandRegistry& commands, const std::wstring& line)
{
    return ExecuteLine(commands, *this, line);
}
