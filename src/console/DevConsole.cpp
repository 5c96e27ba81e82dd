// DevConsole: the output list, and the line editor and drawing hooks.
//
// The line editor and the drawing come with the console's input line and
// display; until then keys are not taken and nothing is drawn.
#include "console/DevConsole.h"

namespace {

constexpr uint8_t kLastPrefixedKind = 5;

} // namespace

void DevConsole::AddLine(LineKind kind, std::wstring_view text)
{
    const auto code = static_cast<uint8_t>(kind);
    wchar_t prefixText[] = L"&#00";
    prefixText[3] = static_cast<wchar_t>(L'0' + code);
    const std::wstring_view prefix = code <= kLastPrefixedKind ? std::wstring_view(prefixText) : std::wstring_view();

    for (size_t end = text.find(L'\n'); end != std::wstring_view::npos; end = text.find(L'\n')) {
        pending.append(prefix).append(text.substr(0, end));
        lines.push_back(std::move(pending));
        pending.clear();
        text.remove_prefix(end + 1);
    }
    pending.append(prefix).append(text);
    if (lines.size() > visibleLines)
        scroll += 1.0f;
}

void DevConsole::OnKeyDown(EngineContext&, const Message&) {}

void DevConsole::Update(EngineContext&) {}
