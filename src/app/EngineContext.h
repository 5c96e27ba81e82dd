// EngineContext: all engine state, in one record, grouped by subsystem.
//
// The program keeps one instance for its whole run; tests build their own.
// Construction makes no platform call: every member starts at its default and
// start-up fills them in order.
#pragma once

#include "config/Settings.h"
#include "console/DevConsole.h"
#include "input/KeyboardState.h"
#include "platform/Messages.h"
#include "platform/Platform.h"
#include "platform/StatusCodes.h"
#include "core/Matrix.h"
#include "render/RendererState.h"
#include "render/TextLayer.h"
#include "world/ContactMaps.h"
#include "world/EntityList.h"
#include "world/PlayerCamera.h"
#include "world/SpawnRegistry.h"

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Game-state codes stored in `gameState`.
enum class GameState : int {
    Starting = 0,
    Loaded = 4,
    Playing = 17,
    Exiting = 19,
    Paused = 21,
};

struct PhysicsWorld;

// Where failure messages are shown: the platform's blocking box, or a
// recorder in tests.
using ErrorBoxSink = void (*)(Platform::Window* owner, std::string_view utf8Text);

struct EngineContext {
    EngineContext();
    ~EngineContext(); // releases the physics world and its entities
    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;

    // Frame timing.
    double frameTime = 0.0;
    float timeScale = 1.0f;

    // Log (diagnostics).
    std::ofstream logFile;
    wchar_t messageText[64] = {};
    std::string utf8Scratch; // reused by each log write, no per-call allocation
    ErrorBoxSink showErrorBox = &Platform::ShowErrorBox;

    // World.
    std::unique_ptr<PhysicsWorld> dynamicsWorld;
    ContactMaps contactMaps;
    EntityList entityList;
    double platformPhase = 0.0;
    Player player;
    Camera camera;
    SpawnRegistry spawnRegistry;

    // Application shell.
    GameState gameState = GameState::Starting;
    MessageQueue messages;
    int exitCode = 0;
    HRESULT lastResult = S_OK;

    // Input.
    MouseState mouse;
    KeyboardState keyboard;

    // Window.
    Platform::Window* mainWindow = nullptr;

    // Settings and the debug-view toggles beside them.
    Settings settings;
    bool overlayVisible = false;
    int overlayPage = 0;
    bool physicsViewVisible = false;
    int cameraTargetIndex = 0;

    // Developer console.
    DevConsole devConsole;

    // Renderer: its records and the transforms of the next draws.
    RendererState renderer;
    Matrix4x4 WorldMatrix;
    Matrix4x4 ObjectMatrix;
    Matrix4x4 ViewMatrix;
    Matrix4x4 ProjectionMatrix;
    Matrix4x4 ScreenViewMatrix;
    Matrix4x4 ScreenProjectionMatrix;
    double pausePulse = 0.0;

    // Text: the two layers, the shared slot cache and its counter.
    TextLayer ArialText;
    TextLayer ConsolasText;
    std::vector<TextSlot> textSlots;
    size_t textSlotIndex = 0;
};
