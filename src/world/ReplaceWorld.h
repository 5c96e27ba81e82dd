// ReplaceWorld: the world made anew from a map (loadmap, load, record,
// playdemo).
#pragma once

#include "world/MapObject.h"

struct WorldState;

// A fresh physics world (same debug drawer) built from `map`: platforms at
// the start of their motion, player and camera in their first state, no
// spawned cubes, the spawn budget unused, nothing heard yet and the world's
// generation one more, so the audio starts over without being told.
// Bullet's caches start empty too, so the same
// input replays to the same bits.
void ReplaceWorld(WorldState& world, WorldMap map);
