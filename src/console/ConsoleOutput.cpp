// ConsoleOutput: pieces of text into lines with their kind prefixes, and the
// view over them.
#include "console/ConsoleOutput.h"

#include "core/FileWrite.h"
#include "core/TextEncoding.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace {

// Turns pieces of text into stored lines and keeps the scroll position over them. Text arrives
// through AddLine, called directly or through the sink, and gathers in `pending` until a line
// break moves it to `lines`. After a finished line KeepNewest trims the oldest and the view jumps
// to the end, so `outputCharacters` must match what `lines` holds, colour codes included.
constexpr uint8_t kLastPrefixedKind = 5;

void WriteToConsole(void* console, LineKind kind, std::wstring_view text)
{
    static_cast<ConsoleOutput*>(console)->AddLine(kind, text);
}

} // namespace

size_t FindColourCode(std::wstring_view line, size_t from)
{
    for (size_t at = line.find(L"&#0", from); at != std::wstring_view::npos; at = line.find(L"&#0", at + 1)) {
        if (at + 3 < line.size() && line[at + 3] >= L'0' && line[at + 3] <= L'5')
            return at;
    }
    return std::wstring_view::npos;
}

std::wstring WithoutColourCodes(std::wstring_view line)
{
    std::wstring text;
    size_t from = 0;
    for (size_t code = FindColourCode(line, 0); code != std::wstring_view::npos; code = FindColourCode(line, from)) {
        // For "&#01ab&#02c" the codes are found at 0 and 6, so "ab" and "c" are kept; a code is
        // four characters long.
        text.append(line.substr(from, code - from));
        from = code + 4;
    }
    return text.append(line.substr(from));
}

bool ConsoleOutput::DumpOutput(const std::filesystem::path& path, std::string& reason) const
{
    PendingFile file;
    if (!file.Open(path, reason))
        return false;
    const auto put = [&file](std::wstring_view line) { file.Write(ToUtf8(WithoutColourCodes(line)) + '\n'); };
    for (const std::wstring& line : lines)
        put(line);
    if (!pending.empty())
        put(pending);
    return file.Commit(reason);
}

LineSink ConsoleOutput::Sink()
{
    // The sink carries a bare pointer to this console, which must stay in place while the sink is
    // in use.
    return {&WriteToConsole, this};
}

void ConsoleOutput::AddLine(LineKind kind, std::wstring_view text)
{
    const auto code = static_cast<uint8_t>(kind);
    wchar_t prefixText[] = L"&#00";
    prefixText[3] = static_cast<wchar_t>(L'0' + code);
    const std::wstring_view prefix = code <= kLastPrefixedKind ? std::wstring_view(prefixText) : std::wstring_view();

    bool finished = false;
    for (size_t end = text.find(L'\n'); end != std::wstring_view::npos; end = text.find(L'\n')) {
        pending.append(prefix).append(text.substr(0, end));
        outputCharacters += pending.size();
        lines.push_back(std::move(pending));
        // A moved-from string has no promised content, so it is cleared before the next line
        // gathers.
        pending.clear();
        text.remove_prefix(end + 1);
        finished = true;
    }
    pending.append(prefix).append(text);
    if (finished) {
        // Trimming comes first because the scroll position is worked out from the number of lines
        // left.
        KeepNewest(lines, outputCharacters, kOutputCharacterLimit);
        ScrollToNewest();
    }
}

void ConsoleOutput::ClearOutput()
{
    lines.clear();
    outputCharacters = 0;
    scroll = 0.0f;
}

void KeepNewest(std::vector<std::wstring>& list, size_t& characters, size_t limit)
{
    if (characters <= limit)
        return;
    size_t dropped = 0;
    // With a limit of 2097152 the drop stops at 1572864 or at the last entry, however long that
    // is.
    while (dropped + 1 < list.size() && characters > limit / 4 * 3)
        characters -= list[dropped++].size();
    list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(dropped));
}

// The first line of the newest page.
float ConsoleOutput::NewestScroll() const
{
    // The sizes are unsigned, so the comparison keeps a short output from wrapping: 50 lines with
    // 20 visible give 30, 5 lines give 0.
    return static_cast<float>(lines.size() > visibleLines ? lines.size() - visibleLines : 0);
}

void ConsoleOutput::ScrollToNewest()
{
    scroll = NewestScroll();
}

void ConsoleOutput::ScrollBy(int lineCount)
{
    scroll = std::clamp(std::floor(scroll) + static_cast<float>(lineCount), 0.0f, NewestScroll());
}
