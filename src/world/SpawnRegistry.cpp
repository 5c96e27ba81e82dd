// SpawnRegistry: registration and the spawn lattice.
#include "world/SpawnRegistry.h"


// Appends spawnable ids unchecked, so SpawnObjects finds the first of any duplicates, and turns
// cell numbers into offsets.
bool RegisterSpawnable(SpawnRegistry& registry, std::wstring objectId, SpawnFactory factory)
{
    registry.push_back({std::move(objectId), factory});
    return true;
}

Float3 LatticeCell(int32_t index)
{
    // Index 33 gives across 1 and along 1, so the offset is (0.8, 0, 0.8).
    const auto across = static_cast<float>(index % kSpawnRowLength);
    const auto along = static_cast<float>(index / kSpawnRowLength);
    return {across * kSpawnCellPitch, 0.0f, along * kSpawnCellPitch};
}
