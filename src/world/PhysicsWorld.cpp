// PhysicsWorld: start-up of the Bullet world and its fixed-rate stepping.
#include "world/PhysicsWorld.h"

#include "diagnostics/Log.h"
#include "world/ContactMaps.h"
#include "world/SpawnRegistry.h"
#include "world/WorldState.h"

namespace {

constexpr float kGroundMass = 0.0f;
constexpr float kPlayerMass = 100.0f;
constexpr float kCameraSphereMass = 0.0f;

void CreateFirstEntities(WorldState& state)
{
    btDiscreteDynamicsWorld* world = state.dynamicsWorld->world.get();
    AddEntity(state, CreateEntity(EntityKind::Ground, ShapeType::Plane, kGroundMass, btVector3(0, 1, 0), btVector3(0, -1, 0),
                                btVector3(0, 0, 0), world));
    state.player.entity = AddEntity(state, CreateEntity(EntityKind::Player, ShapeType::Cylinder, kPlayerMass, btVector3(0.1f, 0.3f, 0.1f),
                                                    btVector3(1, 0.3f, -1), world));
    state.cameraTargetIndex = static_cast<int>(state.entityList.size()) - 1;
    state.camera.cameraSphere = state.dynamicsWorld->Keep(
        CreateEntity(EntityKind::CameraSphere, ShapeType::Sphere, kCameraSphereMass, btVector3(0.1f, 0, 0), btVector3(0, -1, 0), world));
}

// Says yes to every pair, which the pair cache then removes.
struct RemoveEveryPair : btOverlapCallback {
    bool processOverlap(btBroadphasePair&) override { return true; }
};

} // namespace

PhysicsWorld::PhysicsWorld(std::unique_ptr<btIDebugDraw> drawer)
    : debugDrawer(std::move(drawer)),
      configuration(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher(std::make_unique<btCollisionDispatcher>(configuration.get())),
      broadphase(std::make_unique<btDbvtBroadphase>()),
      solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world(std::make_unique<RestAwareDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                     configuration.get()))
{
    if (!debugDrawer)
        return;
    debugDrawer->setDebugMode(btIDebugDraw::DBG_DrawWireframe);
    world->setDebugDrawer(debugDrawer.get());
}

PhysicsWorld::~PhysicsWorld()
{
    // Removing a body scans every broadphase pair, and the world's own
    // teardown does the same per body: with thousands of cubes that took
    // seconds. The pairs go first in one pass, then the world with its
    // bodies still in it, and the bodies last, no longer in any world.
    if (world) {
        RemoveEveryPair removeEveryPair;
        world->getPairCache()->processAllOverlappingPairs(&removeEveryPair, dispatcher.get());
    }
    for (const auto& entity : entities)
        entity->world = nullptr;
    world.reset();
    entities.clear();
    solver.reset();
    broadphase.reset();
    dispatcher.reset();
    configuration.reset();
    debugDrawer.reset();
}

Entity* PhysicsWorld::Keep(std::unique_ptr<Entity> entity)
{
    if (!entity)
        return nullptr;
    entities.push_back(std::move(entity));
    return entities.back().get();
}

HRESULT InitPhysics(WorldState& state, Diagnostics& diagnostics, std::unique_ptr<btIDebugDraw> debugDrawer)
{
    Log(diagnostics, LineKind::Progress, true, L"Initializing physics...");
    CreatePhysicsWorld(state, std::move(debugDrawer));
    Log(diagnostics, LineKind::Completion, false, L" done!\n");
    return S_OK;
}

void CreatePhysicsWorld(WorldState& state, std::unique_ptr<btIDebugDraw> debugDrawer)
{
    state.dynamicsWorld = std::make_unique<PhysicsWorld>(std::move(debugDrawer));
    state.dynamicsWorld->world->setGravity(btVector3(0, -10, 0));
    // Sleeping and static bodies keep their bounds; bodies moved by hand
    // refresh their own (Entity::UpdateBounds). Thousands of resting cubes
    // then cost nothing here.
    state.dynamicsWorld->world->setForceUpdateAllAabbs(false);
    CreateFirstEntities(state);
    RegisterSpawnable(state.spawnRegistry, L"test", &SpawnBuiltinObject);
    RegisterSpawnable(state.spawnRegistry, L"cube", &SpawnBuiltinObject);
}

void StepSimulation(WorldState& world, double dt)
{
    btDiscreteDynamicsWorld& physics = *world.dynamicsWorld->world;
    // Nothing reads the contact maps between sub-steps, so one rebuild after
    // the last serves: with thousands of resting cubes a rebuild per sub-step
    // was nearly half of the update.
    if (physics.stepSimulation(static_cast<btScalar>(dt), kMaxSubSteps, kFixedSubStep) > 0)
        RebuildContactMaps(world.contactMaps, physics);
}

Entity* AddEntity(WorldState& world, std::unique_ptr<Entity> entity)
{
    Entity* kept = world.dynamicsWorld->Keep(std::move(entity));
    if (kept != nullptr)
        world.entityList.push_back(kept);
    return kept;
}
