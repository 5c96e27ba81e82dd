// ReplaceWorld: the old world released whole, a fresh one built from a map.
#include "world/ReplaceWorld.h"

#include "world/PhysicsWorld.h"
#include "world/PlayerCamera.h"
#include "world/Simulation.h"
#include "world/WorldMap.h"
#include "world/WorldState.h"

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
    world.player = Player{};
    world.camera = Camera{};
    SeedCameraSmoothers(world.camera);
    world.hearing = WorldHearing{};
    ++world.generation;
    CreatePhysicsWorld(world, std::move(drawer));
    BuildMap(world, std::move(map));
}
