// SpawnCommand: the world's console command, `spawn ID [QUANTITY [X Y Z]]`.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class CommandRegistry;
struct WorldState;

// The most objects one spawn command makes. Spawned cubes stand apart on a
// lattice (SpawnRegistry.h), so a burst of 1000 plays at hundreds of frames
// per second within two seconds (veltrane-bench-frame burst_1000); the
// world's spawn budget bounds what many commands add.
inline constexpr int32_t kMaxSpawnQuantity = 1000;

// A spawn command as it ran: what the world was asked for.
struct SpawnOrder {
    std::wstring objectId;
    int32_t quantity = 0;
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

// Adds `spawn` on `world`; `spawned` hears of every spawn that confirmed
// (a recording files it).
void RegisterSpawnCommand(CommandRegistry& registry, WorldState& world, std::function<void(const SpawnOrder&)> spawned);

// "X Y Z" as spawn confirms a position: "%f" each, whole for any finite
// coordinates.
std::wstring FormatPosition(float x, float y, float z);
