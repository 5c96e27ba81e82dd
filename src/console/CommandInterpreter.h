// CommandInterpreter: console lines split into words and dispatched to the
// command the first word names (CommandRegistry.h), in the frame's command
// phase.
#pragma once

#include "console/ConsoleOutput.h"
#include "console/LineQueue.h"

#include <string>

class CommandRegistry;

// The most queued lines one frame's command phase runs; the rest wait for
// the next frames, so a long script spreads over them and no frame stalls.
inline constexpr int kMaxConsoleLinesPerFrame = 256;

// Runs one line: the command its first word names, else a setting's name
// (the registry's fallback), else a warning; replies go to `output`. True
// when the command ends its frame's lines.
bool ExecuteLine(const CommandRegistry& commands, ConsoleOutput& output, const std::wstring& line);
// Runs the queued lines in order, each typed one echoed first: at most
// `maxLines`, and none after a command that ends its frame's lines (the
// rest wait for the next call).
void RunQueuedLines(const CommandRegistry& commands, LineQueue& queue, ConsoleOutput& output, int maxLines);
