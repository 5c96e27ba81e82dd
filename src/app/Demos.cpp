// Demos: the demo commands, the recorder's hooks and the player.
#include "app/Demos.h"

#include "app/EngineContext.h"
#include "console/FileStems.h"
#include "config/SettingTable.h"
#include "core/FileRead.h"
#include "core/FileWrite.h"
#include "core/TextEncoding.h"
#include "diagnostics/Log.h"
#include "maps/MapLoading.h"
#include "maps/SaveFile.h"
#include "world/ReplaceWorld.h"
#include "world/Simulation.h"
#include "world/SpawnCommand.h"
#include "world/Spawning.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <span>
#include <utility>

namespace {

// Records live play as a stream of frames and events, and feeds such a stream back to the update.
// The console commands move DemoState between Idle, Recording and Playing; both starts go through
// Busy, so one has to end before another begins, and both restart the world so that frames meet
// the same beginning. While recording, events are filed through RecordDemoEvent ahead of the frame
// that RecordDemoFrame writes. While playing, DueDemoFrames says how many frames to take,
// TakeDemoFrame applies the events due and hands out each frame, and EndPlaybackIfDone closes the
// run. Event limits are kept on both sides, so that what is recorded can also be loaded.
std::wstring DemoPath(const std::wstring& name)
{
    return FromUtf8(kDemoFolder) + L"/" + name + L".vdemo";
}

void Notable(EngineContext& ctx, const std::wstring& text)
{
    Log(ctx.diagnostics, LineKind::Notable, true, text + L"\n");
}

void Warning(EngineContext& ctx, const std::wstring& text)
{
    Log(ctx.diagnostics, LineKind::Warning, true, text + L"\n");
}

// The settings a demo carries, each beside its place in the live settings.
template <typename T>
using SettingPair = std::pair<T Settings::*, T DemoSettings::*>;
// These tables are walked in both directions, by SettingsOfRun into the demo and by SettingsOfDemo
// out of it, so a pair added here is copied both ways.
const SettingPair<float> kCarriedNumbers[] = {
    {&Settings::mSensibility, &DemoSettings::mSensibility},
    {&Settings::xSensibility, &DemoSettings::xSensibility},
};
const SettingPair<bool> kCarriedFlags[] = {
    {&Settings::InvertMouseXAxis, &DemoSettings::invertMouseX},
    {&Settings::InvertMouseYAxis, &DemoSettings::invertMouseY},
    {&Settings::InvertControllerXAxis, &DemoSettings::invertControllerX},
    {&Settings::InvertControllerYAxis, &DemoSettings::invertControllerY},
    {&Settings::CameraWobble, &DemoSettings::cameraWobble},
};

// Reads the world as it stands, so it has to run before the restart moves the map away.
DemoSettings SettingsOfRun(const EngineContext& ctx)
{
    const Settings& s = ctx.settings;
    DemoSettings run;
    for (const auto& [live, carried] : kCarriedNumbers)
        run.*carried = s.*live;
    for (const auto& [live, carried] : kCarriedFlags)
        run.*carried = s.*live;
    run.cameraTarget = ctx.world.cameraTargetIndex;
    run.mapName = ctx.world.map.name;
    run.mapHash = MapHash(ctx.world.map);
    // The bindings are stored by position, so their order here is part of what the demo holds.
    run.bindings = {s.kDevConsole, s.kSnapshot, s.kPause, s.kForward, s.kBackward,
                    s.kLeft,       s.kRight,    s.kSprint, s.kJump,   s.kAction};
    return run;
}

// The live settings with those the demo carries in their place.
Settings SettingsOfDemo(const Settings& live, const DemoSettings& carried)
{
    // Works on a copy, which is why neither the demo's values nor its later setting events reach
    // the live settings.
    Settings s = live;
    for (const auto& [field, demoField] : kCarriedNumbers)
        s.*field = carried.*demoField;
    for (const auto& [field, demoField] : kCarriedFlags)
        s.*field = carried.*demoField;
    return s;
}

// A setting event's key and value; false when it names no key or a value
// the key would not take from the console.
bool SplitSettingEvent(const DemoEvent& event, const SettingSpec*& spec, std::string_view& value)
{
    // The event's text has the form KEY=VALUE and is split at the first '=', so "Subtitles=0"
    // gives the key "Subtitles" and the value "0". `value` is a view into the event and must not
    // outlive it.
    const std::string_view text = event.objectId;
    const size_t equals = text.find('=');
    spec = equals == std::string_view::npos ? nullptr : FindSetting(text.substr(0, equals));
    value = equals == std::string_view::npos ? std::string_view{} : text.substr(equals + 1);
    // The null test comes first because the value check dereferences `spec`, which is null when
    // there is no '=' or the key is unknown.
    return spec != nullptr && RefusalOfValue(*spec, value).empty();
}

void ApplySettingEvent(Settings& settings, const DemoEvent& event)
{
    const SettingSpec* spec = nullptr;
    std::string_view value;
    if (SplitSettingEvent(event, spec, value))
        ReadSetting(settings, *spec, value, {});
}

// A world made anew from `map`, with the camera on `target`.
void RestartForDemo(EngineContext& ctx, int32_t target, WorldMap map)
{
    // `map` is taken by value, so a caller may move the world's own map in: it has left the world
    // before the world is replaced.
    ReplaceWorld(ctx.world, std::move(map));
    // Set after the replacement, so the new world starts on the wanted target whatever the
    // replacement left there.
    ctx.world.cameraTargetIndex = target;
    ctx.gameState = GameState::Playing;
}

// The map a demo starts on: the world's own when it has the demo's map name
// and objects, else Maps/NAME.map. When neither holds the objects the demo
// was recorded on, the world's own of that name, else the file, with
// `differs` set. False with the reason when neither can be had.
bool MapOfDemo(const EngineContext& ctx, const DemoSettings& demo, WorldMap& map, bool& differs, std::string& error)
{
    // A demo that carries no hash matches any map of its name, as there is nothing to compare.
    const auto recordedOn = [&](const WorldMap& candidate) {
        return !demo.mapHash || MapHash(candidate) == *demo.mapHash;
    };
    const bool own = demo.mapName == ctx.world.map.name;
    differs = false;
    if (own && recordedOn(ctx.world.map)) {
        map = ctx.world.map;
        return true;
    }
    WorldMap file;
    std::vector<std::string> warnings; // the map's own warnings were the loader's to give
    // A file under another name than the world's map is taken even when its objects differ, since
    // nothing closer is at hand. When the world already has a map of that name, the file is taken
    // only if it matches exactly; otherwise the world's own is preferred below.
    if (ReadMapFile(demo.mapName, file, warnings, error) && (!own || recordedOn(file))) {
        differs = !recordedOn(file);
        map = std::move(file);
        return true;
    }
    // Reached without a map of that name in the world only when the file could not be read, so
    // `error` already holds the reason.
    if (!own)
        return false;
    differs = true;
    map = ctx.world.map;
    return true;
}

// Warns and returns true unless the state is Idle; both starts ask it before they touch a file or
// the world.
bool Busy(EngineContext& ctx)
{
    if (ctx.demos.mode == DemoMode::Recording)
        Warning(ctx, L"Already recording " + ctx.demos.path + L" (stoprecord ends it)");
    else if (ctx.demos.mode == DemoMode::Playing)
        Warning(ctx, L"A demo is playing (stopdemo ends it)");
    return ctx.demos.mode != DemoMode::Idle;
}

void StartRecording(EngineContext& ctx, const std::wstring& name, bool replace)
{
    if (Busy(ctx))
        return;
    const std::wstring path = DemoPath(name);
    std::error_code folderError;
    std::filesystem::create_directories(kDemoFolder, folderError);
    // The file first: a recording that cannot start leaves the world as it is.
    std::string error = RefusalToWrite(ToUtf8(path), replace, "record " + ToUtf8(name) + " replace");
    // A refusal skips the opening. SettingsOfRun is taken here, before the restart, so the demo
    // names the map and camera target that the restart then uses.
    if (!error.empty() || !ctx.demos.writer.Open(ToUtf8(path), SettingsOfRun(ctx), error)) {
        Warning(ctx, L"Could not record " + path + L": " + FromUtf8(error));
        return;
    }
    RestartForDemo(ctx, ctx.world.cameraTargetIndex, std::move(ctx.world.map));
    // The mode changes only after the world has been replaced, so events filed from now on belong
    // to the fresh world.
    ctx.demos.mode = DemoMode::Recording;
    ctx.demos.eventsBeforeFrame = 0;
    ctx.demos.path = path;
    Notable(ctx, L"Recording demo " + path);
}

// Whether the demo asks no more of a frame than live play can: spawns no
// larger than one command makes, and no more events before a frame than
// kMaxDemoEventsPerFrame. A demo past them could stall the game for minutes.
bool WithinCommandLimits(const Demo& demo, std::string& error)
{
    size_t eventsBeforeFrame = 0;
    uint32_t frame = 0;
    for (const DemoEvent& event : demo.events) {
        const SettingSpec* spec = nullptr;
        std::string_view value;
        // Checked at load, so a bad setting event refuses the whole demo instead of being passed
        // over halfway through playback.
        if (event.kind == DemoEventKind::Setting && !SplitSettingEvent(event, spec, value)) {
            error = "a setting event '" + event.objectId + "' that names no setting or a value it does not take";
            return false;
        }
        if (event.kind == DemoEventKind::Spawn && (event.value < 0 || event.value > kMaxSpawnQuantity)) {
            error = "a spawn of " + std::to_string(event.value) + " objects, outside the 0 to " +
                    std::to_string(kMaxSpawnQuantity) + " a command makes";
            return false;
        }
        // Counts consecutive events that share a frame: frames 5, 5, 5, 6 give 1, 2, 3, 1.
        // Sixty-four before one frame pass and the sixty-fifth refuses the demo.
        eventsBeforeFrame = event.frame == frame ? eventsBeforeFrame + 1 : 1;
        frame = event.frame;
        if (eventsBeforeFrame > kMaxDemoEventsPerFrame) {
            error = "more than " + std::to_string(kMaxDemoEventsPerFrame) + " events before frame " +
                    std::to_string(frame);
            return false;
        }
    }
    return true;
}

// The demo in the file at `path`; false with the reason.
bool LoadDemo(const std::wstring& path, Demo& demo, std::string& error)
{
    std::string bytes;
    const FileReadError read = ReadRegularFileUpTo(ToUtf8(path), kMaxDemoFileBytes, bytes, error);
    // A file that is too large gets wording of its own; other read failures keep the reason the
    // reader gave.
    if (read == FileReadError::TooLarge)
        error = "the file is larger than a demo can be";
    if (read != FileReadError::None)
        return false;
    // The limits are checked only on a demo that parsed, so they work on complete events.
    return ParseDemo({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, demo, error) &&
           WithinCommandLimits(demo, error);
}

void StartPlayback(EngineContext& ctx, const std::wstring& name, bool timed)
{
    if (Busy(ctx))
        return;
    const std::wstring path = DemoPath(name);
    std::string error;
    // Loaded straight into the shared state, which Busy has shown to be idle. The world is left
    // alone until both the demo and its map are in hand, so a failure up to there does not disturb
    // the game.
    if (!LoadDemo(path, ctx.demos.demo, error)) {
        Warning(ctx, L"Could not play " + path + L": " + FromUtf8(error));
        return;
    }
    WorldMap map;
    bool differs = false;
    if (!MapOfDemo(ctx, ctx.demos.demo.settings, map, differs, error)) {
        Warning(ctx, L"Could not play " + path + L": " + FromUtf8(error));
        return;
    }
    if (differs)
        Warning(ctx, L"The map '" + FromUtf8(map.name) + L"' differs from the one " + path +
                         L" was recorded on: it may play out differently");
    DemoState& demos = ctx.demos;
    RestartForDemo(ctx, demos.demo.settings.cameraTarget, std::move(map));
    // Built from the live settings at this moment; changes made to them later do not reach the
    // running playback.
    demos.settings = SettingsOfDemo(ctx.settings, demos.demo.settings);
    demos.mode = DemoMode::Playing;
    demos.path = path;
    demos.timed = timed;
    // Frame and event positions and both clocks start together from zero, since DueDemoFrames
    // compares the clocks and TakeDemoFrame moves the positions in step.
    demos.nextFrame = demos.nextEvent = 0;
    demos.recordedSeconds = demos.liveSeconds = 0.0;
    demos.started = std::chrono::steady_clock::now();
    Notable(ctx, L"Playing demo " + path + L" (" + std::to_wstring(demos.demo.frames.size()) + L" frames)");
}

// Serves both stopdemo and a natural end: frames left over mean it was stopped, and only a
// timedemo that played to its last frame reports a rate.
void EndPlayback(EngineContext& ctx)
{
    DemoState& demos = ctx.demos;
    demos.mode = DemoMode::Idle;
    const size_t played = demos.nextFrame;
    if (demos.nextFrame < demos.demo.frames.size()) {
        Notable(ctx, L"Demo " + demos.path + L" stopped after " + std::to_wstring(played) + L" of " +
                         std::to_wstring(demos.demo.frames.size()) + L" frames");
    } else if (demos.timed) {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - demos.started).count();
        wchar_t line[128];
        // 600 frames in 4 seconds print "600 frames 4.0 seconds 150.0 fps"; a zero duration prints
        // 0.0 rather than dividing by it.
        std::swprintf(line, std::size(line), L"%zu frames %.1f seconds %.1f fps", played, seconds,
                      seconds > 0.0 ? static_cast<double>(played) / seconds : 0.0);
        Notable(ctx, line);
    } else {
        Notable(ctx, L"Demo " + demos.path + L" ended after " + std::to_wstring(played) + L" frames");
    }
    // Frees the frames and events, so it comes after the last use of their count. References
    // returned by TakeDemoFrame are invalid from here on.
    demos.demo = {};
}

// Reset, camera and spawn events act on the world, while a setting event changes only the
// playback's own copy of the settings.
void ApplyEvent(EngineContext& ctx, const DemoEvent& event)
{
    switch (event.kind) {
    case DemoEventKind::Reset:
        ResetEntities(ctx.world);
        break;
    case DemoEventKind::CameraTarget:
        ctx.world.cameraTargetIndex = event.value;
        break;
    case DemoEventKind::Spawn:
        SpawnObjects(ctx.world, ctx.devConsole.Sink(), event.value, event.x, event.y, event.z, FromUtf8(event.objectId));
        break;
    case DemoEventKind::Setting:
        ApplySettingEvent(ctx.demos.settings, event);
        break;
    }
}

// Ends what runs in `mode`, or says that nothing does.
void StopIfRunning(EngineContext& ctx, DemoMode mode, void (*stop)(EngineContext&), const wchar_t* idle)
{
    // Matching the exact mode keeps stopdemo from ending a recording and stoprecord from ending a
    // playback.
    if (ctx.demos.mode == mode)
        stop(ctx);
    else
        Warning(ctx, idle);
}

void RecordCommand(EngineContext& ctx, const CommandWords& words, const LineSink& reply)
{
    bool replace = false;
    if (!NameMaybeReplaced(words, replace)) {
        reply(LineKind::Warning,
              L"Usage: record NAME [replace] (NAME of letters, digits, '-' and '_'), the demo Demos/NAME.vdemo\n");
        return;
    }
    StartRecording(ctx, words[1], replace);
}

// playdemo and timedemo: a demo's name and nothing else.
void PlayCommand(EngineContext& ctx, bool timed, const CommandWords& words, const LineSink& reply)
{
    if (words.size() != 2 || !IsFileStem(words[1])) {
        // `words[0]` is the command as typed, so playdemo and timedemo share this text and each
        // shows its own name.
        reply(LineKind::Warning,
              L"Usage: " + words[0] + L" NAME (letters, digits, '-' and '_'), the demo Demos/NAME.vdemo\n");
        return;
    }
    StartPlayback(ctx, words[1], timed);
}

// Builds the entry shared by the demo commands. `completesDemos` is for those that take an
// existing demo; its lambda lists the folder when called, so demos recorded since start-up are
// offered too.
ConsoleCommand DemoCommand(std::wstring name, std::function<void(const CommandWords&, const LineSink&)> run,
                           bool completesDemos, std::wstring summary, std::wstring details)
{
    ConsoleCommand command{{std::move(name)}, std::move(run), {}, std::move(summary), std::move(details)};
    if (completesDemos)
        command.completions = [] { return FileStems(kDemoFolder, ".vdemo"); };
    return command;
}

} // namespace

// The handlers hold `ctx` by reference, so the context must outlive the registry's use of them.
void RegisterDemoCommands(EngineContext& ctx)
{
    CommandRegistry& commands = ctx.commands;
    commands.Add(DemoCommand(
        L"record", [&ctx](const CommandWords& w, const LineSink& r) { RecordCommand(ctx, w, r); }, false,
        L"record a demo from a fresh world", L"record NAME [replace]: writes Demos/NAME.vdemo until stoprecord"));
    commands.Add(DemoCommand(
        L"stoprecord",
        [&ctx](const CommandWords&, const LineSink&) {
            StopIfRunning(ctx, DemoMode::Recording, &StopRecording, L"Not recording a demo");
        },
        false, L"end the recording", {}));
    commands.Add(DemoCommand(
        L"playdemo", [&ctx](const CommandWords& w, const LineSink& r) { PlayCommand(ctx, false, w, r); }, true,
        L"play a demo", L"playdemo NAME: plays Demos/NAME.vdemo at its recorded pace"));
    commands.Add(DemoCommand(
        L"timedemo", [&ctx](const CommandWords& w, const LineSink& r) { PlayCommand(ctx, true, w, r); }, true,
        L"play a demo as fast as it draws and report the frame rate",
        L"timedemo NAME: plays Demos/NAME.vdemo a recorded frame per drawn frame"));
    commands.Add(DemoCommand(
        L"stopdemo",
        [&ctx](const CommandWords&, const LineSink&) {
            StopIfRunning(ctx, DemoMode::Playing, &EndPlayback, L"No demo is playing");
        },
        false, L"stop the demo playing", {}));
}

// Safe to call in any mode, as it does nothing unless a recording runs. The count goes on rising
// past the limit although nothing is written, and that is how RecordDemoFrame learns that events
// were dropped.
void RecordDemoEvent(DemoState& demos, const DemoEvent& event)
{
    if (demos.mode != DemoMode::Recording)
        return;
    // Past the reader's limit nothing more is filed; the next frame ends the
    // recording, so the file stays one that plays.
    if (++demos.eventsBeforeFrame <= kMaxDemoEventsPerFrame)
        demos.writer.WriteEvent(event);
}

// Puts a spawn order into the fields that ApplyEvent reads back; the object's id is stored as
// UTF-8 and widened again on playback.
DemoEvent SpawnEvent(const SpawnOrder& order)
{
    DemoEvent event;
    event.kind = DemoEventKind::Spawn;
    event.value = order.quantity;
    event.x = order.x;
    event.y = order.y;
    event.z = order.z;
    event.objectId = ToUtf8(order.objectId);
    return event;
}

void RecordDemoFrame(EngineContext& ctx, const DemoFrame& frame)
{
    if (ctx.demos.mode != DemoMode::Recording)
        return;
    std::string error;
    // Reads the count and clears it in one step, so the next frame starts from zero. At 64 the
    // frame is written as usual; at 65 an event has been dropped and replay would no longer match,
    // so the recording ends without this frame.
    const bool tooManyEvents = std::exchange(ctx.demos.eventsBeforeFrame, 0) > kMaxDemoEventsPerFrame;
    if (tooManyEvents)
        error = "more than " + std::to_string(kMaxDemoEventsPerFrame) + " events before one frame";
    else if (ctx.demos.writer.WriteFrame(frame, error))
        return;
    Warning(ctx, L"Could not write " + ctx.demos.path + L": " + FromUtf8(error) + L"; the recording ends");
    StopRecording(ctx); // what was written stays a complete demo
}

// Does nothing when no recording runs, so quitting may call it without asking first.
void StopRecording(EngineContext& ctx)
{
    if (ctx.demos.mode != DemoMode::Recording)
        return;
    DemoState& demos = ctx.demos;
    // Idle before the file is finished, so a failure to finish still leaves the recorder ended and
    // free for another demo.
    demos.mode = DemoMode::Idle;
    const uint32_t frames = demos.writer.FrameCount();
    std::string error;
    if (!demos.writer.Finish(error)) {
        Warning(ctx, L"Could not finish " + demos.path + L": " + FromUtf8(error));
        return;
    }
    Notable(ctx, L"Demo recorded: " + demos.path + L", " + std::to_wstring(frames) + L" frames");
}

// Makes one record for both uses: it can drive the live update and be filed by RecordDemoFrame, so
// live play and replay start from the same readings.
DemoFrame LiveFrame(EngineContext& ctx, double dt)
{
    DemoFrame frame;
    // A frame stalled past the longest a demo holds (the process stopped, a
    // debugger, a machine stall) advances the world by that much only, so a
    // recording across it stays readable and replays the same.
    frame.dt = std::min(dt, kMaxDemoFrameTime);
    const bool consoleOpen = ctx.devConsole.open;
    // An open console does not stop a playing world, it only takes control away below; in a paused
    // game it also stops the camera. Other states keep the frame's default update.
    if (ctx.gameState == GameState::Playing)
        frame.update = DemoUpdate::Full;
    else if (ctx.gameState == GameState::Paused && !consoleOpen)
        frame.update = DemoUpdate::CameraOnly;
    frame.controlEnabled = !consoleOpen;
    frame.input = SampleCommandInput(ctx.input);
    return frame;
}

// Call it once per drawn frame, as each call advances the live clock. It only counts;
// TakeDemoFrame does the playing, so the caller must take as many frames as it returns or the
// recorded clock falls behind.
int DueDemoFrames(DemoState& demos, double frameTime)
{
    demos.liveSeconds += frameTime;
    const std::vector<DemoFrame>& frames = demos.demo.frames;
    if (demos.timed)
        return demos.nextFrame < frames.size() ? 1 : 0;
    // A recorded frame is due once the live clock reaches its end.
    int due = 0;
    double recorded = demos.recordedSeconds;
    // With 1.00 s played, frames of 0.02 s each and a live clock at 1.05 s, the ends 1.02 and 1.04
    // are reached and 1.06 is not, so two are due.
    for (size_t next = demos.nextFrame; next < frames.size() && due < kMaxDemoFramesPerDraw; ++next, ++due) {
        if (recorded + frames[next].dt > demos.liveSeconds)
            break;
        recorded += frames[next].dt;
    }
    if (due == kMaxDemoFramesPerDraw)
        demos.liveSeconds = recorded; // behind: slow down rather than race later
    return due;
}

const DemoFrame& TakeDemoFrame(EngineContext& ctx)
{
    DemoState& demos = ctx.demos;
    // There must be a frame left, which holds as long as no more are taken than DueDemoFrames
    // reported.
    const size_t index = demos.nextFrame++;
    const std::vector<DemoEvent>& events = demos.demo.events;
    // An event's frame number is that of the frame it precedes, so those numbered up to this index
    // are applied now, in filed order. `nextEvent` moves past each, so none is applied twice.
    while (demos.nextEvent < events.size() && events[demos.nextEvent].frame <= index)
        ApplyEvent(ctx, events[demos.nextEvent++]);
    const DemoFrame& frame = demos.demo.frames[index];
    // Moves the recorded clock by the same `dt` that DueDemoFrames counted ahead on its local
    // copy.
    demos.recordedSeconds += frame.dt;
    return frame;
}

// Holds a demo's settings only once a playback has started; StartPlayback fills them.
const Settings& PlaybackSettings(const EngineContext& ctx)
{
    return ctx.demos.settings;
}

// Meant for after the due frames have been updated, since ending clears the demo they refer to. A
// demo without frames ends at the first call.
void EndPlaybackIfDone(EngineContext& ctx)
{
    if (ctx.demos.mode == DemoMode::Playing && ctx.demos.nextFrame >= ctx.demos.demo.frames.size())
        EndPlayback(ctx);
}
