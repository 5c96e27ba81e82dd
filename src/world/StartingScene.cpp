// StartingScene: the built-in scene and worlds made anew.
#include "world/StartingScene.h"

#include "core/StartMap.h"
#include "world/PhysicsWorld.h"
#include "world/PlayerCamera.h"
#include "world/Simulation.h"
#include "world/WorldState.h"

namespace {

const btVector3 kPlatformHalfExtents(0.45f, 0.15f, 0.45f);

MapObject StaticBox(EntityKind kind, const btVector3& halfExtents, const btVector3& position)
{
    MapObject box;
    box.kind = kind;
    box.dimensions = halfExtents;
    box.start = btTransform(btQuaternion::getIdentity(), position);
    return box;
}

MapObject PlatformObject(const btVector3& position, MotionKind kind, const btVector3& axis, const btVector3& centre,
                   float amplitude)
{
    MapObject platform = StaticBox(EntityKind::Platform, kPlatformHalfExtents, position);
    platform.motion = {kind, axis, centre, amplitude, 4.0, 0.0};
    return platform;
}

MapObject Cube(const btVector3& position)
{
    MapObject cube;
    cube.mass = 10.0f;
    cube.start = btTransform(btQuaternion::getIdentity(), position);
    return cube;
}

} // namespace

WorldMap BuiltinStartMap()
{
    const btVector3 up(0, 1, 0);
    return {kStartMapName,
            {GroundObject(0.0f), PlayerObject(btVector3(1, 0.3f, -1)),
             StaticBox(EntityKind::Wall, btVector3(0.3f, 2.0f, 5.0f), btVector3(-3, 1, -1)),
             PlatformObject(btVector3(0, 0.5f, 0), MotionKind::Turn, up, btVector3(0, 0.5f, 0), 1.0f),
             PlatformObject(btVector3(3, 1, 0), MotionKind::Slide, btVector3(0, 0, 1), btVector3(3, 1, 0), 1.0f),
             PlatformObject(btVector3(3, 2, 2), MotionKind::Slide, up, btVector3(3, 1, 2), -0.5f),
             Cube(btVector3(0, 6, 0)), Cube(btVector3(0, 40, 0)), Cube(btVector3(0, 80, 0)), Cube(btVector3(3, 4, 2))}};
}

void ReplaceWorld(WorldState& world, WorldMap map)
{
    std::unique_ptr<btIDebugDraw> drawer = std::move(world.dynamicsWorld->debugDrawer);
    world.dynamicsWorld->world->setDebugDrawer(nullptr);
    world.entityList.clear();
    world.platforms.clear();
    world.dynamicsWorld.reset(); // every entity and spawned cube goes with it
    world.contactMaps = {};
    world.spawnRegistry.clear();
    world.spawnedEntities = 0;
    Model model = std::move(world.player.model);
    world.player = Player{};
    world.player.model = std::move(model);
    world.camera = Camera{};
    SeedCameraSmoothers(world.camera);
    CreatePhysicsWorld(world, std::move(drawer));
    BuildMap(world, std::move(map));
}

void RestartWorld(WorldState& world)
{
    WorldMap map = std::move(world.map);
    ReplaceWorld(world, std::move(map));
}
