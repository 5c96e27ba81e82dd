// WorldState: the simulated world as the engine record holds it: the physics
// world with every entity, the ordered entity list, contact maps, the moving
// platforms' phase, player and camera, the spawn registry and the entity the
// camera orbits.
#pragma once

#include "world/ContactMaps.h"
#include "world/EntityList.h"
#include "world/PlayerCameraState.h"
#include "world/SpawnRegistry.h"

#include <memory>

struct Entity;
struct PhysicsWorld;

struct WorldState {
    WorldState();
    ~WorldState(); // releases the physics world and its entities
    WorldState(const WorldState&) = delete;
    WorldState& operator=(const WorldState&) = delete;

    std::unique_ptr<PhysicsWorld> dynamicsWorld;
    ContactMaps contactMaps;
    EntityList entityList;
    double platformPhase = 0.0;
    Player player;
    Camera camera;
    SpawnRegistry spawnRegistry;
    int cameraTargetIndex = 0;
    size_t spawnedEntities = 0; // objects spawn commands made (test objects too), against the spawn budget
};

// Creates an entity in the world and appends it to the entity list; null for
// a bad shape code.
Entity* AddEntity(WorldState& world, std::unique_ptr<Entity> entity);
