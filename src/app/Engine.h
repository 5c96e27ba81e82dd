// Engine: start-up, the main loop with its per-frame phases, and shutdown.
//
// One frame is one straight line of phases, each owned by one function:
// GatherInput (messages into the input, the console's line editor and the
// window procedure), RunCommands (the console lines and world keys those
// messages queued), UpdateStep (clock, game state, console slide, and the
// world from live input or the demo's), DrawStep (clear, scene passes,
// console, overlay), PresentStep, EndFrame. The loop never sleeps; only the
// present call paces it. A WM_QUIT taken during intake lets that frame
// finish, then the loop ends.
#pragma once

#include "app/EngineContext.h"
#include "app/FrameClock.h"

// The whole start-up sequence; false after a fatal failure has been reported.
bool InitializeEngine(EngineContext& ctx);
// The world start-up builds (Maps/start.map, or the built-in scene) and the
// character's model, Models/chara.fbx, stood up as ModelFit says (a failed
// load is logged and the character is not drawn).
void BuildStartingWorld(EngineContext& ctx);
// Runs frames until a WM_QUIT has been taken; returns its exit code.
int RunMainLoop(EngineContext& ctx, FrameClock& clock);
// One frame; false when it took a WM_QUIT and the loop must end after it.
bool RunFrame(EngineContext& ctx, FrameClock& clock);
// Runs the console lines entered and the world keys pressed during intake,
// in order: at most kMaxConsoleLinesPerFrame queued lines (the rest wait for
// the next frames), then one video restart if a line asked for it.
void RunCommands(EngineContext& ctx);
void UpdateStep(EngineContext& ctx, FrameClock& clock);
// The world's part of an update as `frame` says (all, the camera alone or
// nothing), from the player command built of the frame's readings with
// `settings`: live ones, or a demo's.
void RunUpdate(EngineContext& ctx, const DemoFrame& frame, const Settings& settings);
void UpdateGameState(EngineContext& ctx);
// Clears the frame and queues everything drawn in it.
void DrawStep(EngineContext& ctx, const FrameClock& clock);
// Shows the frame (with a requested screenshot) and reports what it wrote.
void PresentStep(EngineContext& ctx);
// The input frame's end (presses become holds) and the text slots' reset.
void EndFrame(EngineContext& ctx);
void ShutdownEngine(EngineContext& ctx);
// The end when the display is gone: a line saying so and the shutdown lines
// that need no display; nothing of the window or the device is touched.
void EndAfterDisplayLost(EngineContext& ctx);

// The main window and its message procedure.
void CreateMainWindow(EngineContext& ctx);
// The main window's title, place, size, border and fullscreen state.
Platform::WindowDesc MainWindowDesc(const Settings& settings);
int64_t WindowProc(EngineContext& ctx, const Message& message);
// A screenshot at the end of the frame's draw, with its click (F12 and the
// console's `screenshot`).
void TakeScreenshot(EngineContext& ctx);
// A world-changing developer key (R, `,` or `.`) taken during intake.
void RunWorldKey(EngineContext& ctx, uint64_t key);
