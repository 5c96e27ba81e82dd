// EngineContext: all engine state, in one record, grouped by subsystem.
//
// The program keeps one instance for its whole run; tests build their own.
// Construction makes no platform call: every member starts at its default and
// start-up fills them in order.
#pragma once

#include "config/Settings.h"
#include "console/DevConsole.h"
#include "diagnostics/Diagnostics.h"
#include "diagnostics/UsageSampler.h"
#include "input/ControllerSlot.h"
#include "input/KeyboardState.h"
#include "platform/Messages.h"
#include "platform/Platform.h"
#include "render/GpuBuffers.h"
#include "render/RendererState.h"
#include "render/TextLayer.h"
#include "world/WorldState.h"

// Game-state codes stored in `gameState`.
enum class GameState : int {
    Starting = 0,
    Loaded = 4,
    Playing = 17,
    Exiting = 19,
    Paused = 21,
};

// The debug-view toggles (F6, F7, F8), set at start-up when Debug is on.
struct DebugViews {
    bool overlayVisible = false;
    int overlayPage = 0;
    bool physicsViewVisible = false;
};

struct EngineContext {
    EngineContext();
    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;

    // Frame timing.
    double frameTime = 0.0;
    float timeScale = 1.0f;

    // Log, debug monitor and failure reporting.
    Diagnostics diagnostics;

    // Application shell.
    GameState gameState = GameState::Starting;
    MessageQueue messages;
    int exitCode = 0;
    Platform::Window* mainWindow = nullptr;

    // Settings and the debug views.
    Settings settings;
    DebugViews debugViews;

    // Processor and memory figures of the statistics page.
    UsageSampler usageSampler;
    uint64_t workingSetSize = 0; // bytes, the last resident set read

    // Input.
    MouseState mouse;
    KeyboardState keyboard;
    ControllerSlots controllers;

    // Developer console.
    DevConsole devConsole;

    // World simulation.
    WorldState world;

    // Renderer: its records, the transforms of the next draws and the text.
    RendererState renderer;
    Transforms transforms;
    TextState text;
    double pausePulse = 0.0;
};
