// StartingScene: building the scene and moving its platforms.
#include "world/StartingScene.h"

#include "world/WorldState.h"
#include "model/ModelImport.h"
#include "platform/Platform.h"
#include "world/PhysicsWorld.h"
#include "world/PlayerCamera.h"
#include "world/Simulation.h"

#include <cmath>
#include <numbers>

namespace {

constexpr size_t kTurningPlatform = 3;
constexpr size_t kSlidingPlatform = 4;
constexpr size_t kRisingPlatform = 5;

const btVector3 kNoInertia(0, 0, 0);
const btVector3 kPlatformHalfExtents(0.45f, 0.15f, 0.45f);

void AddStatic(WorldState& world, EntityKind kind, const btVector3& halfExtents, const btVector3& position)
{
    AddEntity(world, CreateEntity(kind, ShapeType::Box, 0.0f, halfExtents, position, kNoInertia, world.dynamicsWorld->world.get()));
}

void AddCube(WorldState& world, const btVector3& position)
{
    AddEntity(world, CreateCube(position, world.dynamicsWorld->world.get()));
}

} // namespace

void BuildStartingScene(WorldState& world, Diagnostics& diagnostics)
{
    AddStartingEntities(world);
    LoadModel(diagnostics, world.player.model, "chara.fbx");
    // The file's node tree is gone; its many small blocks go back too.
    Platform::ReturnFreedMemory();
}

void RestartWorld(WorldState& world)
{
    std::unique_ptr<btIDebugDraw> drawer = std::move(world.dynamicsWorld->debugDrawer);
    world.dynamicsWorld->world->setDebugDrawer(nullptr);
    world.entityList.clear();
    world.dynamicsWorld.reset(); // every entity and spawned cube goes with it
    world.contactMaps = {};
    world.spawnRegistry.clear();
    world.spawnedEntities = 0;
    world.platformPhase = 0.0;
    Model model = std::move(world.player.model);
    world.player = Player{};
    world.player.model = std::move(model);
    world.camera = Camera{};
    SeedCameraSmoothers(world.camera);
    CreatePhysicsWorld(world, std::move(drawer));
    AddStartingEntities(world);
}

void AddStartingEntities(WorldState& world)
{
    AddStatic(world, EntityKind::Wall, btVector3(0.3f, 2.0f, 5.0f), btVector3(-3, 1, -1));
    AddStatic(world, EntityKind::Platform, kPlatformHalfExtents, btVector3(0, 0.5f, 0));
    AddStatic(world, EntityKind::Platform, kPlatformHalfExtents, btVector3(3, 1, 0));
    AddStatic(world, EntityKind::Platform, kPlatformHalfExtents, btVector3(3, 2, 2));
    AddCube(world, btVector3(0, 6, 0));
    AddCube(world, btVector3(0, 40, 0));
    AddCube(world, btVector3(0, 80, 0));
    AddCube(world, btVector3(3, 4, 2));
}

void AnimatePlatforms(WorldState& world, double dt)
{
    world.platformPhase += dt * std::numbers::pi / 2.0;
    if (world.platformPhase >= 2.0 * std::numbers::pi)
        world.platformPhase = 0.0;
    const auto a = static_cast<float>(world.platformPhase);
    world.entityList[kTurningPlatform]->SetTransform(Multiply(RotationY(a), Translation(0, 0.5f, 0)));
    world.entityList[kSlidingPlatform]->SetTransform(Translation(3, 1, std::sin(a)));
    world.entityList[kRisingPlatform]->SetTransform(Translation(3, 1 - 0.5f * std::sin(a), 2));
}
