// DevConsole: the in-game developer console: its record, the line editor,
// the command interpreter and the display.
//
// `enabled` is set at start-up when Debug is on; `open` is toggled by the
// kDevConsole binding in any game state. While open, every key-down reaches
// OnKeyDown. Every logged piece reaches the console through AddLine, open or
// not; each piece keeps its line kind as a "&#0k" prefix in the stored text.
#pragma once

#include "core/LineKind.h"
#include "core/LineSink.h"
#include "platform/Messages.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class CommandRegistry;
struct RenderContext;

// The most characters the output's lines and the history hold; past it the
// oldest go (the log file keeps every line). A command repeated from the
// history as fast as keys arrive adds its echo and reply each time, so
// without a bound a long line could take gigabytes in seconds.
inline constexpr size_t kOutputCharacterLimit = size_t{1} << 21;
inline constexpr size_t kHistoryCharacterLimit = size_t{1} << 20;
// What a script run by `exec` may hold, checked before any of its lines
// runs: its size, its lines (comments too) and one line's characters; how
// deep scripts may exec each other; and how many lines scripts may queue
// for one typed line, so that scripts that exec each other end.
inline constexpr uintmax_t kMaxScriptBytes = uintmax_t{1} << 20;
inline constexpr size_t kMaxScriptLines = 65536;
inline constexpr size_t kMaxScriptLineLength = 4096;
inline constexpr int kMaxScriptDepth = 16;
inline constexpr size_t kMaxScriptLinesPerTypedLine = 100000;
inline constexpr const char* kScriptFolder = "Scripts";
// The most queued lines one frame's command phase runs; the rest wait for
// the next frames, so a long script spreads over them and no frame stalls.
inline constexpr int kMaxConsoleLinesPerFrame = 256;
inline constexpr const char* kAutoexecPath = "autoexec.cfg";

// A line waiting for the command phase: typed (depth 0, echoed when it
// runs) or read from a script run by `exec` (its nesting depth).
struct SubmittedLine {
    std::wstring text;
    int scriptDepth = 0;
};

struct DevConsole {
    bool enabled = false;
    bool open = false;
    uint8_t visibleLines = 20;
    std::vector<std::wstring> lines; // finished lines, oldest first, no line breaks
    std::wstring pending;            // text since the last line break
    std::vector<std::wstring> history;
    std::vector<SubmittedLine> submitted; // entered, waiting for the command phase
    size_t nextSubmitted = 0;             // the first of them not run yet
    int runningScriptDepth = 0;           // of the line being run
    size_t scriptLinesQueued = 0;         // by scripts since the last typed line ran
    size_t outputCharacters = 0;  // held in `lines`
    size_t historyCharacters = 0; // held in `history`
    std::wstring input;
    float openness = 0.0f; // 0 closed to 1 fully open
    float scroll = 0.0f;   // whole part: index of the first line drawn
    double caretTimer = 0.0;
    int32_t cursor = 0;
    int32_t inputScroll = 0; // the first input character shown; keeps the caret in the box
    int32_t historyIndex = 0;
    bool caretVisible = false;

    // ---- output and display ----
    // Takes one piece of text with its line kind; the view follows the
    // newest line.
    void AddLine(LineKind kind, std::wstring_view text);
    // A sink that hands every piece to AddLine: how the log and the world's
    // replies reach the console.
    LineSink Sink();
    // Empties the finished lines (clearconsole, cls).
    void ClearOutput();
    // Writes the output, a line per line without colour codes, as UTF-8 text
    // (condump), whole or not at all (FileWrite.h); false with the reason
    // when the file cannot be written.
    bool DumpOutput(const std::filesystem::path& path, std::string& reason) const;
    // Moves the view by whole lines, back (negative) or forward, within the output.
    void ScrollBy(int lineCount);
    // The view on the newest lines.
    void ScrollToNewest();
    float NewestScroll() const;
    // Slides the console by the frame's time, blinks the caret and scrolls by
    // the wheel's turn; once per frame, in the update.
    void Advance(double frameTime, float wheelDelta);
    // Queues the box, the output and the input row as they stand; once per
    // frame, in the draw.
    void Draw(RenderContext& ctx);

    // ---- line editor ----
    // A key-down while the console is open: editing, history, submission
    // (Enter files the line in `submitted`; it runs in the command phase),
    // Tab completion from `commands`. The characters queued right behind it
    // in `messages` are its own; `consoleKey` types nothing.
    void OnKeyDown(const Message& message, MessageQueue& messages, int consoleKey, const CommandRegistry& commands);
    // A typed character that came without a key-down of its own (an input
    // method, a compose sequence, a character not on the layout): inserted
    // at the caret under the same rule as typed keys.
    void OnCharacter(const Message& message);
    void ResetInput();

    // ---- interpreter ----
    // Runs the lines entered since the last run in order, each typed one
    // echoed first: at most `maxLines`, and none after a command that ends
    // its frame's lines (the rest wait for the next call). The shell calls
    // it in the frame's command phase.
    void RunSubmitted(const CommandRegistry& commands, int maxLines);
    // Queues the lines of the script at `path` to run next, in order, one
    // deeper than the line running; false with the reason (a missing or
    // unreadable file, one past the limits above, scripts nested too deep)
    // and nothing queued.
    bool QueueScript(const std::filesystem::path& path, std::wstring& reason);
    // Runs one line: the command its first word names, else a setting's
    // name (the registry's fallback), else a warning. True when the command
    // ends its frame's lines.
    bool Execute(const CommandRegistry& commands, const std::wstring& line);
};

// Drops the oldest entries of `list` once `characters` (what it holds) passes
// `limit`, down to three quarters of it, so the list is shifted only now and
// then; the newest entry always stays.
void KeepNewest(std::vector<std::wstring>& list, size_t& characters, size_t limit);

// The next colour code ("&#0" and a digit 0 to 5) at or after `from`; any
// other "&#" is text like the rest.
size_t FindColourCode(std::wstring_view line, size_t from);
// A stored line as plain text: its colour codes left out.
std::wstring WithoutColourCodes(std::wstring_view line);
