// Fuzz target: any text through the map reader. Nothing may crash, read out
// of bounds or hang; a map it accepts has one player, finite values within
// their ranges, and a small one is built into a real world and stepped.
#include "diagnostics/Diagnostics.h"
#include "maps/MapFile.h"
#include "world/Simulation.h"
#include "world/WorldMap.h"
#include "world/WorldState.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Require(bool holds)
{
    if (!holds)
        std::abort();
}

bool Finite(const btVector3& v)
{
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

void CheckObject(const MapObject& object)
{
    Require(Finite(object.dimensions) && Finite(object.start.getOrigin()) && std::isfinite(object.mass));
    for (int row = 0; row < 3; ++row)
        Require(Finite(object.start.getBasis()[row]));
    Require(object.mass >= 0.0f && (object.kind != EntityKind::Cube || object.mass > 0.0f));
    if (object.kind == EntityKind::Platform) {
        Require(Finite(object.motion.axis) && std::abs(object.motion.axis.length() - 1.0f) < 1e-4f);
        Require(object.motion.period > 0.0 && std::isfinite(object.motion.phase));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WorldMap map;
    std::vector<std::string> warnings;
    std::string error;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!ParseMap(text, "Maps/fuzz.map", map, warnings, error)) {
        Require(error.starts_with("Maps/fuzz.map") && map.objects.empty());
        return 0;
    }
    Require(IsPlayable(map));
    for (const MapObject& object : map.objects)
        CheckObject(object);
    if (map.objects.size() <= 32) {
        Diagnostics diagnostics;
        WorldState world;
        InitPhysics(world, diagnostics, nullptr);
        BuildMap(world, std::move(map));
        for (int i = 0; i < 3; ++i) {
            AnimatePlatforms(world, 1.0 / 60.0);
            StepSimulation(world, 1.0 / 60.0);
        }
    }
    return 0;
}
