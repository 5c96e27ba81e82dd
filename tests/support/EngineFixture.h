// Helpers to put an engine context into a known state for app tests.
#pragma once

#include "app/EngineContext.h"

#include <string>
#include <vector>

// Records every failure box instead of showing it.
struct BoxRecorder {
    static std::vector<std::string> boxes;
    static void Record(Platform::Window*, std::string_view text) { boxes.emplace_back(text); }
};

// The physics world with the starting scene, as start-up leaves it, its
// debug drawer on the engine's renderer, and the console's commands.
void StartWorld(EngineContext& ctx);

class ScratchFolder;
// The whole start-up in the scratch folder, with the program's data and this
// config.ini, failure boxes recorded, then the starting scene; false when
// start-up failed.
bool StartEngine(const ScratchFolder& folder, EngineContext& ctx, const std::string& config);

// A key-down message as the platform makes it.
Message KeyDownMessage(uint16_t code);
// The raw keyboard event of a key going down or up.
Message RawKeyMessage(uint16_t code, uint32_t keyMessage);
