// Engine: start-up, the main loop with its per-frame steps, and shutdown.
//
// One frame: message intake, UpdateStep, the three scene passes, DrawStep.
// The loop never sleeps; only the present call paces it. A WM_QUIT taken
// during intake lets that frame finish, then the loop ends.
#pragma once

#include "app/EngineContext.h"
#include "app/FrameClock.h"

// The whole start-up sequence; false after a fatal failure has been reported.
bool InitializeEngine(EngineContext& ctx);
// Runs frames until a WM_QUIT has been taken; returns its exit code.
int RunMainLoop(EngineContext& ctx, FrameClock& clock);
// One frame; false when it took a WM_QUIT and the loop must end after it.
bool RunFrame(EngineContext& ctx, FrameClock& clock);
void UpdateStep(EngineContext& ctx, FrameClock& clock);
// The world's part of an update as `frame` says (all, the camera alone or
// nothing), reading `input` and `settings`: live ones, or a demo's.
void RunUpdate(EngineContext& ctx, const DemoFrame& frame, InputState& input, const Settings& settings);
// The scene passes: the grid, the world's boxes with the character, and the
// game state's dim or pause text.
void DrawScene(EngineContext& ctx);
void UpdateGameState(EngineContext& ctx);
void DrawStep(EngineContext& ctx, const FrameClock& clock);
void ShutdownEngine(EngineContext& ctx);
// The end when the display is gone: a line saying so and the shutdown lines
// that need no display; nothing of the window or the device is touched.
void EndAfterDisplayLost(EngineContext& ctx);

// The main window and its message procedure.
void CreateMainWindow(EngineContext& ctx);
int64_t WindowProc(EngineContext& ctx, const Message& message);
