// Spawning: the spawn command's placement and budget, and the built-in
// objects.
#include "world/Spawning.h"

#include "world/Entity.h"
#include "world/PhysicsWorld.h"
#include "world/SpawnRegistry.h"
#include "world/WorldState.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kRestTolerance = 1e-4f; // the ground is at y = 0

// Whether anything but the ground plane stands in a cube-sized box at `centre`
// (the player, a wall, a platform, a cube spawned before, one of this spawn).
struct SomethingInCell : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override
    {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        found = found || object->getCollisionShape()->getShapeType() != STATIC_PLANE_PROXYTYPE;
        return !found;
    }
    bool found = false;
};

bool CellTaken(WorldState& world, const btVector3& centre)
{
    // A cube's own size: neighbours that only touch it do not count.
    const btVector3 half(kCubeHalfExtent, kCubeHalfExtent, kCubeHalfExtent);
    SomethingInCell probe;
    world.dynamicsWorld->broadphase->aabbTest(centre - half, centre + half, probe);
    return probe.found;
}

} // namespace

bool SpawnObjects(WorldState& world, const LineSink& reply, int32_t quantity, float x, float y, float z, const std::wstring& objectId)
{
    const auto entry = std::find_if(world.spawnRegistry.begin(), world.spawnRegistry.end(),
                                    [&](const SpawnableType& type) { return type.objectId == objectId; });
    if (entry == world.spawnRegistry.end()) {
        reply(LineKind::Warning, L"Unrecognized object id: '" + objectId + L"'\n");
        return false;
    }
    if (quantity > 1 && !(std::abs(x) <= kSpawnReach && std::abs(z) <= kSpawnReach)) {
        reply(LineKind::Warning, L"Spawn refused: past " + std::to_wstring(static_cast<int>(kSpawnReach)) +
                                     L" m from the origin in X or Z the cubes of one spawn cannot stand apart\n");
        return false;
    }
    if (quantity > 0 && world.spawnedEntities + static_cast<size_t>(quantity) > kSpawnBudget) {
        reply(LineKind::Warning, L"Spawn refused: the world takes " + std::to_wstring(kSpawnBudget) +
                                     L" spawned objects at most and holds " + std::to_wstring(world.spawnedEntities) +
                                     L"\n");
        return false;
    }
    bool handled = false;
    size_t made = 0;
    int32_t cell = 0;
    for (int32_t i = 0; i < quantity; ++i) {
        btVector3 at;
        do {
            const Float3 offset = LatticeCell(cell++);
            at = btVector3(x + offset.x, y, z + offset.z);
        } while (CellTaken(world, at) && cell < kSpawnCellLimit);
        handled = entry->factory(world, reply, objectId, at.x(), at.y(), at.z());
        made += handled ? 1 : 0;
    }
    world.spawnedEntities += made;
    return handled;
}

bool SpawnBuiltinObject(WorldState& world, const LineSink& reply, std::wstring objectId, float x, float y, float z)
{
    if (objectId == L"cube") {
        Entity* cube = AddEntity(world, CreateCube(btVector3(x, y, z), world.dynamicsWorld->world.get()));
        // A cube put down on the ground in a free cell is at rest already:
        // it starts asleep instead of being solved for two seconds first.
        // Anything that touches it wakes it.
        if (cube != nullptr && std::abs(y - kCubeHalfExtent) < kRestTolerance)
            cube->body->setActivationState(ISLAND_SLEEPING);
        return true;
    }
    if (objectId == L"test") {
        reply(LineKind::Completion, L"callback test\n");
        return true;
    }
    return false;
}
