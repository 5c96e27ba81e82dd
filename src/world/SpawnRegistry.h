// SpawnRegistry: the object ids the developer console can spawn, each with
// the factory that makes it.
#pragma once

#include "core/Float3.h"
#include "core/LineSink.h"

#include <cstdint>
#include <string>
#include <vector>

struct WorldState;

// Makes one object `objectId` at (x, y, z) in `world`, with anything it has
// to say written to `reply`; true when it handled the id.
using SpawnFactory = bool (*)(WorldState& world, const LineSink& reply, std::wstring objectId, float x, float y,
                              float z);

struct SpawnableType {
    std::wstring objectId;
    SpawnFactory factory;
};

using SpawnRegistry = std::vector<SpawnableType>;

// The most objects spawn commands may add to the world over a run.
// Measured with veltrane-bench-frame: 10,000 resting cubes play at 50 to 60
// frames per second here, 20,000 at about 35, bound by drawing them.
inline constexpr size_t kSpawnBudget = 20000;
// How far from the origin along X and Z a spawn of more than one cube may
// start. Past it a float no longer tells the lattice's cells apart (at 1e30
// every cell is the same point, so a burst would start inside itself); a
// single cube may start anywhere.
inline constexpr float kSpawnReach = 100000.0f;
// Spawned cubes stand in cells this far apart on a flat lattice: a cube's
// 0.6 m and a gap wide enough that neighbours' broadphase boxes do not
// overlap, so a burst costs what as many resting cubes cost.
inline constexpr float kSpawnCellPitch = 0.8f;
// Cells in a row across (+X); rows follow along +Z. No layers: a stack of
// cubes keeps the solver busy long after it looks still.
inline constexpr int32_t kSpawnRowLength = 32;
// How far a spawn looks for free cells: past every cell the budget can fill.
inline constexpr int32_t kSpawnCellLimit = 4 * static_cast<int32_t>(kSpawnBudget);

bool RegisterSpawnable(SpawnRegistry& registry, std::wstring objectId, SpawnFactory factory);
// The index-th cell of the lattice relative to the asked point: rows of
// kSpawnRowLength cells across (+X), one after another along (+Z).
Float3 LatticeCell(int32_t index);
