// EngineSession: the whole engine started in a scratch folder and driven a
// frame at a time with typed console lines, keys and mouse motion, on a
// clock whose frames vary like a real machine's (4 to 26 ms).
#pragma once

#include "app/Engine.h"
#include "support/ScratchFolder.h"

#include <cstdint>
#include <string>
#include <string_view>

class EngineSession {
public:
    // Start-up with this config.ini, failure boxes recorded, then the
    // starting scene; false when start-up failed.
    bool Start(const std::string& config);
    // Shuts the engine down, once.
    void Stop();

    void Frames(int count);
    // Types `line` into the console and submits it; the frame that takes it runs.
    void Submit(std::wstring_view line);
    void Key(uint16_t code, uint32_t keyMessage);
    void MouseMove(int32_t dx, int32_t dy);
    bool ConsoleHas(std::wstring_view text) const;

    // The frame times start their pattern over.
    static void RestartTicks();
    // Milliseconds the next frame takes on top of its own, once.
    static uint32_t stallTicks;

    ScratchFolder folder;
    EngineContext ctx;
    FrameClock clock;

private:
    bool started = false;
};
