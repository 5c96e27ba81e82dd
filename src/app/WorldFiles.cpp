// WorldFiles: maps and saves from the console.
#include "app/WorldFiles.h"

#include "app/EngineContext.h"
#include "audio/WorldSounds.h"
#include "core/TextEncoding.h"
#include "diagnostics/Log.h"
#include "maps/MapLoading.h"
#include "maps/WorldSaving.h"
#include "world/StartingScene.h"

#include <chrono>

namespace {

// Carries out the console's map and save commands and reports each outcome in the log with its
// size and time taken. A request is dispatched by its command; loading first checks that no demo
// is active, then reads the file into a local object, and touches the world only once the read has
// succeeded. Both kinds of load finish by restarting the audio's memory of the world.
void Say(EngineContext& ctx, LineKind kind, const std::string& text)
{
    Log(ctx.diagnostics, kind, true, FromUtf8(text) + L"\n");
}

double MillisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

std::string Milliseconds(double ms)
{
    // One decimal is kept, so 12.34 gives "12.3 ms"; snprintf cuts off a longer text instead of
    // overrunning the buffer.
    char text[32];
    std::snprintf(text, sizeof text, "%.1f ms", ms);
    return text;
}

bool RefusedDuringDemo(EngineContext& ctx, const std::string& what)
{
    // Recording and playing both refuse, and the warning names the console command that ends that
    // mode. The caller's phrase completes the sentence, as in "Cannot load a map while a demo
    // records".
    if (ctx.demos.mode == DemoMode::Idle)
        return false;
    Say(ctx, LineKind::Warning,
        "Cannot " + what + " while a demo " +
            (ctx.demos.mode == DemoMode::Recording ? "records (stoprecord ends it)" : "plays (stopdemo ends it)"));
    return true;
}

void LoadMap(EngineContext& ctx, const std::string& name)
{
    if (RefusedDuringDemo(ctx, "load a map"))
        return;
    const auto start = std::chrono::steady_clock::now();
    WorldMap map;
    std::vector<std::string> warnings;
    std::string error;
    const bool read = ReadMapFile(name, map, warnings, error);
    // Reported before the result is checked, so the warnings appear even when the map is then
    // refused.
    for (const std::string& warning : warnings)
        Say(ctx, LineKind::Warning, warning);
    if (!read) {
        Say(ctx, LineKind::Warning, "Could not load the map " + error);
        return;
    }
    // Counted now because the map is moved from on the next line.
    const size_t objects = map.objects.size();
    ReplaceWorld(ctx.world, std::move(map));
    // The audio state files bodies and platforms by their place in the old world, so it must start
    // afresh before the next update compares them with the new one.
    RestartHearing(ctx.audio);
    Say(ctx, LineKind::Notable,
        "Loaded map " + MapFilePath(name) + " (" + std::to_string(objects) + " objects, " +
            Milliseconds(MillisecondsSince(start)) + ")");
}

// Has no demo check, unlike the two loads: it writes the world out and does not replace it.
void Save(EngineContext& ctx, const std::string& name)
{
    const auto start = std::chrono::steady_clock::now();
    size_t bytes = 0;
    std::string error;
    if (!WriteSaveFile(ctx.world, name, bytes, error)) {
        Say(ctx, LineKind::Warning, "Could not save " + SaveFilePath(name) + ": " + error);
        return;
    }
    Say(ctx, LineKind::Notable,
        "Saved " + SaveFilePath(name) + " (" + std::to_string(ctx.world.entityList.size()) + " entities, " +
            std::to_string(bytes) + " bytes, " + Milliseconds(MillisecondsSince(start)) + ")");
}

void Load(EngineContext& ctx, const std::string& name)
{
    if (RefusedDuringDemo(ctx, "load a save"))
        return;
    const auto start = std::chrono::steady_clock::now();
    SavedWorld save;
    std::string error;
    if (!ReadSaveFile(name, save, error)) {
        Say(ctx, LineKind::Warning, "Could not load " + SaveFilePath(name) + ": " + error);
        return;
    }
    RestoreWorld(ctx.world, save);
    RestartHearing(ctx.audio);
    Say(ctx, LineKind::Notable,
        "Loaded " + SaveFilePath(name) + " (map " + save.mapName + ", " + std::to_string(save.entities.size()) +
            " entities, " + Milliseconds(MillisecondsSince(start)) + ")");
}

} // namespace

void RunWorldFileCommand(EngineContext& ctx, const WorldFileRequest& request)
{
    const std::string name = ToUtf8(request.name);
    switch (request.command) {
    case WorldFileCommand::LoadMap: LoadMap(ctx, name); break;
    case WorldFileCommand::Save: Save(ctx, name); break;
    case WorldFileCommand::Load: Load(ctx, name); break;
    case WorldFileCommand::None: break;
    }
}
