// MapLoading: map files found by name under Maps/ beside config.ini, and the
// world start-up builds from Maps/start.map.
#pragma once

#include "world/WorldMap.h"

#include <string>
#include <vector>

struct Diagnostics;
struct WorldState;

inline constexpr const char* kMapFolder = "Maps";

// "Maps/NAME.map".
std::string MapFilePath(const std::string& name);
// Reads Maps/NAME.map into `map` (named NAME); false with `error` naming the
// file (and the line) and `map` left as it was. Warnings are appended.
bool ReadMapFile(const std::string& name, WorldMap& map, std::vector<std::string>& warnings, std::string& error);
// Builds the world from Maps/start.map, or from the built-in starting scene
// with a warning when that file is missing or broken.
void BuildStartingScene(WorldState& world, Diagnostics& diagnostics);
