// SpawnRegistry: registration, lookup and the built-in objects.
#include "world/SpawnRegistry.h"

#include "app/EngineContext.h"
#include "diagnostics/Log.h"
#include "world/PhysicsWorld.h"

#include <algorithm>

bool RegisterSpawnable(SpawnRegistry& registry, std::wstring objectId, SpawnFactory factory)
{
    registry.push_back({std::move(objectId), factory});
    return true;
}

bool SpawnObjects(EngineContext& ctx, int32_t quantity, float x, float y, float z, const std::wstring& objectId)
{
    const auto entry = std::find_if(ctx.world.spawnRegistry.begin(), ctx.world.spawnRegistry.end(),
                                    [&](const SpawnableType& type) { return type.objectId == objectId; });
    if (entry == ctx.world.spawnRegistry.end()) {
        ctx.devConsole.AddLine(LineKind::Warning, L"Unrecognized object id: '" + objectId + L"'\n");
        return false;
    }
    bool handled = false;
    for (int32_t i = 0; i < quantity; ++i)
        handled = entry->factory(ctx, objectId, x, y, z);
    return handled;
}

bool SpawnBuiltinObject(EngineContext& ctx, std::wstring objectId, float x, float y, float z)
{
    if (objectId == L"cube") {
        AddEntity(ctx.world, CreateCube(btVector3(x, y, z), ctx.world.dynamicsWorld->world.get()));
        return true;
    }
    if (objectId == L"test") {
        ctx.devConsole.AddLine(LineKind::Completion, L"callback test\n");
        return true;
    }
    return false;
}
