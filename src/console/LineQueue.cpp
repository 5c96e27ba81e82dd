// LineQueue: a script's lines read, checked and queued to run next.
#include "console/LineQueue.h"

#include "core/FileRead.h"
#include "core/TextEncoding.h"

#include <algorithm>
#include <filesystem>

namespace {

// Reads a script file, refuses it whole if it breaks a limit, and puts its command lines in front
// of the lines still waiting. QueueScript checks the nesting depth and the line budget,
// ScriptLines reads and cleans the text into a separate list, and `submitted` changes only after
// both have succeeded. Whoever runs the lines must keep `nextSubmitted` and `runningScriptDepth`
// current, since they decide where new lines go and how deep they count.
bool IsComment(std::wstring_view line)
{
    return line.starts_with(L";") || line.starts_with(L"//");
}

std::wstring_view TrimBlanks(std::wstring_view line)
{
    const size_t first = line.find_first_not_of(L" \t");
    if (first == std::wstring_view::npos)
        return {};
    return line.substr(first, line.find_last_not_of(L" \t") - first + 1);
}

// The script's command lines, or the reason it is refused as a whole.
bool ScriptLines(const std::filesystem::path& path, std::vector<std::wstring>& lines, std::wstring& reason)
{
    std::string bytes, error;
    const FileReadError read = ReadRegularFileUpTo(path.string(), kMaxScriptBytes, bytes, error);
    if (read == FileReadError::TooLarge) {
        reason = L"larger than " + std::to_wstring(kMaxScriptBytes) + L" bytes";
        return false;
    }
    if (read != FileReadError::None) {
        reason = FromUtf8(error);
        return false;
    }
    const std::wstring text = FromUtf8(bytes);
    size_t count = 0;
    for (size_t start = 0; start < text.size();) {
        // A last line without a break ends at the text's size; a final line break adds no empty
        // line to the count.
        const size_t end = std::min(text.find(L'\n', start), text.size());
        if (++count > kMaxScriptLines) {
            reason = L"more than " + std::to_wstring(kMaxScriptLines) + L" lines";
            return false;
        }
        if (end - start > kMaxScriptLineLength) {
            reason = L"line " + std::to_wstring(count) + L" is longer than " + std::to_wstring(kMaxScriptLineLength) +
                     L" characters";
            return false;
        }
        std::wstring line(text, start, end - start);
        // Control characters (a CR of CRLF, tabs, stray bytes) are blanks.
        std::ranges::replace_if(line, [](wchar_t c) { return c < L' ' || c == 0x7F; }, L' ');
        const std::wstring_view trimmed = TrimBlanks(line);
        if (!trimmed.empty() && !IsComment(trimmed))
            lines.emplace_back(trimmed);
        start = end + 1;
    }
    return true;
}

} // namespace

bool LineQueue::QueueScript(const std::filesystem::path& path, std::wstring& reason)
{
    if (runningScriptDepth >= kMaxScriptDepth) {
        reason = L"scripts nested deeper than " + std::to_wstring(kMaxScriptDepth);
        return false;
    }
    const std::wstring overBudget =
        L"scripts queued more than " + std::to_wstring(kMaxScriptLinesPerTypedLine) + L" lines for one command";
    if (scriptLinesQueued >= kMaxScriptLinesPerTypedLine) { // not even read
        reason = overBudget;
        return false;
    }
    std::vector<std::wstring> script;
    if (!ScriptLines(path, script, reason))
        return false;
    if (scriptLinesQueued + script.size() > kMaxScriptLinesPerTypedLine) {
        reason = overBudget;
        // The budget is marked as spent, so later scripts of the same typed line are refused
        // unread: 99990 queued plus 20 would pass 100000.
        scriptLinesQueued = kMaxScriptLinesPerTypedLine;
        return false;
    }
    scriptLinesQueued += script.size();
    std::vector<SubmittedLine> queued;
    queued.reserve(script.size());
    // A typed line at depth 0 queues lines at depth 1; lines at depth 16 can queue no more.
    for (std::wstring& line : script)
        queued.push_back({std::move(line), runningScriptDepth + 1});
    // The new lines go before those already waiting, so a script finishes before the next typed
    // line. The insert may move the queue's storage, so references into `submitted` do not survive
    // it.
    const auto at = submitted.begin() + static_cast<std::ptrdiff_t>(nextSubmitted);
    submitted.insert(at, std::make_move_iterator(queued.begin()), std::make_move_iterator(queued.end()));
    return true;
}
