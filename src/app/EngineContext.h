// EngineContext: all engine state, in one record, grouped by subsystem.
//
// The program keeps one instance for its whole run; tests build their own.
// Construction makes no platform call: every member starts at its default and
// start-up fills them in order.
#pragma once

#include "app/CourseRun.h"
#include "app/DemoState.h"
#include "app/GameFolders.h"
#include "audio/AudioState.h"
#include "config/ConfigWriter.h"
#include "config/Settings.h"
#include "console/DevConsole.h"
#include "console/SettingCommands.h"
#include "core/CommandRegistry.h"
#include "core/GameState.h"
#include "core/SceneBox.h"
#include "core/Transforms.h"
#include "diagnostics/Diagnostics.h"
#include "diagnostics/UsageSampler.h"
#include "input/InputIntake.h"
#include "model/Model.h"
#include "overlay/DebugOverlay.h"
#include "platform/Messages.h"
#include "platform/Platform.h"
#include "render/RenderContext.h"
#include "render/RendererState.h"
#include "render/Screenshot.h"
#include "render/TextLayer.h"
#include "world/WorldState.h"

struct EngineContext {
    EngineContext();
    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;

    // Frame timing.
    double frameTime = 0.0;
    float timeScale = 1.0f;

    // Log, debug monitor and failure reporting.
    Diagnostics diagnostics;

    // Application shell: where the data is and where the program writes,
    // and the console lines the command line gave.
    GameFolders folders;
    std::vector<std::wstring> commandLineLines;
    CourseRun courseRun; // what the display shows of the map's run
    GameState gameState = GameState::Starting;
    MessageQueue messages;
    int exitCode = 0;
    Platform::Window* mainWindow = nullptr;

    // Settings and the debug views. `settings` are in use; `latchedSettings`
    // are as config.ini and the console last set them, the display keys
    // among them waiting there for vid_restart; `settingChanges` the keys
    // the console changed, which writeconfig writes.
    Settings settings;
    Settings latchedSettings;
    SettingChanges settingChanges;
    DebugViews debugViews;

    // Processor and memory figures of the statistics page.
    UsageSampler usageSampler;
    uint64_t workingSetSize = 0; // bytes, the last resident set read

    // Input.
    InputState input;

    // Developer console, and the commands every subsystem registers in it at
    // start-up (the setting commands change the settings above; a
    // vid_restart waits for the end of the command phase).
    DevConsole devConsole;
    CommandRegistry commands;
    SettingTargets settingTargets{settings, latchedSettings, settingChanges, {}};
    bool videoRestartPending = false;

    // Demo recording and playback.
    DemoState demos;

    // World-changing developer keys taken during intake, run in the command
    // phase.
    std::vector<uint64_t> worldKeys;

    // World simulation, and the boxes it hands the world pass each frame;
    // the character's model, drawn standing on the player's body.
    WorldState world;
    SceneBoxList sceneBoxes;
    Model character;

    // Sound: the device's voices and what the effects remember of the world.
    AudioState audio;

    // Renderer: its records, the transforms of the next draws and the text.
    RendererState renderer;
    Transforms transforms;
    TextState text;
    double pausePulse = 0.0;
    ScreenshotState screenshots;

    // What every draw is given: the records above that a draw may touch.
    RenderContext render{renderer, transforms, text, diagnostics, settings};
};
