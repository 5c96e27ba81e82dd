// veltrane-bench-physics: the engine's physics world (RestAwareDynamicsWorld)
// next to Bullet's own btDiscreteDynamicsWorld holding the same bodies, a
// ground plane and the engine's cubes, stepped in 60 Hz updates (four 1/240 s
// sub-steps), one update of each in turn. Scenes: piles of 10, 100 and 1000
// cubes dropped together, timed while they settle; grids of 1000 and 10,000
// cubes 1.5 m apart, timed once they sleep:
//   scene=NAME cubes=N restaware_ms=R [p10 p90] bullet_ms=B [p10 p90] ratio=R/B awake=A
// R and B are milliseconds per update, medians of the timed updates; A counts
// the bodies the engine's world still steps at the end.
// Then a 5 x 5 x 40 column of cubes dropped in both worlds until every cube
// sleeps (40 s at most), compared bit for bit after each update, with the
// heap each leaves (mean distance from the column's axis, cubes resting on
// cubes, tallest cube) and the time until all sleep:
//   scene=column_5x5x40 updates=U first_difference=K|none restaware: radius=R on_cubes=C top=T sleep_s=S bullet: ...
// Then the engine's own update (its world and the contact maps) over the
// piles, counting the heap allocations its bookkeeping makes once the maps
// have their size (expected 0):
//   cubes=N engine_allocations_during_updates=K
// Bullet allocates through its own aligned allocator, so the count made
// through operator new is the engine's containers.
#include "BenchStats.h"
#include <cmath>
#include <string>
#include "app/EngineContext.h"
#include "support/CountingNew.h"
#include "world/PhysicsWorld.h"
#include "world/SpawnRegistry.h"
#include "maps/MapLoading.h"
#include "world/Simulation.h"
#include "world/Spawning.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kUpdate = 1.0 / 60.0; // four sub-steps

// A ground plane and cubes in a world of type W.
template <typename W>
struct BareWorld {
    BareWorld()
        : world(std::make_unique<W>(&dispatcher, &broadphase, &solver, &configuration))
    {
        world->setGravity(btVector3(0, -10, 0));
        world->setForceUpdateAllAabbs(false);
        entities.push_back(CreateEntity(EntityKind::Ground, ShapeType::Plane, 0, btVector3(0, 1, 0),
                                        btVector3(0, -1, 0), world.get()));
    }
    ~BareWorld()
    {
        for (const auto& entity : entities)
            entity->world = nullptr;
        world.reset();
    }
    void AddCube(const btVector3& at) { entities.push_back(CreateCube(at, world.get())); }
    void Step() { world->stepSimulation(static_cast<btScalar>(kUpdate), kMaxSubSteps, kFixedSubStep); }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::vector<std::unique_ptr<Entity>> entities;
    std::unique_ptr<W> world;
};

using Placement = std::function<btVector3(int)>;

// Ten by ten cubes a layer, 0.65 m apart, layers 0.65 m apart from 1 m up.
btVector3 InPile(int i)
{
    return {0.5f + 0.65f * static_cast<float>(i % 10), 1.0f + 0.65f * static_cast<float>(i / 100),
            -3.0f + 0.65f * static_cast<float>((i / 10) % 10)};
}

// A square grid 1.5 m apart, each cube standing on the ground.
Placement OnGrid(int cubes)
{
    int side = 1;
    while (side * side < cubes)
        ++side;
    return [side](int i) {
        return btVector3(1.5f * static_cast<float>(i % side), kCubeHalfExtent, 1.5f * static_cast<float>(i / side));
    };
}

double Milliseconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

bool AllAsleep(const btDiscreteDynamicsWorld& world)
{
    const btCollisionObjectArray& objects = world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i)
        if (objects[i]->isActive())
            return false;
    return true;
}

// Both worlds with the same cubes; `settled` steps them until every cube
// sleeps (20 s at most) before the timed updates.
void Compare(const std::string& name, int cubes, const Placement& place, bool settled, int updates)
{
    BareWorld<RestAwareDynamicsWorld> restAware;
    BareWorld<btDiscreteDynamicsWorld> bullet;
    for (int i = 0; i < cubes; ++i) {
        restAware.AddCube(place(i));
        bullet.AddCube(place(i));
    }
    for (int update = 0; settled && update < 20 * 60 && !(AllAsleep(*restAware.world) && AllAsleep(*bullet.world)); ++update) {
        restAware.Step();
        bullet.Step();
    }
    std::vector<double> restAwareMs, bulletMs;
    for (int update = 0; update < updates; ++update) {
        restAwareMs.push_back(Milliseconds([&] { restAware.Step(); }));
        bulletMs.push_back(Milliseconds([&] { bullet.Step(); }));
    }
    const double r = Percentile(restAwareMs, 0.5);
    const double b = Percentile(bulletMs, 0.5);
    std::printf("scene=%s cubes=%d restaware_ms=%.4f [%.4f %.4f] bullet_ms=%.4f [%.4f %.4f] ratio=%.3f awake=%zu\n",
                name.c_str(), cubes, r, Percentile(restAwareMs, 0.1), Percentile(restAwareMs, 0.9), b,
                Percentile(bulletMs, 0.1), Percentile(bulletMs, 0.9), r / b, restAware.world->AwakeBodies().size());
    std::fflush(stdout);
}

void CountEngineAllocations(int cubes)
{
    EngineContext ctx;
    InitPhysics(ctx.world, ctx.diagnostics, nullptr);
    BuildStartingScene(ctx.world, ctx.diagnostics);
    for (int i = 0; i < cubes; ++i) {
        const btVector3 at = InPile(i);
        SpawnObjects(ctx.world, {}, 1, at.x(), at.y(), at.z(), L"cube");
    }
    for (int update = 0; update < 300; ++update) // the pile settles, the maps reach their size
        StepSimulation(ctx.world, kUpdate);
    const long before = AllocationCount();
    for (int update = 0; update < 100; ++update)
        StepSimulation(ctx.world, kUpdate);
    std::printf("cubes=%d engine_allocations_during_updates=%ld\n", cubes, AllocationCount() - before);
    std::fflush(stdout);
}

// The heap a world left: mean horizontal distance of the cubes from the
// column's axis, cubes above the first layer, the highest cube's centre.
template <typename W>
std::string Heap(const BareWorld<W>& world, double sleepSeconds)
{
    double radius = 0, top = 0;
    int onCubes = 0, cubes = 0;
    for (size_t i = 1; i < world.entities.size(); ++i) {
        const btVector3 at = world.entities[i]->body->getWorldTransform().getOrigin();
        radius += std::hypot(at.x() - 1.24, at.z() - 1.24);
        onCubes += at.y() > 2.5f * kCubeHalfExtent ? 1 : 0;
        top = std::max(top, static_cast<double>(at.y()));
        ++cubes;
    }
    char text[160];
    std::snprintf(text, sizeof text, "radius=%.2f on_cubes=%d top=%.2f sleep_s=%.1f", radius / cubes, onCubes, top,
                  sleepSeconds);
    return text;
}

bool SameBits(const btCollisionObject& a, const btCollisionObject& b)
{
    const btTransform& x = a.getWorldTransform();
    const btTransform& y = b.getWorldTransform();
    return x.getOrigin() == y.getOrigin() && x.getBasis()[0] == y.getBasis()[0] && x.getBasis()[1] == y.getBasis()[1] &&
           x.getBasis()[2] == y.getBasis()[2];
}

void DropColumn()
{
    BareWorld<RestAwareDynamicsWorld> restAware;
    BareWorld<btDiscreteDynamicsWorld> bullet;
    for (int i = 0; i < 1000; ++i) {
        const int layer = i / 25; // each layer a little off the one below
        const btVector3 at(0.62f * static_cast<float>(i % 5) + 0.05f * static_cast<float>(layer % 3),
                           kCubeHalfExtent + 0.01f + 0.62f * static_cast<float>(layer),
                           0.62f * static_cast<float>((i / 5) % 5) + 0.04f * static_cast<float>(layer % 2));
        restAware.AddCube(at);
        bullet.AddCube(at);
    }
    int firstDifference = -1, update = 0;
    double restAwareSleep = -1, bulletSleep = -1;
    for (; update < 40 * 60 && (restAwareSleep < 0 || bulletSleep < 0); ++update) {
        restAware.Step();
        bullet.Step();
        for (size_t i = 1; firstDifference < 0 && i < restAware.entities.size(); ++i)
            if (!SameBits(*restAware.entities[i]->body, *bullet.entities[i]->body))
                firstDifference = update;
        if (restAwareSleep < 0 && AllAsleep(*restAware.world))
            restAwareSleep = (update + 1) * kUpdate;
        if (bulletSleep < 0 && AllAsleep(*bullet.world))
            bulletSleep = (update + 1) * kUpdate;
    }
    std::printf("scene=column_5x5x40 updates=%d first_difference=%s restaware: %s bullet: %s\n", update,
                firstDifference < 0 ? "none" : std::to_string(firstDifference).c_str(),
                Heap(restAware, restAwareSleep).c_str(), Heap(bullet, bulletSleep).c_str());
    std::fflush(stdout);
}

} // namespace

int main()
{
    for (int cubes : {10, 100, 1000})
        Compare("pile", cubes, InPile, false, std::max(60, 6000 / cubes));
    for (int cubes : {1000, 10000})
        Compare("grid_resting", cubes, OnGrid(cubes), true, 200);
    DropColumn();
    for (int cubes : {10, 100, 1000})
        CountEngineAllocations(cubes);
    return 0;
}
