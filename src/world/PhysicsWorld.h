// PhysicsWorld: the Bullet dynamics world and the library objects it is built
// on, with every entity's storage.
//
// The world steps at a fixed 1/240 s, at most 10 sub-steps per update, and
// each sub-step works on the awake bodies alone (RestAwareDynamicsWorld);
// after the sub-steps of an update the contact maps are rebuilt. Everything is
// released in reverse order of creation when the engine state goes away:
// entities, world, solver, broadphase, dispatcher, configuration, debug
// drawer.
#pragma once

#include "platform/StatusCodes.h"
#include "world/Entity.h"
#include "world/RestAwareDynamicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>


inline constexpr btScalar kFixedSubStep = btScalar(1.0) / btScalar(240.0);
inline constexpr int kMaxSubSteps = 10;

struct PhysicsWorld {
    // Attaches `debugDrawer`, made before the world, in wireframe mode; a world
    // without one draws nothing.
    explicit PhysicsWorld(std::unique_ptr<btIDebugDraw> debugDrawer);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Takes an entity over for the rest of the run; returns it.
    Entity* Keep(std::unique_ptr<Entity> entity);

    std::unique_ptr<btIDebugDraw> debugDrawer;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<RestAwareDynamicsWorld> world;
    std::vector<std::unique_ptr<Entity>> entities; // every entity, listed or not
};
