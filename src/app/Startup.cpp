// Startup: InitializeEngine, every step in order; the first failing step
// ends start-up with its fatal message box.
#include "app/Engine.h"
#include "app/EngineCommands.h"
#include "app/LiveSettings.h"
#include "audio/SoundBank.h"
#include "config/LoadConfig.h"
#include "core/TextEncoding.h"
#include "diagnostics/FailureReport.h"
#include "diagnostics/Log.h"
#include "input/InputIntake.h"
#include "maps/MapLoading.h"
#include "model/ModelImport.h"
#include "overlay/DebugDrawer.h"
#include "render/RenderStartup.h"
#include "render/Device.h"
#include "render/GpuBuffers.h"
#include "render/ShaderPrograms.h"
#include "render/TextLayer.h"
#include "world/PhysicsWorld.h"
#include "world/PlayerCamera.h"
#include "world/Simulation.h"

namespace {

using StartupStep = HRESULT (*)(EngineContext&);

// The run member is a plain function pointer, so a lambda in the table below can capture nothing;
// whatever a step needs must be reachable through the EngineContext it is given.
struct FatalStep {
    StartupStep run;
    std::wstring_view fatalMessage;
};

// The smoothers are seeded only once the graphics have loaded. The status goes back unchanged, so
// a failure here is reported with kFatalGraphics like a failure of a plain step.
HRESULT LoadGraphicsAndSeedCamera(EngineContext& ctx)
{
    const HRESULT status = LoadStartingGraphics(ctx.render);
    if (!FAILED(status))
        SeedCameraSmoothers(ctx.world.camera);
    return status;
}

// The physics view draws the world's wireframes through the renderer.
HRESULT InitPhysicsWithDrawer(EngineContext& ctx)
{
    return InitPhysics(ctx.world, ctx.diagnostics, std::make_unique<DXDebugDrawer>(ctx.render));
}

// Steps 10 to 17: each stops start-up on a negative status.
const FatalStep kDeviceSteps[] = {
    {[](EngineContext& ctx) { return EnumerateHardware(ctx.render, ctx.mainWindow); }, Messages::kFatalHardware},
    {[](EngineContext& ctx) { return InitializeD3D11(ctx.render, ctx.mainWindow); }, Messages::kFatalDevice},
    {[](EngineContext& ctx) { return InitInput(ctx.input, ctx.diagnostics, ctx.settings, ctx.mainWindow); },
     Messages::kFatalInput},
    {[](EngineContext& ctx) { return LoadShaders(ctx.render); }, Messages::kFatalShaders},
    {[](EngineContext& ctx) { return LoadFonts(ctx.render); }, Messages::kFatalFonts},
    {LoadGraphicsAndSeedCamera, Messages::kFatalGraphics},
    {InitPhysicsWithDrawer, Messages::kFatalPhysics},
    {[](EngineContext&) { return InitModelImport(); }, Messages::kFatalStartingFiles},
};

// Judges a status the caller has already obtained, and keeps it in lastResult on success too.
// FAILED is true for negative values alone: S_FALSE (1) lets start-up go on, E_FAIL (0x80004005,
// negative as a signed number) shows the box and yields false.
bool RunStep(EngineContext& ctx, HRESULT status, std::wstring_view fatalMessage)
{
    ctx.diagnostics.lastResult = status;
    if (!FAILED(status))
        return true;
    ReportFatal(ctx.diagnostics, status, fatalMessage);
    return false;
}

// Runs only with Debug on. The overlay and the physics view start hidden, and the developer keys
// bring them up.
void EnableDebugTools(EngineContext& ctx)
{
    ctx.devConsole.enabled = true;
    ctx.debugViews.overlayVisible = false;
    ctx.debugViews.overlayPage = 0;
    ctx.debugViews.physicsViewVisible = false;
    ctx.world.cameraTargetIndex = 0;
}

} // namespace

// Reads settings.ModelFit, so the settings must be loaded before this is called.
void BuildStartingWorld(EngineContext& ctx)
{
    BuildStartingScene(ctx.world, ctx.diagnostics);
    LoadModel(ctx.diagnostics, ctx.character, kCharacterFile, ctx.settings.ModelFit);
}

// False means a step failed and its fatal message has already been reported, so a caller need not
// report it again.
bool InitializeEngine(EngineContext& ctx)
{
    RegisterEngineCommands(ctx);
    // Stored without going through RunStep: a sampler that fails to start does not end start-up.
    ctx.diagnostics.lastResult = StartSampler(ctx.usageSampler);
    OpenLogFile(ctx.diagnostics);
    // The handler gets the engine back as a void pointer, so ctx must stay at this address for as
    // long as the display can be lost.
    Platform::SetDisplayLostHandler([](void* engine) { EndAfterDisplayLost(*static_cast<EngineContext*>(engine)); },
                                    &ctx);
    // Debug is known from here on, so the monitor mirrors the log from its
    // first line; LoadConfig reads the same value again.
    const IniFile config = IniFile::Load(kConfigPath);
    ctx.settings.Debug = ReadDebugSetting(config);
    ctx.diagnostics.debug = ctx.settings.Debug;
    Platform::ShowLibraryChatter(ctx.settings.Debug);
    // The && keeps CreateDebugMonitor from running at all when Debug is off.
    if (ctx.settings.Debug && !RunStep(ctx, CreateDebugMonitor(), Messages::kFatalDebugMonitor))
        return false;
    Log(ctx.diagnostics, LineKind::Progress, true, L"---> START OF DEBUG CONSOLE <---\n");
    if (ctx.folders.userFolder)
        Log(ctx.diagnostics, LineKind::Progress, true,
            L"Data from " + FromUtf8(ctx.folders.data.string()) + L"; writing to " +
                FromUtf8(ctx.folders.writes.string()) + L"\n");
    LoadConfig(ctx.settings, ctx.diagnostics, config); // reads the same Debug again
    // Copied after LoadConfig, so it holds the configured values; later changes to ctx.settings do
    // not reach it.
    ctx.latchedSettings = ctx.settings;
    if (ctx.settings.Debug)
        EnableDebugTools(ctx);
    ctx.gameState = GameState::Starting;
    // The window has to exist before the table runs: the hardware, device and input steps are
    // handed ctx.mainWindow.
    CreateMainWindow(ctx);
    Platform::ShowWindow(ctx.mainWindow);

    for (const FatalStep& step : kDeviceSteps) {
        // The step runs while RunStep's arguments are evaluated. Returning at the first failure
        // matters because later entries build on earlier ones, such as the physics drawer on the
        // renderer.
        if (!RunStep(ctx, step.run(ctx), step.fatalMessage))
            return false;
    }

    InitAudio(ctx.audio, ctx.diagnostics); // without sound the game runs silent
    // Comes after the last step that can fail, so a fatal message box never appears with the
    // cursor already hidden and confined by this call.
    Platform::HideAndConfineCursor(ctx.mainWindow, ctx.settings.clipRect);
    ctx.gameState = GameState::Loaded;
    Log(ctx.diagnostics, LineKind::Progress, true, L"Entering main loop...\n");
    ctx.world.camera.controlEnabled = true;
    ctx.gameState = GameState::Playing;
    RunAutoexec(ctx); // its lines run in the first frame's command phase
    for (const std::wstring& line : ctx.commandLineLines) // and the command line's after them
        ctx.devConsole.submitted.push_back({line, 0});
    return true;
}
