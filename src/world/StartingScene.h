// StartingScene: the playable scene built into the engine (the ground, the
// player, a wall, three moving platforms and four cubes), and worlds made
// anew from a map.
#pragma once

#include "world/WorldMap.h"

struct WorldState;

// The starting scene as a map named kStartMapName: Maps/start.map holds the same,
// and start-up falls back to this one when that file is missing or broken.
WorldMap BuiltinStartMap();
// A fresh physics world (same debug drawer) built from `map`: platforms at
// the start of their motion, player and camera in their first state, no
// spawned cubes, the spawn budget unused. The character's model is kept.
// Bullet's caches start empty too, so the same input replays to the same bits.
void ReplaceWorld(WorldState& world, WorldMap map);
// The world as its map made it, made anew (ReplaceWorld with its own map).
void RestartWorld(WorldState& world);
