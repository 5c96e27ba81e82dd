// StartingScene: the playable scene built into the engine (the ground, the
// player, a wall, three moving platforms and four cubes).
#pragma once

#include "world/WorldMap.h"

struct WorldState;

// The starting scene as a map named kStartMapName: Maps/start.map holds the same,
// and start-up falls back to this one when that file is missing or broken.
WorldMap BuiltinStartMap();
