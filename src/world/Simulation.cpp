// Simulation: start-up of the Bullet world, its fixed-rate stepping and the
// scene reset.
#include "world/Simulation.h"

#include "diagnostics/Log.h"
#include "world/ContactMaps.h"
#include "world/Entity.h"
#include "world/PhysicsWorld.h"
#include "world/SpawnRegistry.h"
#include "world/Spawning.h"
#include "world/WorldState.h"

namespace {

constexpr float kCameraSphereMass = 0.0f;

bool IsDynamicSleeper(const btBroadphaseProxy& proxy)
{
    const auto* body = btRigidBody::upcast(static_cast<const btCollisionObject*>(proxy.m_clientObject));
    return body != nullptr && !body->isStaticOrKinematicObject() && body->getActivationState() == ISLAND_SLEEPING;
}

// A sleeper's pairs whose bounds no longer meet. The broadphase drops such
// pairs a few at a time, and until then a pair ties the sleeper into the
// island of the other body, which wakes it.
struct StaleSleeperPairs : btOverlapCallback {
    bool processOverlap(btBroadphasePair& pair) override
    {
        const btBroadphaseProxy& a = *pair.m_pProxy0;
        const btBroadphaseProxy& b = *pair.m_pProxy1;
        return (IsDynamicSleeper(a) || IsDynamicSleeper(b)) &&
               !TestAabbAgainstAabb2(a.m_aabbMin, a.m_aabbMax, b.m_aabbMin, b.m_aabbMax);
    }
};

} // namespace

void AddCameraSphere(WorldState& state)
{
    state.camera.cameraSphere = state.dynamicsWorld->Keep(CreateEntity(EntityKind::CameraSphere, ShapeType::Sphere,
                                                                       kCameraSphereMass, btVector3(0.1f, 0, 0),
                                                                       btVector3(0, -1, 0), state.dynamicsWorld->world.get()));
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

void ResetEntities(WorldState& world)
{
    RestartCourse(world.course);
    bool sleepers = false;
    for (Entity* entity : world.entityList) {
        entity->ResetToStart();
        sleepers = sleepers || entity->startsAsleep;
    }
    // A body's first bounds after the reset would sweep from where it was to
    // its start and wake any sleeper on the way. Without sleepers every body
    // is awake after a reset, nothing is woken, and the steps stay as
    // recorded demos played them.
    if (!sleepers)
        return;
    for (Entity* entity : world.entityList)
        entity->ForgetSweep();
    StaleSleeperPairs stale;
    btDiscreteDynamicsWorld& physics = *world.dynamicsWorld->world;
    physics.getPairCache()->processAllOverlappingPairs(&stale, physics.getDispatcher());
}
