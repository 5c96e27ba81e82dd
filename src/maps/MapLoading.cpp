// MapLoading: map files by name, and the start-up world.
#include "maps/MapLoading.h"

#include "core/FileRead.h"
#include "core/StartMap.h"
#include "core/TextEncoding.h"
#include "diagnostics/Log.h"
#include "maps/MapFile.h"
#include "world/StartingScene.h"
#include "world/WorldState.h"

#include <filesystem>

// Finds a map by name, reads its file and builds the start-up world from it. BuildStartingScene
// calls ReadMapFile, which passes the text to ParseMap, and gives the result to BuildMap. A failed
// read or parse comes back as an error text that start-up logs before taking the built-in map, so
// BuildMap has a map either way.
std::string MapFilePath(const std::string& name)
{
    return std::string(kMapFolder) + "/" + name + ".map";
}

bool ReadMapFile(const std::string& name, WorldMap& map, std::vector<std::string>& warnings, std::string& error)
{
    const std::string path = MapFilePath(name);
    std::string text, reason;
    const FileReadError read = ReadRegularFileUpTo(path, kMaxMapFileBytes, text, reason);
    // Replaces the reader's reason with the limit in words: 16u << 20 bytes, shifted back by 20,
    // reads "16 MiB".
    if (read == FileReadError::TooLarge)
        reason = "larger than a map file can be (" + std::to_string(kMaxMapFileBytes >> 20) + " MiB)";
    if (read != FileReadError::None) {
        error = path + ": " + reason;
        return false;
    }
    if (!ParseMap(text, path, map, warnings, error))
        return false;
    // Set only after ParseMap succeeds, so a refused file leaves the caller's old name too.
    map.name = name;
    return true;
}

void BuildStartingScene(WorldState& world, Diagnostics& diagnostics)
{
    WorldMap map;
    std::vector<std::string> warnings;
    std::string error;
    const bool read = ReadMapFile(kStartMapName, map, warnings, error);
    for (const std::string& warning : warnings)
        Log(diagnostics, LineKind::Warning, true, FromUtf8(warning) + L"\n");
    if (!read) {
        Log(diagnostics, LineKind::Warning, true, FromUtf8(error) + L"; the built-in starting scene is played\n");
        map = BuiltinStartMap();
    }
    BuildMap(world, std::move(map));
}
