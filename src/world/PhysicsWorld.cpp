// PhysicsWorld: the Bullet world's objects, made and released in order.
#include "world/PhysicsWorld.h"

namespace {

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
