// DevConsole: the in-game developer console record.
//
// `enabled` is set at start-up when Debug is on; `open` is toggled by the
// kDevConsole binding. Every logged piece reaches the console through AddLine.
#pragma once

#include "platform/Messages.h"

#include <cstdint>
#include <string_view>

struct EngineContext;

struct DevConsole {
    bool enabled = false;
    bool open = false;

    // Takes one logged piece with its line kind.
    void AddLine(uint8_t kind, std::wstring_view text);
    // A key-down while the console is open: line editing.
    void OnKeyDown(EngineContext& ctx, const Message& message);
    // Slides the console and queues its drawing; once per frame.
    void Update(EngineContext& ctx);
};
