// LineEditor: the console's input line: editing keys, characters from the
// key-down's own character messages, history, Tab completion and submission.
#include "console/LineEditor.h"

#include "core/CommandRegistry.h"
#include "core/VirtualKeys.h"

#include <algorithm>
#include <array>

namespace {

// Codes above 255, and the printable ASCII characters 32 to 126.
bool Accepted(uint64_t character)
{
    // Enter (13), Backspace (8) and Escape (27) are refused here, so a key's control character
    // never lands in the line. The euro sign (8364) passes, while 233 is refused.
    return character > 255 || (character >= 32 && character <= 126);
}

bool BlankOnly(const std::wstring& text)
{
    return text.find_first_not_of(L' ') == std::wstring::npos;
}

// The character messages the platform queued right behind this key-down
// belong to it; anything else stays in the queue for the intake.
void TakeCharacters(MessageQueue& messages, std::wstring& typed)
{
    Message character;
    while (messages.Peek() != nullptr && messages.Peek()->message == WM_CHAR && messages.Take(character)) {
        if (Accepted(character.wParam))
            typed += static_cast<wchar_t>(character.wParam);
    }
}

wchar_t LowerAscii(wchar_t c)
{
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

// Names complete without regard to case, as config.ini's keys are read.
bool SameIgnoringCase(std::wstring_view a, std::wstring_view b)
{
    // Only A to Z are folded, and texts of different lengths never match.
    return std::ranges::equal(a, b, {}, LowerAscii, LowerAscii);
}

// Needs at least one word. The start is spelled as the first word spells it: bind and bindlist
// give bind.
std::wstring_view CommonPrefix(const std::vector<std::wstring_view>& words)
{
    std::wstring_view prefix = words.front();
    for (std::wstring_view word : words) {
        size_t n = 0;
        while (n < prefix.size() && n < word.size() && LowerAscii(prefix[n]) == LowerAscii(word[n]))
            ++n;
        prefix = prefix.substr(0, n);
    }
    return prefix;
}

} // namespace

void LineEditor::ResetInput()
{
    input.clear();
    cursor = 0;
    inputScroll = 0;
    caretTimer = 0.0;
    caretVisible = false;
    // One past the newest entry, so that the next Up lands on the newest line.
    historyIndex = static_cast<int32_t>(history.size());
}

namespace {

// The cursor must lie within 0 to the input's length, since an insert past the end throws.
void Insert(LineEditor& console, const std::wstring& typed)
{
    console.input.insert(static_cast<size_t>(console.cursor), typed);
    console.cursor += static_cast<int32_t>(typed.size());
}

void Browse(LineEditor& console, bool older)
{
    const auto n = static_cast<int32_t>(console.history.size());
    if (n == 0)
        return;
    // Both directions wrap round. With three entries and the index at 3 after a reset, Up goes 2,
    // 1, 0 and then 2 again; Down starts at 0, the oldest.
    if (older)
        console.historyIndex = console.historyIndex > 0 ? console.historyIndex - 1 : n - 1;
    else
        console.historyIndex = console.historyIndex < n - 1 ? console.historyIndex + 1 : 0;
    // The entry is copied, so editing it leaves the history as it was; text typed but not
    // submitted is lost.
    console.input = console.history[static_cast<size_t>(console.historyIndex)];
    console.cursor = static_cast<int32_t>(console.input.size());
}

void Submit(LineEditor& console, LineQueue& queue)
{
    if (BlankOnly(console.input))
        return;
    console.history.push_back(console.input);
    console.historyCharacters += console.input.size();
    // The history is trimmed before ResetInput, which takes the browse position from the history's
    // final size.
    KeepNewest(console.history, console.historyCharacters, kHistoryCharacterLimit);
    // Depth 0 marks the line as typed rather than read from a script.
    queue.submitted.push_back({console.input, 0});
    console.ResetInput();
}

// The word being typed (the command, or the word after it) completed from
// the known names: a unique match completes, several are listed and their
// common start is filled in.
void Complete(const CommandRegistry& commands, LineEditor& console, ConsoleOutput& output)
{
    std::wstring& input = console.input;
    const size_t start = input.find_first_not_of(L' ');
    if (start == std::wstring::npos)
        return;
    const size_t firstEnd = input.find(L' ', start);
    // `names` holds views into these strings, so they must live as long as the matching does.
    std::vector<std::wstring> offered;
    std::vector<std::wstring_view> names;
    size_t wordStart = start;
    // Without a blank after the first word, that word is still being typed, and commands and
    // fallback names are offered.
    if (firstEnd == std::wstring::npos) {
        for (const ConsoleCommand& command : commands.All())
            names.insert(names.end(), command.names.begin(), command.names.end());
        if (commands.Fallback().names)
            offered = commands.Fallback().names();
    } else if (const ConsoleCommand* command = commands.Find(std::wstring_view(input).substr(start, firstEnd - start))) {
        wordStart = input.find_first_not_of(L' ', firstEnd);
        // After "set " no second word exists yet; the empty word at the end then matches every
        // name.
        if (wordStart == std::wstring::npos)
            wordStart = input.size();
        // A blank after the second word means that it is finished, so nothing completes.
        if (input.find(L' ', wordStart) != std::wstring::npos || !command->completions)
            return;
        offered = command->completions();
    } else {
        return;
    }
    names.insert(names.end(), offered.begin(), offered.end());
    const std::wstring_view typed = std::wstring_view(input).substr(wordStart);
    std::vector<std::wstring_view> matches;
    std::copy_if(names.begin(), names.end(), std::back_inserter(matches),
                 [&](std::wstring_view name) { return SameIgnoringCase(name.substr(0, typed.size()), typed); });
    if (matches.empty())
        return;
    // Every match starts with what was typed, so the common start is never shorter than it; the
    // names' own case replaces the typed one.
    std::wstring completed(matches.size() == 1 ? matches.front() : CommonPrefix(matches));
    if (matches.size() == 1)
        completed += L' ';
    else {
        std::wstring list;
        for (std::wstring_view match : matches)
            list.append(match).append(L"  ");
        output.AddLine(LineKind::Progress, list + L"\n");
    }
    // The word is replaced through to the end of the line, wherever the caret stood, and `typed`
    // must not be read after this, since it is a view into the old text.
    input.replace(wordStart, std::wstring::npos, completed);
    console.cursor = static_cast<int32_t>(input.size());
}

} // namespace

void LineEditor::OnKeyDown(const Message& message, const EditTargets& targets)
{
    const auto key = static_cast<VirtualKey>(message.wParam);
    const auto length = static_cast<int32_t>(input.size());
    std::wstring typed;
    switch (key) {
    case VK_BACK:
        if (cursor > 0)
            input.erase(static_cast<size_t>(--cursor), 1);
        break;
    case VK_RETURN:
        Submit(*this, targets.queue);
        break;
    case VK_LEFT:
        cursor = std::max(cursor - 1, 0);
        break;
    case VK_RIGHT:
        cursor = std::min(cursor + 1, length);
        break;
    case VK_HOME:
        cursor = 0;
        break;
    case VK_END:
        cursor = length;
        break;
    case VK_UP:
    case VK_DOWN:
        Browse(*this, key == VK_UP);
        break;
    case VK_DELETE:
        if (cursor < length)
            input.erase(static_cast<size_t>(cursor), 1);
        break;
    case VK_PRIOR:
    case VK_NEXT:
        // The line count is a uint8_t widened to int before the minus, so with 20 visible lines a
        // page back is -20 rather than a wrapped number.
        targets.output.ScrollBy(key == VK_PRIOR ? -targets.output.visibleLines : targets.output.visibleLines);
        break;
    case VK_TAB:
        TakeCharacters(targets.messages, typed); // a tab types nothing
        Complete(targets.commands, *this, targets.output);
        break;
    default:
        // The characters are taken even for the console key, so that they do not stay queued and
        // get typed later.
        TakeCharacters(targets.messages, typed);
        if (key != static_cast<VirtualKey>(targets.consoleKey)) // the console key types nothing
            Insert(*this, typed);
        break;
    }
}

void LineEditor::OnCharacter(const Message& message)
{
    if (Accepted(message.wParam))
        Insert(*this, std::wstring(1, static_cast<wchar_t>(message.wParam)));
}
