// SpawnRegistry: registration, lookup and the built-in objects.
#include "world/SpawnRegistry.h"

#include "app/EngineContext.h"
#include "diagnostics/Log.h"
#include "world/PhysicsWorld.h"

#include <algorithm>

namespace {

constexpr float kCubeMass = 10.0f;
constexpr float kCubeHalfExtent = 0.3f;

} // namespace

bool RegisterSpawnable(SpawnRegistry& registry, std::wstring objectId, SpawnFactory factory)
{
    registry.push_back({std::move(objectId), factory});
    return true;
}

bool SpawnObjects(EngineContext& ctx, int32_t quantity, float x, float y, float z, const std::wstring& objectId)
{
    const auto entry = std::find_if(ctx.spawnRegistry.begin(), ctx.spawnRegistry.end(),
                                    [&](const SpawnableType& type) { return type.objectId == objectId; });
    if (entry == ctx.spawnRegistry.end()) {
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
        const btVector3 halfExtents(kCubeHalfExtent, kCubeHalfExtent, kCubeHalfExtent);
        AddEntity(ctx, CreateEntity(EntityKind::Cube, ShapeType::Box, kCubeMass, halfExtents, btVector3(x, y, z),
                                    ctx.dynamicsWorld->world.get()));
        return true;
    }
    if (objectId == L"test") {
        ctx.devConsole.AddLine(LineKind::Completion, L"callback test\n");
        return true;
    }
    return false;
}
