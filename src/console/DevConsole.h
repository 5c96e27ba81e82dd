// DevConsole: the in-game developer console's record: its output, its input
// line and the lines waiting to run, each a component of its own
// (ConsoleOutput.h, LineEditor.h, LineQueue.h), and whether it is shown.
//
// `enabled` is set at start-up when Debug is on; `open` is toggled by the
// kDevConsole binding in any game state. While open, every key-down reaches
// OnKeyDown. Every logged piece reaches the console through AddLine, open or
// not; each piece keeps its line kind as a "&#0k" prefix in the stored text.
// ConsoleDisplay.h slides and draws it; CommandInterpreter.h runs its lines.
#pragma once

#include "console/ConsoleOutput.h"
#include "console/LineEditor.h"
#include "console/LineQueue.h"

class CommandRegistry;

struct DevConsole : ConsoleOutput, LineEditor, LineQueue {
    bool enabled = false;
    bool open = false;
    float openness = 0.0f; // 0 closed to 1 fully open

    // A key-down while the console is open (LineEditor::OnKeyDown, with this
    // console's output and queue).
    void OnKeyDown(const Message& message, MessageQueue& messages, int consoleKey, const CommandRegistry& commands);
    // The lines queued since the last run, at most `maxLines`
    // (RunQueuedLines); the shell calls it in the frame's command phase.
    void RunSubmitted(const CommandRegistry& commands, int maxLines);
    // One line run at once (ExecuteLine); true when its command ends its
    // frame's lines.
    bool Execute(const CommandRegistry& commands, const std::wstring& line);
};
