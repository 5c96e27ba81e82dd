// Spawning: objects made by id from the spawn registry, each in a free cell
// of the spawn lattice, and the built-in objects' factory.
#pragma once

#include "core/LineSink.h"

#include <cstdint>
#include <string>

struct WorldState;

// Calls the factory of the first entry whose id equals `objectId` (exactly)
// `quantity` times, each in the next free cell of the lattice that starts at
// (x, y, z): a cell where anything but the ground already stands (the
// player, a wall, a platform, an earlier cube) is passed over, so no two
// bodies start inside each other. An unknown id gets a warning through `reply`,
// and so do more than one cube starting past kSpawnReach and a quantity that
// would pass the spawn budget (nothing is made then). Every object a factory
// handled counts against the budget, test objects too: each costs a cell
// probe and a reply. Returns the last call's result, false for a quantity of
// 0.
bool SpawnObjects(WorldState& world, const LineSink& reply, int32_t quantity, float x, float y, float z, const std::wstring& objectId);
// The factory of "cube" (a 10 kg box of half extent 0.3) and "test".
bool SpawnBuiltinObject(WorldState& world, const LineSink& reply, std::wstring objectId, float x, float y, float z);
