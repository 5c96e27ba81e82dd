// SpawnRegistry: the object ids the developer console can spawn, each with
// the factory that makes it.
#pragma once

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

bool RegisterSpawnable(SpawnRegistry& registry, std::wstring objectId, SpawnFactory factory);
// Calls the factory of the first entry whose id equals `objectId` (exactly)
// `quantity` times; an unknown id gets a warning through `reply`. Returns the
// last call's result, false for a quantity of 0.
bool SpawnObjects(WorldState& world, const LineSink& reply, int32_t quantity, float x, float y, float z, const std::wstring& objectId);
// The factory of "cube" (a 10 kg box of half extent 0.3) and "test".
bool SpawnBuiltinObject(WorldState& world, const LineSink& reply, std::wstring objectId, float x, float y, float z);
