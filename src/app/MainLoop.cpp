// MainLoop: the frame's phases in their order, frame after frame.
#include "app/Engine.h"
#include "app/CourseRuns.h"
#include "app/Demos.h"
#include "app/LiveSettings.h"
#include "audio/Voices.h"
#include "console/CommandInterpreter.h"
#include "console/ConsoleDisplay.h"
#include "console/DevConsole.h"
#include "core/TextEncoding.h"
#include "diagnostics/Log.h"
#include "input/InputIntake.h"
#include "input/PlayerCommand.h"
#include "model/ModelFit.h"
#include "overlay/DebugOverlay.h"
#include "render/Device.h"
#include "render/ScenePasses.h"
#include "render/Screenshot.h"
#include "render/Shadows.h"
#include "render/TextLayer.h"
#include "world/PhysicsWorld.h"
#include "world/PlayerCamera.h"
#include "world/SceneBoxes.h"
#include "world/WorldMap.h"
#include "world/Simulation.h"
#include "world/WorldSounds.h"

#include <utility>

namespace {

// Takes every pending message into the input, the console's line editor and
// the window procedure; false when one of them was WM_QUIT. Nothing here
// changes the world: console lines and world keys wait for the command phase.
bool GatherInput(EngineContext& ctx)
{
    bool running = true;
    Platform::PumpMessages(ctx.mainWindow, ctx.messages);
    Message message;
    while (ctx.messages.Take(message)) {
        if (message.message == WM_QUIT) {
            running = false;
            ctx.exitCode = static_cast<int>(message.wParam);
            continue;
        }
        if (message.message == WM_INPUT || message.message == WM_KEYDOWN)
            HandleInputMessage(ctx.input, ctx.diagnostics, message);
        if (message.message == WM_KEYDOWN && ctx.devConsole.open)
            ctx.devConsole.OnKeyDown(message, ctx.messages, ctx.settings.kDevConsole, ctx.commands);
        if (message.message == WM_CHAR && ctx.devConsole.open) // one no key-down took
            ctx.devConsole.OnCharacter(message);
        WindowProc(ctx, message);
    }
    return running;
}

// The character stands at the player's body while there is one.
SceneModel Character(EngineContext& ctx)
{
    const Entity* player = ctx.world.player.entity;
    if (player == nullptr)
        return {};
    return {&ctx.character, StandingAt(ctx.character, CharacterPlacement(*player)), ctx.debugViews.physicsViewVisible};
}

void SetControlEnabled(EngineContext& ctx, bool enabled)
{
    ctx.world.player.controlEnabled = enabled;
    ctx.world.camera.controlEnabled = enabled;
}

// The recorded frames due in this drawn frame, each updating the world from
// the demo's input and settings; a frozen game (the dimmed Escape state)
// freezes the playback too.
void PlayDemo(EngineContext& ctx)
{
    if (ctx.gameState != GameState::Playing)
        return;
    for (int due = DueDemoFrames(ctx.demos, ctx.frameTime); due > 0; --due) {
        const DemoFrame& frame = TakeDemoFrame(ctx); // its events first, settings among them
        RunUpdate(ctx, frame, PlaybackSettings(ctx));
    }
    EndPlaybackIfDone(ctx);
}

// The frame's mix: the listener at the camera, the volumes, what the world
// was heard to do and where its platforms hum, the console's blips as it
// opens and closes; timedemo is silent.
void HearFrame(EngineContext& ctx)
{
    if (ctx.devConsole.open != ctx.audio.consoleWasOpen)
        PlaySound(ctx.audio, ctx.devConsole.open ? SoundId::ConsoleOpen : SoundId::ConsoleClose, 0.5f, 1.0f, nullptr);
    ctx.audio.consoleWasOpen = ctx.devConsole.open;
    AudioFrame frame = ListenerOf(ctx.transforms.ViewMatrix.m);
    const Settings& s = ctx.settings;
    frame.volumes = {s.MasterVolume, s.FXVolume, s.MusicVolume};
    frame.state = ctx.gameState;
    frame.silent = ctx.demos.mode == DemoMode::Playing && ctx.demos.timed;
    frame.frameTime = ctx.frameTime;
    if (ctx.audio.open) // without a device nothing hums: the platforms need not be looked at
        ReportHums(ctx.world);
    MixFrame(ctx.audio, ctx.world.hearing, ctx.world.generation, frame);
}

// The scene passes: the grid, the world's boxes with the character, and the
// game state's dim or pause text.
void DrawScene(EngineContext& ctx)
{
    CollectSceneBoxes(ctx.world.entityList, ctx.sceneBoxes);
    AddCourseMarkers(ctx.world.map, ctx.world.course, ctx.sceneBoxes);
    const SceneModel character = Character(ctx);
    ShadowPass(ctx.render, ctx.sceneBoxes, character, CameraFocus(ctx.world));
    GridPass(ctx.render);
    WorldPass(ctx.render, ctx.sceneBoxes, character);
    GameStatePass(ctx.render, ctx.gameState, ctx.frameTime, ctx.pausePulse);
    DrawCourseHud(ctx);
}

} // namespace

void TakeScreenshot(EngineContext& ctx)
{
    RequestScreenshot(ctx.screenshots);
    PlaySound(ctx.audio, SoundId::Screenshot, 0.6f, 1.0f, nullptr);
}

bool RunFrame(EngineContext& ctx, FrameClock& clock)
{
    const bool running = GatherInput(ctx);
    RunCommands(ctx);
    UpdateStep(ctx, clock);
    DrawStep(ctx, clock);
    PresentStep(ctx);
    EndFrame(ctx);
    return running;
}

int RunMainLoop(EngineContext& ctx, FrameClock& clock)
{
    while (RunFrame(ctx, clock)) {
    }
    return ctx.exitCode;
}

void RunCommands(EngineContext& ctx)
{
    // A long script spreads over frames, and the video restarts once
    // however many of its lines asked.
    ctx.devConsole.RunSubmitted(ctx.commands, kMaxConsoleLinesPerFrame);
    if (std::exchange(ctx.videoRestartPending, false))
        RestartVideo(ctx);
    for (const uint64_t key : ctx.worldKeys)
        RunWorldKey(ctx, key);
    ctx.worldKeys.clear();
}

void UpdateStep(EngineContext& ctx, FrameClock& clock)
{
    TickClock(clock);
    ctx.frameTime = clock.frameTime;
    const double dt = ctx.timeScale * ctx.frameTime;

    if (Platform::HasKeyboardFocus(ctx.mainWindow))
        Platform::HideAndConfineCursor(ctx.mainWindow, ctx.settings.clipRect);
    UpdateGameState(ctx);
    AdvanceConsole(ctx.devConsole, ctx.frameTime, ctx.input.mouse.deltaWheel);
    if (ctx.input.keyboard.kSnapshot().JustPressed())
        TakeScreenshot(ctx);

    if (ctx.demos.mode == DemoMode::Playing) {
        PlayDemo(ctx);
    } else {
        const DemoFrame frame = LiveFrame(ctx, dt);
        RunUpdate(ctx, frame, ctx.settings);
        RecordDemoFrame(ctx, frame);
    }
    HearFrame(ctx);
}

void RunUpdate(EngineContext& ctx, const DemoFrame& frame, const Settings& settings)
{
    const double dt = frame.dt;
    const PlayerCommand command = BuildPlayerCommand(frame.input, settings, dt);
    if (frame.update == DemoUpdate::Full) {
        SetControlEnabled(ctx, frame.controlEnabled);
        AnimatePlatforms(ctx.world, dt);
        UpdatePlayer(ctx.world, command);
        StepSimulation(ctx.world, dt);
        UpdateCourse(ctx.world.course, ctx.world.player, ctx.world.camera, ctx.world.map, dt);
        ReportCourse(ctx);
        HearUpdate(ctx.world, dt);
        UpdateCamera(ctx.world, ctx.transforms, settings, command, dt);
    } else if (frame.update == DemoUpdate::CameraOnly) {
        ctx.world.camera.controlEnabled = true;
        UpdateCamera(ctx.world, ctx.transforms, settings, command, dt);
    }
}

void DrawStep(EngineContext& ctx, const FrameClock& clock)
{
    BeginFrame(ctx.render);
    DrawScene(ctx);
    DrawConsole(ctx.render, ctx.devConsole);
    if (ctx.settings.Debug) {
        OverlaySources sources{ctx.world, ctx.input, {ctx.usageSampler, ctx.workingSetSize},
                               {clock.fps, clock.maxFps, clock.framesInWindow}};
        DrawDebugOverlay(ctx.render, ctx.debugViews, sources);
    }
}

void PresentStep(EngineContext& ctx)
{
    PresentFrame(ctx.render, ctx.screenshots);
    ReportScreenshots(ctx.diagnostics, ctx.screenshots, false);
    if (ctx.settings.Debug)
        WriteCameraStatus(ctx.diagnostics, ctx.frameTime, ctx.world.cameraTargetIndex, ctx.world.entityList.size());
}

void EndFrame(EngineContext& ctx)
{
    EndInputFrame(ctx.input);
    ResetTextSlots(ctx.text);
}
