// WorldFiles: maps, saves and the character's model from the console.
#include "app/WorldFiles.h"

#include "app/EngineContext.h"
#include "console/FileStems.h"
#include "core/TextEncoding.h"
#include "diagnostics/Log.h"
#include "maps/MapLoading.h"
#include "maps/WorldSaving.h"
#include "model/ModelImport.h"
#include "world/ReplaceWorld.h"

#include <chrono>

namespace {

// Takes UTF-8 and adds the line end itself, so callers pass their text without one.
void Say(EngineContext& ctx, LineKind kind, const std::string& text)
{
    Log(ctx.diagnostics, kind, true, FromUtf8(text) + L"\n");
}

// Uses the steady clock, so a change of the system time during a load cannot distort the figure.
double MillisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// One decimal: 12.34 becomes "12.3 ms".
std::string Milliseconds(double ms)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f ms", ms);
    return text;
}

// True means the warning has been given and the caller must return. The argument completes the
// sentence: "load a map" during a recording gives "Cannot load a map while a demo records
// (stoprecord ends it)".
bool RefusedDuringDemo(EngineContext& ctx, const std::string& what)
{
    if (ctx.demos.mode == DemoMode::Idle)
        return false;
    Say(ctx, LineKind::Warning,
        "Cannot " + what + " while a demo " +
            (ctx.demos.mode == DemoMode::Recording ? "records (stoprecord ends it)" : "plays (stopdemo ends it)"));
    return true;
}

// The file is read into a local map, and the world is touched only after the read has succeeded;
// that is what leaves the old world in place on a failure.
void LoadMap(EngineContext& ctx, const std::string& name)
{
    if (RefusedDuringDemo(ctx, "load a map"))
        return;
    const auto start = std::chrono::steady_clock::now();
    WorldMap map;
    std::vector<std::string> warnings;
    std::string error;
    const bool read = ReadMapFile(name, map, warnings, error);
    // Said before the result is checked, so the warnings show for a refused map as well.
    for (const std::string& warning : warnings)
        Say(ctx, LineKind::Warning, warning);
    if (!read) {
        // No path is added here, unlike in Save and Load: the error text itself has to name the
        // file.
        Say(ctx, LineKind::Warning, "Could not load the map " + error);
        return;
    }
    // Counted now because the map is moved from on the next line, and its objects can't be relied
    // on afterwards.
    const size_t objects = map.objects.size();
    ReplaceWorld(ctx.world, std::move(map));
    Say(ctx, LineKind::Notable,
        "Loaded map " + MapFilePath(name) + " (" + std::to_string(objects) + " objects, " +
            Milliseconds(MillisecondsSince(start)) + ")");
}

// Has no demo check, unlike LoadMap and Load: it writes the world out and does not replace it, so
// a demo can go on.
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

// Follows the order of LoadMap: demo check, read into a local, then change the world, so a failed
// read returns before RestoreWorld.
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
    // Passed without std::move, since the line below still reads the save's map name and entity
    // count.
    RestoreWorld(ctx.world, save);
    Say(ctx, LineKind::Notable,
        "Loaded " + SaveFilePath(name) + " (map " + save.mapName + ", " + std::to_string(save.entities.size()) +
            " entities, " + Milliseconds(MillisecondsSince(start)) + ")");
}

// Lets the three commands share one argument check and usage line, and picks the function to run
// after it.
enum class WorldFileCommand { LoadMap, Save, Load };

// loadmap, save and load: a name and nothing else.
void RunWorldFileCommand(EngineContext& ctx, WorldFileCommand command, const CommandWords& words, const LineSink& reply)
{
    // The first word is the command itself, so "loadmap cave" counts two words. The size is tested
    // first because words[1] does not exist for a bare "loadmap". IsFileStem must pass before the
    // name becomes part of a path.
    if (words.size() != 2 || !IsFileStem(words[1])) {
        const std::wstring file = command == WorldFileCommand::LoadMap ? L"the map Maps/NAME.map" : L"Saves/NAME.vsave";
        // Usage goes to the reply sink, while the outcome of a command that runs goes to the log
        // through Say.
        reply(LineKind::Warning, L"Usage: " + words[0] + L" NAME (letters, digits, '-' and '_'), " + file + L"\n");
        return;
    }
    const std::string name = ToUtf8(words[1]);
    switch (command) {
    case WorldFileCommand::LoadMap: LoadMap(ctx, name); break;
    case WorldFileCommand::Save: Save(ctx, name); break;
    case WorldFileCommand::Load: Load(ctx, name); break;
    }
}

// Adds the extension itself, whereas map and save names are passed on bare. LoadModel gets the
// diagnostics to report with, so nothing is replied here after the usage check.
void ModelCommand(EngineContext& ctx, const CommandWords& words, const LineSink& reply)
{
    if (words.size() != 2 || !IsFileStem(words[1])) {
        reply(LineKind::Warning, L"Usage: model NAME (letters, digits, '-' and '_'), the character Models/NAME.fbx\n");
        return;
    }
    LoadModel(ctx.diagnostics, ctx.character, ToUtf8(words[1]) + ".fbx", ctx.settings.ModelFit);
}

// A command that reads or writes a world or a model, ending its frame's
// lines, with the names of its folder for Tab.
ConsoleCommand FileCommand(std::wstring name, std::function<void(const CommandWords&, const LineSink&)> run,
                           const char* folder, const char* extension, std::wstring summary, std::wstring details)
{
    // Filled by position, so the values must keep the order of ConsoleCommand's fields. The
    // completion lambda keeps the two raw pointers, not copies of the text, so folder and
    // extension must outlive the command, as literals do. It calls FileStems anew each time it is
    // asked, so a save written a moment ago can be offered.
    return {{std::move(name)},
            std::move(run),
            [folder, extension] { return FileStems(folder, extension); },
            std::move(summary),
            std::move(details),
            true};
}

} // namespace

// The handlers hold a reference to ctx, so the context must not move or end while its commands can
// still run.
void RegisterWorldFileCommands(EngineContext& ctx)
{
    // Makes a handler for one command. The inner lambda copies the command, because the outer
    // parameter is gone by the time the console calls the handler.
    const auto worldFile = [&ctx](WorldFileCommand command) {
        return [&ctx, command](const CommandWords& words, const LineSink& reply) {
            RunWorldFileCommand(ctx, command, words, reply);
        };
    };
    ctx.commands.Add(FileCommand(L"loadmap", worldFile(WorldFileCommand::LoadMap), kMapFolder, ".map",
                                 L"replace the world with a map",
                                 L"loadmap NAME: builds the world from Maps/NAME.map; R then resets to it"));
    ctx.commands.Add(FileCommand(L"load", worldFile(WorldFileCommand::Load), kSaveFolder, ".vsave",
                                 L"restore a saved moment",
                                 L"load NAME: the world as Saves/NAME.vsave holds it; a paused game stays paused"));
    ctx.commands.Add(FileCommand(L"save", worldFile(WorldFileCommand::Save), kSaveFolder, ".vsave",
                                 L"save the world as it is now",
                                 L"save NAME: writes Saves/NAME.vsave, replacing a save of that name"));
    ctx.commands.Add(FileCommand(
        L"model", [&ctx](const CommandWords& words, const LineSink& reply) { ModelCommand(ctx, words, reply); },
        kModelFolder, ".fbx", L"load a model as the character",
        L"model NAME: Models/NAME.fbx, stood up as ModelFit says; a file that cannot be read keeps the model"));
}
