// CommandInterpreter: a submitted line split into words and dispatched to
// the command the first word names.
#include "console/CommandInterpreter.h"

#include "core/CommandRegistry.h"

namespace {

// The non-empty pieces between blanks (U+0020 only).
CommandWords SplitWords(std::wstring_view line)
{
    CommandWords words;
    size_t start = 0;
    while (start < line.size()) {
        const size_t blank = line.find(L' ', start);
        const size_t end = blank == std::wstring_view::npos ? line.size() : blank;
        // Two blanks in a row, or one at the start, give an empty piece that is skipped: in "give
        // 7" the pieces are "give", nothing, then "7", so two words come out.
        if (end > start)
            words.emplace_back(line.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

} // namespace

bool ExecuteLine(const CommandRegistry& commands, ConsoleOutput& output, const std::wstring& line)
{
    const CommandWords words = SplitWords(line);
    if (words.empty())
        return false;
    const LineSink reply = output.Sink();
    if (const ConsoleCommand* command = commands.Find(words[0])) {
        command->run(words, reply);
        // Taken from the command's entry, not from how the run went, so a command that only
        // answered with a warning still ends the frame's lines if its entry says so.
        return command->endsFrameLines;
    }
    const CommandFallback& fallback = commands.Fallback();
    // A false return means the first word was not the fallback's either, and the line goes on to
    // the warning.
    if (fallback.run && fallback.run(words, reply))
        return false;
    output.AddLine(LineKind::Warning, L"Unrecognized command: '" + words[0] + L"'\n");
    return false;
}

void RunQueuedLines(const CommandRegistry& commands, LineQueue& queue, ConsoleOutput& output, int maxLines)
{
    for (int run = 0; run < maxLines && queue.nextSubmitted < queue.submitted.size(); ++run) {
        // Moved out and counted before it runs, so the line stays valid and is not run twice if
        // its command adds to `submitted`.
        SubmittedLine line = std::move(queue.submitted[queue.nextSubmitted++]);
        queue.runningScriptDepth = line.scriptDepth;
        if (line.scriptDepth == 0) { // typed: echoed, and scripts may queue anew
            output.AddLine(LineKind::Notable, L">> " + line.text + L"\n");
            queue.scriptLinesQueued = 0;
        }
        const bool endsFrameLines = ExecuteLine(commands, output, line.text);
        queue.runningScriptDepth = 0;
        if (endsFrameLines)
            break;
    }
    // With 300 lines and a limit of 256, the first call leaves `nextSubmitted` at 256 and the list
    // whole; the second runs the other 44 and empties it.
    if (queue.nextSubmitted == queue.submitted.size()) {
        queue.submitted.clear(); // keeps its storage for the next lines
        queue.nextSubmitted = 0;
    }
}
