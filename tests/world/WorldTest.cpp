// The physics world, its entities and the starting scene, on the real Bullet
// world, headless.
#include "support/WorldFixture.h"
#include "world/PhysicsWorld.h"
#include "world/SpawnRegistry.h"
#include "world/WorldMap.h"
#include "world/Simulation.h"
#include "world/Spawning.h"

#include <gtest/gtest.h>

#include <limits>
#include <numbers>

namespace {

// The lines a spawn writes, with their kinds.
struct ReplyRecorder {
    // The sink hands back the pointer it was built with, so the cast recovers the recorder. The
    // text is copied into a string, and the view need not outlive the call.
    static void Write(void* recorder, LineKind kind, std::wstring_view text)
    {
        static_cast<ReplyRecorder*>(recorder)->lines.emplace_back(kind, text);
    }
    // The sink carries this object's address, so the recorder must stay in place and outlive each
    // spawn call that writes to it.
    LineSink Sink() { return {&Write, this}; }
    std::vector<std::pair<LineKind, std::wstring>> lines;
};

// Each test gets a fresh fixture, so changes to the world do not leak between tests. Tests index
// the starting list directly: 0 ground, 1 player, 2 wall, 3 to 5 platforms, 6 to 9 cubes. Spawned
// entities begin at 10.
class World : public testing::Test {
protected:
    void SetUp() override { StartWorld(world, diagnostics); }

    // Steps `seconds` of simulation in 60 Hz updates, platforms moving.
    void Simulate(double seconds)
    {
        // The cast drops a partial update: 0.5 s gives 30 updates, 25 s gives 1500.
        for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
            // Platforms move before the step, so the bodies are solved against the platforms' new
            // places. With 1/240 s sub-steps, one update takes about four, well under the cap of
            // ten, so no time is lost here.
            AnimatePlatforms(world, 1.0 / 60.0);
            StepSimulation(world, 1.0 / 60.0);
        }
    }

    btVector3 PositionOf(size_t index) const
    {
        // The translation sits in the fourth row of the matrix, not the fourth column. An index
        // past the list makes at() throw.
        const Matrix4x4 m = world.entityList.at(index)->GetWorldMatrix();
        return {m.m[3][0], m.m[3][1], m.m[3][2]};
    }

    // Declared before the world, so it is destroyed after it.
    Diagnostics diagnostics;
    WorldState world;
};

// The library's shape type for each of the engine's shape codes.
constexpr int kBulletShapeTypes[] = {STATIC_PLANE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE,
                                     CYLINDER_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE};

struct EntityRow {
    EntityKind kind;
    ShapeType shape;
    float mass;
    // What the three numbers mean depends on the shape. For a box they are half extents, so a cube
    // with 0.3 is 0.6 wide.
    btVector3 dimensions;
    btVector3 position;
    int collisionFlags;
};

TEST_F(World, StartingSceneHoldsTheTenEntities)
{
    // The order matters as much as the values, because other tests reach these entities by index.
    const EntityRow rows[] = {
        {EntityKind::Ground, ShapeType::Plane, 0, {0, 1, 0}, {0, -1, 0}, btCollisionObject::CF_STATIC_OBJECT},
        {EntityKind::Player, ShapeType::Cylinder, 100, {0.1f, 0.3f, 0.1f}, {1, 0.3f, -1}, btCollisionObject::CF_CHARACTER_OBJECT},
        {EntityKind::Wall, ShapeType::Box, 0, {0.3f, 2, 5}, {-3, 1, -1}, btCollisionObject::CF_STATIC_OBJECT},
        {EntityKind::Platform, ShapeType::Box, 0, {0.45f, 0.15f, 0.45f}, {0, 0.5f, 0}, btCollisionObject::CF_KINEMATIC_OBJECT},
        {EntityKind::Platform, ShapeType::Box, 0, {0.45f, 0.15f, 0.45f}, {3, 1, 0}, btCollisionObject::CF_KINEMATIC_OBJECT},
        {EntityKind::Platform, ShapeType::Box, 0, {0.45f, 0.15f, 0.45f}, {3, 2, 2}, btCollisionObject::CF_KINEMATIC_OBJECT},
        {EntityKind::Cube, ShapeType::Box, 10, {0.3f, 0.3f, 0.3f}, {0, 6, 0}, 0},
        {EntityKind::Cube, ShapeType::Box, 10, {0.3f, 0.3f, 0.3f}, {0, 40, 0}, 0},
        {EntityKind::Cube, ShapeType::Box, 10, {0.3f, 0.3f, 0.3f}, {0, 80, 0}, 0},
        {EntityKind::Cube, ShapeType::Box, 10, {0.3f, 0.3f, 0.3f}, {3, 4, 2}, 0},
    };
    // Stops the test on a wrong count, before the loop could read past the end of the list.
    ASSERT_EQ(world.entityList.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Entity& e = *world.entityList[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(e.kind, rows[i].kind);
        EXPECT_EQ(e.shapeType, rows[i].shape);
        // The table is indexed by the engine's shape code, so reordering the enum means reordering
        // the table too.
        EXPECT_EQ(e.shape->getShapeType(), kBulletShapeTypes[static_cast<int>(e.shapeType)]);
        EXPECT_EQ(e.mass, rows[i].mass);
        EXPECT_EQ(e.dimensions, rows[i].dimensions);
        // Nothing has been stepped yet, so positions can be compared exactly.
        EXPECT_EQ(PositionOf(i), rows[i].position);
        EXPECT_EQ(e.body->getCollisionFlags(), rows[i].collisionFlags);
    }
    EXPECT_EQ(world.entityList[1], world.player.entity);
    EXPECT_EQ(world.cameraTargetIndex, 1);
    EXPECT_EQ(world.dynamicsWorld->world->getNumCollisionObjects(), 11); // the camera sphere is not listed
    EXPECT_EQ(world.camera.cameraSphere->body->getCollisionFlags(), btCollisionObject::CF_NO_CONTACT_RESPONSE);
    EXPECT_EQ(world.dynamicsWorld->world->getGravity(), btVector3(0, -10, 0));
}

TEST_F(World, KindsSetTheirBodySettings)
{
    const btRigidBody& player = *world.player.entity->body;
    // The factor multiplies angular changes per axis, so zeros on X and Z keep the player upright
    // while Y stays free.
    EXPECT_EQ(player.getAngularFactor(), btVector3(0, 1, 0));
    EXPECT_EQ(player.getFriction(), 0.0f);
    // A sleeping body would not move on a velocity set without waking it, so the player must never
    // be put to sleep.
    EXPECT_EQ(player.getActivationState(), DISABLE_DEACTIVATION);
    EXPECT_EQ(world.entityList[2]->body->getCcdMotionThreshold(), 0.15f);
    EXPECT_EQ(world.entityList[2]->body->getCcdSweptSphereRadius(), 0.03f);
    // Bullet derives a kinematic body's velocity from its motion just while it is awake. A
    // sleeping platform would not carry what stands on it.
    EXPECT_EQ(world.entityList[3]->body->getActivationState(), DISABLE_DEACTIVATION);
    // For mass 10 and width 0.6 the box formula gives 10 / 12 * (0.36 + 0.36) = 0.6. With zero
    // inertia Bullet would not let the cube turn at all.
    EXPECT_GT(world.entityList[6]->localInertia.x(), 0.0f); // computed for cubes
}

TEST_F(World, PlayerTurnsOnlyAboutY)
{
    btRigidBody& player = *world.player.entity->body;
    // The push is equal about all three axes, so a difference in the resulting spin comes from the
    // angular factor. X and Z can be checked for exactly zero because they are multiplied by zero.
    player.applyTorqueImpulse(btVector3(50, 50, 50));
    Simulate(0.5);
    const btVector3 spin = player.getAngularVelocity();
    EXPECT_EQ(spin.x(), 0.0f);
    EXPECT_EQ(spin.z(), 0.0f);
    EXPECT_NE(spin.y(), 0.0f);
}

TEST_F(World, BodyReleasedFromRestFallsFiveMetresInOneSecond)
{
    SpawnObjects(world, {}, 1, 20, 100, 20, L"cube");
    Simulate(1.0);
    // Half of 10 * 1 * 1 is a 5 m fall, from 100 to 95. Stepping at 1/240 s overshoots by about
    // 0.02 m, which the tolerance covers.
    EXPECT_NEAR(PositionOf(10).y(), 95.0f, 0.1f);
}

TEST_F(World, AnUpdateStepsAtMostTenSubSteps)
{
    SpawnObjects(world, {}, 1, 20, 100, 20, L"cube");
    StepSimulation(world, 1.0); // a one-second stall advances only 10/240 s
    // Gravity of 10 over ten sub-steps of 1/240 s gives about -0.417 m/s; a full second would have
    // given -10.
    EXPECT_NEAR(world.entityList[10]->body->getLinearVelocity().y(), -10.0f * 10.0f / 240.0f, 1e-3f);
}

TEST_F(World, StartingCubesComeToRestOnGroundOrPlatforms)
{
    // The highest cube falls from 80 m in about 4 s, which leaves some 21 s to settle.
    Simulate(25.0);
    for (size_t i = 6; i <= 9; ++i) {
        SCOPED_TRACE(i);
        const btVector3 position = PositionOf(i);
        EXPECT_GT(position.y(), 0.25f); // above the ground surface, not through it
        EXPECT_LT(position.y(), 3.5f);
        // The fastest platform slides as the sine of a phase growing by pi / 2 per second, so it
        // peaks near 1.57 m/s. A cube riding it stays just under the limit.
        EXPECT_LT(world.entityList[i]->body->getLinearVelocity().length(), 1.6f); // at most riding a platform
    }
}

TEST_F(World, BadShapeCodeIsRefused)
{
    const int bodies = world.dynamicsWorld->world->getNumCollisionObjects();
    // The valid codes run from 0 to 4, so 7 has no shape. The refusal must come before a body is
    // added to the world.
    EXPECT_EQ(CreateEntity(EntityKind::Cube, static_cast<ShapeType>(7), 1, btVector3(1, 1, 1), btVector3(0, 0, 0), world.dynamicsWorld->world.get()),
              nullptr);
    // A null entity passes through and is not listed, so the result of a failed creation can be
    // handed straight on.
    EXPECT_EQ(AddEntity(world, nullptr), nullptr);
    EXPECT_EQ(world.dynamicsWorld->world->getNumCollisionObjects(), bodies);
    EXPECT_EQ(world.entityList.size(), 10u);
    EXPECT_EQ(CreateShape(static_cast<ShapeType>(-1), btVector3(1, 1, 1)), nullptr);
}

TEST_F(World, ShapesFromTheirCodes)
{
    // The sphere takes its radius from the first number; the nines would show up if another were
    // used.
    const auto sphere = CreateShape(ShapeType::Sphere, btVector3(0.7f, 9, 9));
    EXPECT_FLOAT_EQ(static_cast<btSphereShape&>(*sphere).getRadius(), 0.7f);
    const auto capsule = CreateShape(ShapeType::Capsule, btVector3(0.2f, 1.5f, 9));
    EXPECT_FLOAT_EQ(static_cast<btCapsuleShape&>(*capsule).getRadius(), 0.2f);
    // The second number is the full length of the capsule's straight part, so 1.5 gives a half
    // height of 0.75.
    EXPECT_FLOAT_EQ(static_cast<btCapsuleShape&>(*capsule).getHalfHeight(), 0.75f);
    const auto plane = CreateShape(ShapeType::Plane, btVector3(0, 1, 0));
    // The plane lies 1 above its body's origin. The ground body stands at y = -1, which puts the
    // surface at y = 0.
    EXPECT_FLOAT_EQ(static_cast<btStaticPlaneShape&>(*plane).getPlaneConstant(), 1.0f);
}

// One update of the platforms: the phase set beforehand, the time step, and the phase it must end
// on.
struct PhaseCase {
    double phase; // before the update
    double dt;
    float expectedPhase;
};

TEST_F(World, PlatformsFollowThePhase)
{
    const PhaseCase cases[] = {
        {0.0, 0.0, 0.0f},
        {0.0, 1.0, static_cast<float>(std::numbers::pi / 2)}, // a quarter turn per second
        {2 * std::numbers::pi - 0.01, 1.0, 0.0f},             // wraps to exactly 0
    };
    for (const PhaseCase& c : cases) {
        // All three clocks start equal, so the first one can stand for the others below.
        for (MovingPlatform& platform : world.platforms)
            platform.clock = c.phase;
        AnimatePlatforms(world, c.dt);
        const float a = static_cast<float>(world.platforms[0].clock);
        EXPECT_EQ(world.platforms[1].clock, world.platforms[0].clock);
        EXPECT_EQ(world.platforms[2].clock, world.platforms[0].clock);
        // In the last case the sum passes a full turn by about 1.56, and that excess is dropped
        // instead of carried over.
        EXPECT_FLOAT_EQ(a, c.expectedPhase);
        const Matrix4x4 turning = world.entityList[3]->GetWorldMatrix();
        EXPECT_NEAR(turning.m[0][0], std::cos(a), 1e-6);
        EXPECT_NEAR(turning.m[0][2], -std::sin(a), 1e-6);
        EXPECT_NEAR(turning.m[2][0], std::sin(a), 1e-6);
        // The first platform turns in place, so its position must not change with the phase.
        EXPECT_EQ(PositionOf(3), btVector3(0, 0.5f, 0));
        EXPECT_NEAR(PositionOf(4).z(), std::sin(a), 1e-6);
        // Height swings between 0.5 and 1.5 around 1, so the first update takes this platform away
        // from its starting height of 2.
        EXPECT_NEAR(PositionOf(5).y(), 1 - 0.5f * std::sin(a), 1e-6);
    }
    for (MovingPlatform& platform : world.platforms)
        platform.clock = 0.0;
    AnimatePlatforms(world, 1.0);
    // From phase 0, one second leads to pi / 2, where the sine is 1: z = 1 and y = 1 - 0.5.
    EXPECT_NEAR(PositionOf(4).z(), 1.0f, 1e-6);
    EXPECT_NEAR(PositionOf(5).y(), 0.5f, 1e-6);
}

TEST_F(World, SpawnRegistryMakesCubesAndAnswersTest)
{
    EXPECT_TRUE(SpawnObjects(world, {}, 3, 1, 2, 3, L"cube"));
    ASSERT_EQ(world.entityList.size(), 13u);
    for (size_t i = 10; i < 13; ++i) {
        EXPECT_EQ(world.entityList[i]->kind, EntityKind::Cube);
        // Cells are 0.8 apart and cubes 0.6 wide, so x runs 1, 1.8, 2.6 with gaps of 0.2.
        EXPECT_EQ(PositionOf(i), btVector3(1 + 0.8f * static_cast<float>(i - 10), 2, 3)) << "a row across from the point";
    }

    ReplyRecorder replies;
    EXPECT_TRUE(SpawnObjects(world, replies.Sink(), 2, 0, 0, 0, L"test"));
    const std::pair<LineKind, std::wstring> callback{LineKind::Completion, L"callback test\n"};
    // The object runs once per requested count, so a count of 2 writes the line twice.
    EXPECT_EQ(replies.lines, (std::vector{callback, callback}));

    // Names are matched by case, so the capital letter makes this an unknown object.
    EXPECT_FALSE(SpawnObjects(world, replies.Sink(), 1, 0, 0, 0, L"Cube"));
    ASSERT_EQ(replies.lines.size(), 3u);
    EXPECT_EQ(replies.lines.back(), std::pair(LineKind::Warning, std::wstring(L"Unrecognized object id: 'Cube'\n")));
    // A count of zero reports failure and adds nothing.
    EXPECT_FALSE(SpawnObjects(world, replies.Sink(), 0, 0, 0, 0, L"cube"));
    EXPECT_EQ(world.entityList.size(), 13u);
}

TEST_F(World, ResetPutsEntitiesBackAtRest)
{
    Simulate(1.0);
    // Cube 7 should have fallen from 40 to about 35, so the reset has something to undo.
    ASSERT_LT(PositionOf(7).y(), 39.0f);
    world.player.entity->body->setLinearVelocity(btVector3(3, 0, 0));
    Simulate(0.5);
    ResetEntities(world);
    EXPECT_EQ(PositionOf(7), btVector3(0, 40, 0));
    EXPECT_EQ(world.entityList[7]->body->getLinearVelocity(), btVector3(0, 0, 0));
    EXPECT_EQ(PositionOf(1), btVector3(1, 0.3f, -1));
    EXPECT_EQ(world.player.entity->body->getLinearVelocity(), btVector3(0, 0, 0));
    // Rotation is restored along with position: this element is 1 when the player has no turn
    // about Y.
    EXPECT_EQ(world.player.entity->GetWorldMatrix().m[0][0], 1.0f);
    // Checks that the reset cubes are left awake, not frozen at their starting place.
    Simulate(0.5);
    EXPECT_LT(PositionOf(7).y(), 40.0f); // falls again from there
}

// ---- spawn bursts ----------------------------------------------------------

// Every pair of spawned cubes at least a cube's width apart.
bool NoTwoOverlap(const EntityList& entities, size_t first)
{
    for (size_t i = first; i < entities.size(); ++i)
        for (size_t j = i + 1; j < entities.size(); ++j) {
            const Matrix4x4 a = entities[i]->GetWorldMatrix(), b = entities[j]->GetWorldMatrix();
            const float dx = std::abs(a.m[3][0] - b.m[3][0]), dy = std::abs(a.m[3][1] - b.m[3][1]),
                        dz = std::abs(a.m[3][2] - b.m[3][2]);
            // Unrotated cubes overlap when they are too close on all three axes at once, so a gap
            // on one axis is enough. The test does not hold for cubes that have tumbled.
            if (dx < 0.6f && dy < 0.6f && dz < 0.6f)
                return false;
        }
    return true;
}

TEST_F(World, BurstsAtOnePointFillFreeCellsAndPassOverTakenOnes)
{
    const size_t first = world.entityList.size();
    // The point is the same each time, so later bursts must find the cells the earlier ones left
    // free.
    for (int command = 0; command < 3; ++command) // typed again and again at the player's feet
        ASSERT_TRUE(SpawnObjects(world, {}, 40, 1, 0.3f, -1, L"cube"));
    ASSERT_EQ(world.entityList.size(), first + 120);
    EXPECT_TRUE(NoTwoOverlap(world.entityList, first));
    for (size_t i = first; i < world.entityList.size(); ++i) {
        const btVector3 p = PositionOf(i);
        // The player stands at x = 1, z = -1. A cube reaches 0.3 from its centre, so one this
        // close on both axes would cover the player's middle.
        EXPECT_FALSE(std::abs(p.x() - 1) < 0.3f && std::abs(p.z() + 1) < 0.3f) << "a cube inside the player";
        // Put down on the ground, each starts asleep: nothing to solve.
        EXPECT_EQ(world.entityList[i]->body->getActivationState(), ISLAND_SLEEPING) << i;
    }
    // In the air they fall.
    ASSERT_TRUE(SpawnObjects(world, {}, 2, 20, 5, 20, L"cube"));
    EXPECT_EQ(world.entityList.back()->body->getActivationState(), ACTIVE_TAG);
    // 3 * 40 + 2 = 122; the ten starting entities do not count towards the budget.
    EXPECT_EQ(world.spawnedEntities, 122u);
}

TEST_F(World, ASpawnPastTheBudgetIsRefusedWholeWithAWarning)
{
    ReplyRecorder replies;
    // Setting the counter avoids making 19995 real cubes.
    world.spawnedEntities = kSpawnBudget - 5; // as if the world were nearly full
    const size_t before = world.entityList.size();
    // Five places are left and six are asked for, so none is made, not even the five that would
    // fit.
    EXPECT_FALSE(SpawnObjects(world, replies.Sink(), 6, 50, 0.3f, 50, L"cube"));
    EXPECT_EQ(world.entityList.size(), before) << "nothing is made";
    ASSERT_EQ(replies.lines.size(), 1u);
    EXPECT_EQ(replies.lines[0].first, LineKind::Warning);
    EXPECT_EQ(replies.lines[0].second, L"Spawn refused: the world takes 20000 spawned objects at most and holds 19995\n");
    EXPECT_TRUE(SpawnObjects(world, replies.Sink(), 5, 50, 0.3f, 50, L"cube")) << "up to the budget";
    EXPECT_EQ(world.spawnedEntities, kSpawnBudget);
}

TEST_F(World, ABurstStartingPastTheReachIsRefusedWholeAndASingleCubeIsNot)
{
    // Past the reach a float cannot tell the lattice's cells apart: at 1e30
    // every cube of a burst would start inside the others.
    const float huge = std::numeric_limits<float>::max();
    const struct {
        // NaN compares false with every number, so a check written as "greater than the reach"
        // would let it through.
        float x, z;
    } far[] = {{1e30f, 1e30f}, {-1e30f, 3}, {0, -kSpawnReach * 1.01f}, {huge, 0}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    const size_t before = world.entityList.size();
    for (const auto& at : far) {
        ReplyRecorder replies;
        EXPECT_FALSE(SpawnObjects(world, replies.Sink(), 2, at.x, 5, at.z, L"cube")) << at.x << " " << at.z;
        ASSERT_EQ(replies.lines.size(), 1u);
        EXPECT_EQ(replies.lines[0].first, LineKind::Warning);
        EXPECT_EQ(replies.lines[0].second,
                  L"Spawn refused: past 100000 m from the origin in X or Z the cubes of one spawn cannot stand apart\n");
    }
    EXPECT_EQ(world.entityList.size(), before) << "nothing is made";
    EXPECT_TRUE(SpawnObjects(world, {}, 1, 1e30f, 1e30f, -3e38f, L"cube")) << "one cube stands apart anywhere";
    // At the reach the cells still stand apart, and height does not matter.
    const size_t burst = world.entityList.size();
    // The burst starts exactly at the reach in X, while Z starts 100 m inside it and leaves room
    // for further rows.
    ASSERT_TRUE(SpawnObjects(world, {}, 40, -kSpawnReach, 1e30f, kSpawnReach - 100.0f, L"cube"));
    const btVector3 first = world.entityList[burst]->startTransform.getOrigin();
    const btVector3 second = world.entityList[burst + 1]->startTransform.getOrigin();
    // One row length further on is the first cube of the second row, so the burst must be longer
    // than a row.
    const btVector3 nextRow = world.entityList[burst + kSpawnRowLength]->startTransform.getOrigin();
    // Near 100000 neighbouring floats are about 0.008 apart, so each coordinate is rounded and the
    // pitch is not exact.
    EXPECT_NEAR(second.x() - first.x(), kSpawnCellPitch, 0.02f);
    EXPECT_NEAR(nextRow.z() - first.z(), kSpawnCellPitch, 0.02f);
}

TEST_F(World, ResetReturnsEachSpawnedCubeToItsOwnCell)
{
    ASSERT_TRUE(SpawnObjects(world, {}, 5, 10, 3, 10, L"cube"));
    const size_t first = world.entityList.size() - 5;
    Simulate(1.0);
    // By now the cubes have fallen the 3 m and hit the ground. Each must return to its own stored
    // start, not to the point given in the command.
    ResetEntities(world);
    for (size_t i = first; i < world.entityList.size(); ++i)
        EXPECT_EQ(PositionOf(i), btVector3(10 + 0.8f * static_cast<float>(i - first), 3, 10));
}

} // namespace

// Releasing a world of thousands of touching bodies frees every pair and
// manifold (more than the dispatcher's pool holds, so some are on the heap:
// the sanitizer build's leak check sees one left behind) and detaches the
// bodies before they go.
TEST_F(World, AWorldFullOfContactsIsReleasedWhole)
{
    ASSERT_TRUE(SpawnObjects(world, {}, 1000, 0, 0.3f, 30, L"cube"));
    for (int command = 0; command < 4; ++command)
        ASSERT_TRUE(SpawnObjects(world, {}, 1000, 40.0f * static_cast<float>(command), 0.3f, -30, L"cube"));
    // Cubes put down on the ground start asleep, and Bullet makes no contacts between two inactive
    // bodies. Without this the step would leave few manifolds to release.
    for (Entity* entity : world.entityList)
        entity->body->activate(true);
    StepSimulation(world, 1.0 / 240.0);
    // There are 5000 cubes on the ground, and Bullet's default pool holds 4096 manifolds, so the
    // count proves that some came from the heap.
    ASSERT_GT(world.dynamicsWorld->dispatcher->getNumManifolds(), 4096);
    // Released by hand while full of contacts, so the release happens inside the test body and not
    // when the fixture is destroyed.
    world.dynamicsWorld.reset();
    SUCCEED();
}
