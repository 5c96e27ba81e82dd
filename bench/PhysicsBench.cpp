// veltrane-bench-physics: the cost of the engine's physics work per update
// (fixed sub-steps with the contact-map rebuild after each) next to Bullet
// stepping the same world without the callback, for piles of 10, 100 and
// 1000 cubes over the starting scene. One line per size:
//   cubes=N engine_ms=E bullet_ms=B ratio=R
// E and B are milliseconds per update, medians of repeated runs; R = E / B.
// A second line counts the heap allocations the engine's bookkeeping made
// while the measured updates ran (expected 0 once the maps have their size);
// Bullet allocates through its own aligned allocator, so the count made
// through operator new is the engine's containers.
#include "app/EngineContext.h"
#include "support/CountingNew.h"
#include "world/PhysicsWorld.h"
#include "world/SpawnRegistry.h"
#include "world/StartingScene.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr double kUpdate = 1.0 / 60.0; // four sub-steps
constexpr int kRuns = 9;
constexpr int kSettleUpdates = 300;

void BuildPile(EngineContext& ctx, int cubes)
{
    InitPhysics(ctx.world, ctx.diagnostics, nullptr);
    BuildStartingScene(ctx.world, ctx.diagnostics);
    for (int i = 0; i < cubes; ++i) {
        const float x = 0.5f + 0.65f * static_cast<float>(i % 10);
        const float z = -3.0f + 0.65f * static_cast<float>((i / 10) % 10);
        const float y = 1.0f + 0.65f * static_cast<float>(i / 100);
        SpawnObjects(ctx.world, {}, 1, x, y, z, L"cube");
    }
}

// Milliseconds per update over `updates` updates.
double TimeUpdates(EngineContext& ctx, int updates)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < updates; ++i)
        StepSimulation(ctx.world, kUpdate);
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / updates;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void Measure(int cubes)
{
    EngineContext engine;
    EngineContext bullet;
    BuildPile(engine, cubes);
    BuildPile(bullet, cubes);
    bullet.world.dynamicsWorld->world->setInternalTickCallback(nullptr);

    const int updates = std::max(10, 2000 / cubes);
    TimeUpdates(engine, kSettleUpdates); // the pile settles, the maps reach their size
    TimeUpdates(bullet, kSettleUpdates);

    std::vector<double> engineMs, bulletMs;
    long engineAllocations = 0;
    for (int run = 0; run < kRuns; ++run) {
        const long before = AllocationCount();
        engineMs.push_back(TimeUpdates(engine, updates));
        engineAllocations += AllocationCount() - before;
        bulletMs.push_back(TimeUpdates(bullet, updates));
    }
    const double e = Median(engineMs);
    const double b = Median(bulletMs);
    std::printf("cubes=%d engine_ms=%.4f bullet_ms=%.4f ratio=%.4f\n", cubes, e, b, e / b);
    std::printf("cubes=%d engine_allocations_during_updates=%ld\n", cubes, engineAllocations);
}

} // namespace

int main()
{
    for (int cubes : {10, 100, 1000})
        Measure(cubes);
    return 0;
}
