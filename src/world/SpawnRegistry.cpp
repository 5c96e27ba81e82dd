// SpawnRegistry: registration, lookup and the built-in objects.
#include "world/SpawnRegistry.h"

#include "world/PhysicsWorld.h"
#include "world/WorldState.h"

#include <algorithm>

bool RegisterSpawnable(SpawnRegistry& registry, std::wstring objectId, SpawnFactory factory)
{
    registry.push_back({std::move(objectId), factory});
    return true;
}

bool SpawnObjects(WorldState& world, const LineSink& reply, int32_t quantity, float x, float y, float z, const std::wstring& objectId)
{
    const auto entry = std::find_if(world.spawnRegistry.begin(), world.spawnRegistry.end(),
                                    [&](const SpawnableType& type) { return type.objectId == objectId; });
    if (entry == world.spawnRegistry.end()) {
        reply(LineKind::Warning, L"Unrecognized object id: '" + objectId + L"'\n");
        return false;
    }
    bool handled = false;
    for (int32_t i = 0; i < quantity; ++i)
        handled = entry->factory(world, reply, objectId, x, y, z);
    return handled;
}

bool SpawnBuiltinObject(WorldState& world, const LineSink& reply, std::wstring objectId, float x, float y, float z)
{
    if (objectId == L"cube") {
        AddEntity(world, CreateCube(btVector3(x, y, z), world.dynamicsWorld->world.get()));
        return true;
    }
    if (objectId == L"test") {
        reply(LineKind::Completion, L"callback test\n");
        return true;
    }
    return false;
}
