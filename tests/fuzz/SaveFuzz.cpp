// Fuzz target: any bytes through the save reader, with the check sum made to
// fit first so that changed fields reach the checks behind it. Nothing may
// crash, read out of bounds or hang; a save it accepts is restored into a
// real world and stepped.
#include "diagnostics/Diagnostics.h"
#include "maps/SaveFile.h"
#include "maps/WorldSaving.h"
#include "world/Simulation.h"
#include "world/WorldMap.h"
#include "world/WorldState.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void Require(bool holds)
{
    if (!holds)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    if (bytes.size() >= 16) {
        const uint64_t sum = SaveCheckSum({bytes.data(), bytes.size() - 8});
        for (size_t i = 0; i < 8; ++i)
            bytes[bytes.size() - 8 + i] = static_cast<uint8_t>(sum >> (8 * i));
    }
    SavedWorld save;
    std::string error;
    if (!ParseSave(bytes, save, error)) {
        Require(!error.empty() && save.entities.empty());
        return 0;
    }
    Require(save.mapEntities <= save.entities.size() && save.entities.size() <= kMaxMapObjects);
    if (save.entities.size() > 64)
        return 0;
    Diagnostics diagnostics;
    WorldState world;
    InitPhysics(world, diagnostics, nullptr);
    RestoreWorld(world, save);
    Require(world.entityList.size() == save.entities.size());
    for (int i = 0; i < 3; ++i) {
        AnimatePlatforms(world, 1.0 / 60.0);
        StepSimulation(world, 1.0 / 60.0);
    }
    return 0;
}
