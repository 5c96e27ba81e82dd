// WorldState: the simulated world as the engine record holds it: the physics
// world with every entity, the ordered entity list, contact maps, the map it
// was built from and its moving platforms, player and camera, the spawn registry and the entity the
// camera orbits.
#pragma once

#include "world/ContactMaps.h"
#include "world/Course.h"
#include "world/EntityList.h"
#include "world/PlayerCameraState.h"
#include "world/SpawnRegistry.h"
#include "world/MapObject.h"
#include "world/SoundEvents.h"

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
    WorldMap map;                          // what the world was built from; R and record go back to it
    std::vector<MovingPlatform> platforms; // in entity order
    Player player;
    Camera camera;
    SpawnRegistry spawnRegistry;
    int cameraTargetIndex = 0;
    size_t spawnedEntities = 0; // objects spawn commands made (test objects too), against the spawn budget
    CourseState course;         // the map's checkpoints reached and its fall height
    WorldHearing hearing;       // the sounds it made for the audio to take
    uint64_t generation = 0;    // how many times the world was made anew: the audio starts over on a change
};

// Creates an entity in the world and appends it to the entity list; null for
// a bad shape code.
Entity* AddEntity(WorldState& world, std::unique_ptr<Entity> entity);
