// DevConsole: the in-game developer console record.
//
// `enabled` is set at start-up when Debug is on; `open` is toggled by the
// kDevConsole binding. Every logged piece reaches the console through AddLine,
// open or not; each piece keeps its line kind as a "&#0k" prefix in the
// stored text.
#pragma once

#include "core/LineKind.h"
#include "platform/Messages.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct EngineContext;

struct DevConsole {
    static constexpr size_t visibleLines = 20;

    bool enabled = false;
    bool open = false;
    std::vector<std::wstring> lines; // finished lines, oldest first, no line breaks
    std::wstring pending;            // text since the last line break
    float scroll = 0.0f;             // whole part: index of the first line drawn

    // Takes one piece of text with its line kind.
    void AddLine(LineKind kind, std::wstring_view text);
    // A key-down while the console is open: line editing.
    void OnKeyDown(EngineContext& ctx, const Message& message);
    // Slides the console and queues its drawing; once per frame.
    void Update(EngineContext& ctx);
};
