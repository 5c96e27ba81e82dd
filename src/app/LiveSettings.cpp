// LiveSettings: settings changed while the game runs.
#include "app/LiveSettings.h"

#include "model/ModelImport.h"

#include "app/Demos.h"
#include "app/Engine.h"
#include "config/SettingTable.h"
#include "core/DataFolder.h"
#include "core/TextEncoding.h"
#include "diagnostics/FailureReport.h"
#include "diagnostics/Log.h"
#include "input/KeyboardState.h"
#include "render/Device.h"
#include "render/RenderStartup.h"
#include "render/TextLayer.h"

#include <chrono>
#include <filesystem>
#include <optional>

namespace {

// Switching Debug on only enables the console; switching it off also closes what is showing.
void ApplyDebug(EngineContext& ctx)
{
    ctx.devConsole.enabled = ctx.settings.Debug;
    if (ctx.settings.Debug)
        return;
    // UpdateGameState toggles the console only while it is enabled and ignores Escape and pause
    // while it is open, so one left open here could no longer be closed by its key and would block
    // both.
    ctx.devConsole.open = false;
    ctx.debugViews.overlayVisible = false;
    ctx.debugViews.physicsViewVisible = false;
}

// Packs the change as key=value text, the value formatted from the settings passed in, so it has
// to be called after the new value is in place.
DemoEvent SettingEvent(const SettingSpec& spec, const Settings& settings)
{
    DemoEvent event;
    event.kind = DemoEventKind::Setting;
    event.objectId = std::string(spec.key) + "=" + FormatSetting(settings, spec);
    return event;
}

// A fullscreen window covers the desktop from its corner, as at start-up.
void TakeDisplaySettings(Settings& settings, const Settings& latched)
{
    // Copies only the keys that wait for a restart; the rest of `settings` is already in use and
    // stays. The desktop size below goes into `settings` alone, leaving `latched` as configured.
    CopySettings(settings, latched, Takes::AtVidRestart);
    if (settings.Fullscreen) {
        settings.WindowWidth = DesktopWidth();
        settings.WindowHeight = DesktopHeight();
        settings.WindowX = settings.WindowY = 0;
        settings.Borderless = false;
    }
    FollowFallbacks(settings);
    // Comes last because derived fields must follow the final window values, after the fullscreen
    // override and the fallbacks.
    DeriveDisplayFields(settings);
}

using RestartStep = HRESULT (*)(EngineContext&);

// One stage of the rebuild, with the message to report if it is the one that fails. The lambdas
// capture nothing, so they convert to plain function pointers and get the context as an argument.
struct RebuildStep {
    RestartStep run;
    std::wstring_view fatalMessage;
};

// Run from top to bottom: the device comes first because the later entries create their resources
// on it.
const RebuildStep kRebuildSteps[] = {
    {[](EngineContext& ctx) { return InitializeD3D11(ctx.render, ctx.mainWindow); }, Messages::kFatalDevice},
    {[](EngineContext& ctx) { return LoadShaders(ctx.render); }, Messages::kFatalShaders},
    {[](EngineContext& ctx) { return LoadFonts(ctx.render); }, Messages::kFatalFonts},
    {[](EngineContext& ctx) { return LoadStartingGraphics(ctx.render); }, Messages::kFatalGraphics},
};

struct RebuildFailure {
    HRESULT status;
    std::wstring_view fatalMessage;
};

// Releases the device and the fonts, takes the display settings of
// `display` and builds them again; the failing step, if one fails.
std::optional<RebuildFailure> RebuildDevice(EngineContext& ctx, const Settings& display)
{
    // The old device and fonts go before the settings change, and the window is placed before the
    // device is built for it. On a second call this also clears what a failed attempt left half
    // built.
    CleanD3D11(ctx.render, ctx.mainWindow);
    ReleaseFonts(ctx.render);
    TakeDisplaySettings(ctx.settings, display);
    Platform::PlaceWindow(ctx.mainWindow, MainWindowDesc(ctx.settings));
    for (const RebuildStep& step : kRebuildSteps) {
        const HRESULT status = step.run(ctx);
        // Stored for each step, successful or not, so after a failure it holds the code of the
        // step that stopped the loop.
        ctx.diagnostics.lastResult = status;
        if (FAILED(status))
            return RebuildFailure{status, step.fatalMessage};
    }
    return std::nullopt;
}

} // namespace

void RegisterLiveSettingCommands(EngineContext& ctx)
{
    // The hook holds `ctx` by reference, which works because the context cannot be copied and
    // outlives its own registry.
    ctx.settingTargets.changed = [&ctx](const SettingSpec& spec) { ApplySettingChange(ctx, spec); };
    RegisterSettingCommands(ctx.commands, ctx.settingTargets);
    // The command only raises a flag. RunCommands clears it once the console lines have run, so
    // two vid_restart lines in one frame cause one rebuild.
    ctx.commands.Add({{L"vid_restart"},
                      [&ctx](const CommandWords&, const LineSink&) { ctx.videoRestartPending = true; },
                      {},
                      L"rebuild the window and renderer from the display settings",
                      L"vid_restart: the world, the player and the console stay as they are"});
}

// Expects the new value to be in `ctx.settings` already, and passes it to the parts that keep
// state of their own built from it.
void ApplySettingChange(EngineContext& ctx, const SettingSpec& spec)
{
    // A change to one key binds all the actions again from the settings, so no single binding has
    // to be tracked.
    if (spec.reading == Reading::KeyCode)
        BindActions(ctx.input.keyboard, ctx.settings);
    if (spec.field == SettingField{&Settings::Debug})
        ApplyDebug(ctx);
    // The fit is worked out while loading, so a new one means loading the model again from its
    // source; with no source there is nothing to reload.
    if (spec.field == SettingField{&Settings::ModelFit} && !ctx.character.source.empty())
        LoadModel(ctx.diagnostics, ctx.character, ctx.character.source, ctx.settings.ModelFit);
    RecordDemoEvent(ctx.demos, SettingEvent(spec, ctx.settings));
}

// Tries the latched settings, then the previous ones, and gives up only when both fail. A return
// of true can therefore mean that the old settings are back in use.
bool RestartVideo(EngineContext& ctx)
{
    const auto started = std::chrono::steady_clock::now();
    Log(ctx.diagnostics, LineKind::Progress, true, L"Restarting video...\n");
    // The camera's view stays; the next update sets the projection for the
    // new shape.
    const Transforms kept = ctx.transforms;
    // A full copy taken before the first attempt, since RebuildDevice overwrites `ctx.settings`
    // before any step has had the chance to fail.
    const Settings before = ctx.settings;
    std::optional<RebuildFailure> failure = RebuildDevice(ctx, ctx.latchedSettings);
    if (failure) {
        // Settings the device cannot take (a size past its limits) give
        // back the ones that worked rather than end the game.
        Log(ctx.diagnostics, LineKind::Warning, true,
            L"The new display settings failed; going back to the previous ones\n");
        // The waiting display keys go back too; otherwise the next vid_restart would try the
        // refused values again. Latched keys of other kinds are left alone.
        CopySettings(ctx.latchedSettings, before, Takes::AtVidRestart);
        failure = RebuildDevice(ctx, before);
    }
    // Holds the outcome of the last attempt: empty if either one succeeded, else the failing step
    // of the second.
    if (failure) {
        ReportFatal(ctx.diagnostics, failure->status, failure->fatalMessage);
        PostQuitMessage(ctx.messages, 0);
        return false;
    }
    // Put back after the rebuild, because a frame that updates neither world nor camera does not
    // call UpdateCamera and would draw with whatever the matrices hold.
    ctx.transforms.ViewMatrix = kept.ViewMatrix;
    ctx.transforms.ProjectionMatrix = kept.ProjectionMatrix;
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
    // Reads the settings in use, so after a fallback it shows the previous resolution; the time
    // covers both attempts.
    Log(ctx.diagnostics, LineKind::Completion, true,
        L"Video restarted in " + std::to_wstring(milliseconds) + L" ms (" + std::to_wstring(ctx.settings.ResolutionX) +
            L"x" + std::to_wstring(ctx.settings.ResolutionY) + L")\n");
    return true;
}

void RunAutoexec(EngineContext& ctx)
{
    std::error_code error;
    // Having no autoexec file is normal and passes silently, as does a failed check, for which
    // `exists` returns false.
    if (!std::filesystem::exists(ReadPathOf(kAutoexecPath), error))
        return;
    std::wstring reason;
    // This only queues the lines. They run in the command phase of later frames, at most
    // kMaxConsoleLinesPerFrame at a time.
    if (!ctx.devConsole.QueueScript(kAutoexecPath, reason))
        Log(ctx.diagnostics, LineKind::Warning, true,
            L"Could not run " + FromUtf8(kAutoexecPath) + L": " + reason + L"\n");
}
