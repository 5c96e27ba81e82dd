// ConsoleOutput: the console's output: finished lines with their kind
// prefixes ("&#0k"), the unfinished one, and the view over them.
#pragma once

#include "core/LineKind.h"
#include "core/LineSink.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The most characters the output's lines hold; past it the oldest go (the
// log file keeps every line). A command repeated from the history as fast
// as keys arrive adds its echo and reply each time, so without a bound a
// long line could take gigabytes in seconds.
inline constexpr size_t kOutputCharacterLimit = size_t{1} << 21;

struct ConsoleOutput {
    uint8_t visibleLines = 20;
    std::vector<std::wstring> lines; // finished lines, oldest first, no line breaks
    std::wstring pending;            // text since the last line break
    size_t outputCharacters = 0;     // held in `lines`
    float scroll = 0.0f;             // whole part: index of the first line drawn

    // Takes one piece of text with its line kind; the view follows the
    // newest line.
    void AddLine(LineKind kind, std::wstring_view text);
    // A sink that hands every piece to AddLine: how the log and the
    // commands' replies reach the console.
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
