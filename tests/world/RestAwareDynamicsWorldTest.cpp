// The world that steps only its awake bodies, side by side with Bullet's own
// world built the same way: the same motion, the same sleeps and wakes.
#include "world/PhysicsWorld.h"
#include "world/RestAwareDynamicsWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr float kHalf = 0.3f;
constexpr double kUpdate = 1.0 / 60.0;

// A ground plane and the bodies a test adds, in Bullet's world or in the
// rest-aware one. The world is declared last, so it goes first.
struct Scene {
    explicit Scene(bool restAware)
    {
        if (restAware)
            world = std::make_unique<RestAwareDynamicsWorld>(&dispatcher, &broadphase, &solver, &configuration);
        else
            world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver, &configuration);
        world->setGravity(btVector3(0, -10, 0));
        world->setForceUpdateAllAabbs(false);
        Add(groundShape, 0, btVector3(0, 0, 0));
    }

    btRigidBody* Add(btCollisionShape& shape, float mass, const btVector3& at)
    {
        btVector3 inertia(0, 0, 0);
        if (mass > 0)
            shape.calculateLocalInertia(mass, inertia);
        motionStates.push_back(std::make_unique<btDefaultMotionState>(btTransform(btQuaternion::getIdentity(), at)));
        bodies.push_back(std::make_unique<btRigidBody>(mass, motionStates.back().get(), &shape, inertia));
        world->addRigidBody(bodies.back().get());
        return bodies.back().get();
    }

    btRigidBody* AddCube(const btVector3& at) { return Add(cubeShape, 10, at); }

    btRigidBody* AddKinematic(const btVector3& at)
    {
        btRigidBody* body = Add(cubeShape, 0, at);
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body->setActivationState(DISABLE_DEACTIVATION);
        return body;
    }

    void Step(double seconds = kUpdate) { world->stepSimulation(static_cast<btScalar>(seconds), kMaxSubSteps, kFixedSubStep); }

    // A hinge about Z through `pivot` (in the body's frame), or a
    // point-to-point joint there, to the fixed body or to `other`.
    void Hinge(btRigidBody& body, const btVector3& pivot)
    {
        constraints.push_back(std::make_unique<btHingeConstraint>(body, pivot, btVector3(0, 0, 1)));
        world->addConstraint(constraints.back().get(), true);
    }
    void Joint(btRigidBody& body, const btVector3& pivot, btRigidBody* other = nullptr, const btVector3& otherPivot = {})
    {
        if (other == nullptr)
            constraints.push_back(std::make_unique<btPoint2PointConstraint>(body, pivot));
        else
            constraints.push_back(std::make_unique<btPoint2PointConstraint>(body, *other, pivot, otherPivot));
        world->addConstraint(constraints.back().get(), true);
    }

    bool AllCubesAsleep() const
    {
        return std::all_of(bodies.begin() + 1, bodies.end(), [](const auto& body) {
            return body->isKinematicObject() || body->getActivationState() == ISLAND_SLEEPING;
        });
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btStaticPlaneShape groundShape{btVector3(0, 1, 0), 0};
    btBoxShape cubeShape{btVector3(kHalf, kHalf, kHalf)};
    std::vector<std::unique_ptr<btDefaultMotionState>> motionStates;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> constraints;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
};

// Bullet's world and the rest-aware one with the same bodies.
struct Pair {
    template <typename Build>
    explicit Pair(Build build)
    {
        build(library);
        build(restAware);
    }
    void Step(double seconds = kUpdate)
    {
        library.Step(seconds);
        restAware.Step(seconds);
    }
    const std::vector<btRigidBody*>& AwakeBodies() const
    {
        return static_cast<const RestAwareDynamicsWorld&>(*restAware.world).AwakeBodies();
    }
    Scene library{false};
    Scene restAware{true};
};

bool SameBits(const btTransform& a, const btTransform& b)
{
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            if (a.getBasis()[row][column] != b.getBasis()[row][column])
                return false;
    return a.getOrigin() == b.getOrigin();
}

// Every body's transform, motion state, velocity and activation state equal
// to the bit; the first difference is reported.
::testing::AssertionResult SameMotion(const Scene& a, const Scene& b)
{
    for (size_t i = 0; i < a.bodies.size(); ++i) {
        const btRigidBody& x = *a.bodies[i];
        const btRigidBody& y = *b.bodies[i];
        btTransform xShown, yShown;
        x.getMotionState()->getWorldTransform(xShown);
        y.getMotionState()->getWorldTransform(yShown);
        if (!SameBits(x.getWorldTransform(), y.getWorldTransform()) || !SameBits(xShown, yShown) ||
            x.getLinearVelocity() != y.getLinearVelocity() || x.getAngularVelocity() != y.getAngularVelocity() ||
            x.getActivationState() != y.getActivationState())
            return ::testing::AssertionFailure()
                   << "body " << i << " differs: y " << x.getWorldTransform().getOrigin().y() << " / "
                   << y.getWorldTransform().getOrigin().y() << ", state " << x.getActivationState() << " / "
                   << y.getActivationState();
    }
    return ::testing::AssertionSuccess();
}

// Cubes far apart, each its own island, dropped from their own heights and
// turned, so that they land, settle and fall asleep at different times.
void ScatteredCubes(Scene& scene)
{
    for (int i = 0; i < 12; ++i) {
        btRigidBody* cube = scene.AddCube(btVector3(3.0f * static_cast<float>(i % 4), kHalf + 0.4f * static_cast<float>(i),
                                                    3.0f * static_cast<float>(i / 4)));
        cube->setAngularVelocity(btVector3(0.3f * static_cast<float>(i % 3), 0.5f, 0.2f * static_cast<float>(i % 2)));
    }
}

// A row of cubes side by side whose broadphase boxes overlap, asleep on the
// ground, and one cube above its first.
void SleepingRowAndAFaller(Scene& scene)
{
    for (int i = 0; i < 6; ++i) {
        btRigidBody* cube = scene.AddCube(btVector3(2 * kHalf * static_cast<float>(i), kHalf, 0));
        cube->setActivationState(ISLAND_SLEEPING);
    }
    scene.AddCube(btVector3(0, 3, 0));
}

TEST(RestAwareDynamicsWorld, SeparateBodiesMoveBitForBitAsInTheLibrarysWorld)
{
    Pair worlds(ScatteredCubes);
    // Landing, settling and falling asleep, with frames of varying length
    // (one to ten sub-steps and the remainders between).
    const double frames[] = {kUpdate, 0.011, 0.03, 0.0041, 0.05};
    for (int update = 0; update < 480; ++update) {
        worlds.Step(frames[update % 5]);
        ASSERT_TRUE(SameMotion(worlds.library, worlds.restAware)) << "update " << update;
    }
    ASSERT_TRUE(worlds.restAware.AllCubesAsleep());
    EXPECT_TRUE(worlds.AwakeBodies().empty());

    // Woken by game code between steps with a kick up: they rise and fall
    // with gravity applied once (a force kept from before the sleep would
    // add to it) and settle again.
    for (Scene* scene : {&worlds.library, &worlds.restAware})
        for (size_t i = 1; i < scene->bodies.size(); i += 2) {
            scene->bodies[i]->activate();
            scene->bodies[i]->setLinearVelocity(btVector3(0, 4, 0));
        }
    for (int update = 0; update < 300; ++update) {
        worlds.Step();
        ASSERT_TRUE(SameMotion(worlds.library, worlds.restAware)) << "update " << update << " after the kick";
    }
    EXPECT_TRUE(worlds.restAware.AllCubesAsleep());
}

// What game code and the world do to sleeping bodies, each side by side with
// the library's world, compared to the bit after every update. `before` runs
// before each update's step (game code between steps).
struct SleeperCase {
    const char* name;
    void (*build)(Scene& scene);
    void (*before)(Scene& scene, int update);
    int updates;
};

btRigidBody* SleepingCube(Scene& scene, const btVector3& at = btVector3(0, kHalf, 0))
{
    btRigidBody* cube = scene.AddCube(at);
    cube->setActivationState(ISLAND_SLEEPING);
    return cube;
}

void LoneSleeper(Scene& scene)
{
    SleepingCube(scene);
}

// A cube hanging under the fixed body on a hinge, and one on a
// point-to-point joint, left to come to rest and sleep.
void PendulumsOnTheFixedBody(Scene& scene)
{
    scene.Hinge(*scene.AddCube(btVector3(0, 3, 0)), btVector3(0.6f, 1, 0));
    scene.Joint(*scene.AddCube(btVector3(3, 3, 0)), btVector3(0.6f, 1, 0));
}

// A chain of three cubes hanging from the fixed body.
void ChainOnTheFixedBody(Scene& scene)
{
    btRigidBody* link = scene.AddCube(btVector3(6, 4, 0));
    scene.Joint(*link, btVector3(0.6f, 0.6f, 0));
    for (int i = 1; i < 3; ++i) {
        btRigidBody* next = scene.AddCube(btVector3(6, 4 - 1.2f * static_cast<float>(i), 0));
        scene.Joint(*link, btVector3(0, -0.6f, 0), next, btVector3(0, 0.6f, 0));
        link = next;
    }
}

// A sleeping cube with a kinematic slab sweeping just above it, and one
// hinged to the slab.
void SleeperUnderAPlatform(Scene& scene)
{
    SleepingCube(scene);
    btRigidBody* slab = scene.AddKinematic(btVector3(-3, 2 * kHalf + kHalf + 0.02f, 0));
    btRigidBody* hung = scene.AddCube(btVector3(-3, 2.5f, 0));
    hung->setActivationState(ISLAND_SLEEPING);
    scene.Joint(*hung, btVector3(0, 0.5f, 0), slab, btVector3(0, -0.5f, 0));
}

void SweepThePlatform(Scene& scene, int update)
{
    const float x = -3.0f + 0.5f * std::sin(static_cast<float>(update) / 30.0f);
    scene.bodies[2]->getMotionState()->setWorldTransform(
        btTransform(btQuaternion::getIdentity(), btVector3(x, 2 * kHalf + kHalf + 0.02f, 0)));
}

void Nothing(Scene&, int) {}

// A cube sliding along the ground into a static wall: one body touching two
// others at once.
void CubeIntoAWall(Scene& scene)
{
    static btBoxShape wall(btVector3(0.2f, 1, 2));
    scene.Add(wall, 0, btVector3(2, 1, 0));
    btRigidBody* cube = scene.AddCube(btVector3(0, kHalf, 0.1f));
    cube->setLinearVelocity(btVector3(4, 0, 0.5f));
    cube->setAngularVelocity(btVector3(0, 1, 0));
}

// A small column of cubes, slightly offset, dropped: a pile with many
// contacts per body, and two piles apart from each other.
void TwoColumns(Scene& scene)
{
    for (int pile = 0; pile < 2; ++pile)
        for (int level = 0; level < 8; ++level)
            scene.AddCube(btVector3(6.0f * static_cast<float>(pile) + 0.07f * static_cast<float>(level % 3),
                                    kHalf + 0.05f + 0.62f * static_cast<float>(level), 0.05f * static_cast<float>(level % 2)));
}

// A 5 x 5 x 8 block of cubes a little apart, dropped: one pile of more
// contacts than the library's solver takes in one batch.
void BlockOfCubes(Scene& scene)
{
    for (int level = 0; level < 8; ++level)
        for (int row = 0; row < 5; ++row)
            for (int column = 0; column < 5; ++column)
                scene.AddCube(btVector3(0.65f * static_cast<float>(column) + 0.03f * static_cast<float>(level % 2),
                                        kHalf + 0.1f + 0.65f * static_cast<float>(level),
                                        0.65f * static_cast<float>(row)));
}

const SleeperCase kSleeperCases[] = {
    // A force every update without activate() for one second, then a wake.
    {"force_on_a_sleeper",
     LoneSleeper,
     [](Scene& scene, int update) {
         if (update < 60)
             scene.bodies[1]->applyCentralForce(btVector3(800, 0, 0));
         if (update == 90)
             scene.bodies[1]->activate();
     },
     200},
    {"impulse_on_a_sleeper_woken_later",
     LoneSleeper,
     [](Scene& scene, int update) {
         if (update == 0)
             scene.bodies[1]->applyCentralImpulse(btVector3(30, 0, 0));
         if (update == 240)
             scene.bodies[1]->activate();
     },
     360},
    {"velocity_on_a_sleeper_woken_later",
     LoneSleeper,
     [](Scene& scene, int update) {
         if (update == 0)
             scene.bodies[1]->setLinearVelocity(btVector3(3, 0, 0));
         if (update == 60)
             scene.bodies[1]->activate();
     },
     180},
    {"velocity_and_activate",
     LoneSleeper,
     [](Scene& scene, int update) {
         if (update == 10) {
             scene.bodies[1]->activate();
             scene.bodies[1]->setLinearVelocity(btVector3(3, 0, 0));
         }
     },
     180},
    {"pendulums_on_the_fixed_body_come_to_rest", PendulumsOnTheFixedBody, Nothing, 900},
    {"a_chain_on_the_fixed_body_comes_to_rest", ChainOnTheFixedBody, Nothing, 900},
    {"sleepers_by_and_under_a_moving_platform", SleeperUnderAPlatform, SweepThePlatform, 600},
    {"a_cube_touching_the_ground_and_a_wall", CubeIntoAWall, Nothing, 300},
    {"two_columns_fall", TwoColumns, Nothing, 600},
    {"a_block_of_200_cubes_falls_into_a_heap", BlockOfCubes, Nothing, 400},
};

class Sleepers : public testing::TestWithParam<SleeperCase> {};

TEST_P(Sleepers, AreTreatedAsInTheLibrarysWorld)
{
    Pair worlds(GetParam().build);
    for (int update = 0; update < GetParam().updates; ++update) {
        GetParam().before(worlds.library, update);
        GetParam().before(worlds.restAware, update);
        worlds.Step();
        ASSERT_TRUE(SameMotion(worlds.library, worlds.restAware)) << "update " << update;
    }
}

INSTANTIATE_TEST_SUITE_P(SideBySide, Sleepers, testing::ValuesIn(kSleeperCases),
                         [](const testing::TestParamInfo<SleeperCase>& testInfo) { return std::string(testInfo.param.name); });

// A body woken by the pre-tick callback moves in that sub-step.
struct TickWaker {
    btRigidBody* cube = nullptr;
    int ticks = 0;
};

TEST(RestAwareDynamicsWorld, ABodyWokenBeforeATickMovesInThatTick)
{
    Pair worlds(LoneSleeper);
    TickWaker wakers[2];
    Scene* scenes[2] = {&worlds.library, &worlds.restAware};
    for (int i = 0; i < 2; ++i) {
        wakers[i].cube = scenes[i]->bodies[1].get();
        const auto wake = [](btDynamicsWorld* world, btScalar) {
            auto& waker = *static_cast<TickWaker*>(world->getWorldUserInfo());
            if (++waker.ticks == 37) { // a sub-step inside an update
                waker.cube->activate();
                waker.cube->setLinearVelocity(btVector3(2, 3, 0));
            }
        };
        scenes[i]->world->setInternalTickCallback(wake, &wakers[i], true);
    }
    for (int update = 0; update < 120; ++update) {
        worlds.Step();
        ASSERT_TRUE(SameMotion(worlds.library, worlds.restAware)) << "update " << update;
    }
    EXPECT_GT(worlds.restAware.bodies[1]->getWorldTransform().getOrigin().x(), 0.5f) << "it was thrown";
}

TEST(RestAwareDynamicsWorld, AWakeSpreadsThroughOverlappingSleepersInTheSameSubStep)
{
    Pair worlds(SleepingRowAndAFaller);
    const auto rowAwake = [](const Scene& scene) {
        int awake = 0;
        for (size_t i = 1; i <= 6; ++i)
            awake += scene.bodies[i]->isActive() ? 1 : 0;
        return awake;
    };
    int update = 0;
    while (rowAwake(worlds.library) == 0 && update++ < 120) {
        worlds.Step();
        ASSERT_EQ(rowAwake(worlds.restAware), rowAwake(worlds.library)) << "update " << update;
    }
    // The faller wakes the whole row at once, as the library's islands do.
    EXPECT_EQ(rowAwake(worlds.restAware), 6);
    EXPECT_EQ(worlds.AwakeBodies().size(), 7u);

    // All of it settles and sleeps again, and leaves the list.
    for (update = 0; update < 10 * 60 && !worlds.restAware.AllCubesAsleep(); ++update)
        worlds.Step();
    EXPECT_TRUE(worlds.restAware.AllCubesAsleep());
    EXPECT_TRUE(worlds.AwakeBodies().empty());
    for (size_t i = 1; i <= 6; ++i)
        EXPECT_NEAR(worlds.restAware.bodies[i]->getWorldTransform().getOrigin().y(), kHalf, 0.05f) << "row cube " << i;
}

TEST(RestAwareDynamicsWorld, AMovingKinematicBodyWakesWhatItReachesAsInTheLibrarysWorld)
{
    Pair worlds([](Scene& scene) {
        scene.AddCube(btVector3(0, kHalf, 0))->setActivationState(ISLAND_SLEEPING);
        scene.AddCube(btVector3(8, kHalf, 0))->setActivationState(ISLAND_SLEEPING);
        scene.AddKinematic(btVector3(-3, kHalf + 0.05f, 0));
    });
    for (int update = 0; update < 240; ++update) {
        for (Scene* scene : {&worlds.library, &worlds.restAware}) {
            btRigidBody& mover = *scene->bodies[3];
            const float x = -3.0f + 2.0f * static_cast<float>(update) / 60.0f; // 2 m/s along +X
            mover.getMotionState()->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(x, kHalf + 0.05f, 0)));
        }
        worlds.Step();
        for (size_t i = 1; i <= 2; ++i)
            ASSERT_EQ(worlds.restAware.bodies[i]->getActivationState(), worlds.library.bodies[i]->getActivationState())
                << "cube " << i << ", update " << update;
    }
    // The near cube was pushed along; the far one, never reached, slept on.
    EXPECT_GT(worlds.restAware.bodies[1]->getWorldTransform().getOrigin().x(), 1.0f);
    EXPECT_EQ(worlds.restAware.bodies[2]->getActivationState(), ISLAND_SLEEPING);
    EXPECT_NEAR(worlds.restAware.bodies[1]->getWorldTransform().getOrigin().x(),
                worlds.library.bodies[1]->getWorldTransform().getOrigin().x(), 0.01f);
}

TEST(RestAwareDynamicsWorld, ABodyRemovedAwakeOrJustAsleepLeavesNothingBehind)
{
    Scene scene(true);
    ScatteredCubes(scene);
    btRigidBody* falling = scene.bodies.back().get();
    for (int update = 0; update < 30; ++update)
        scene.Step();
    scene.world->removeRigidBody(falling);
    const auto& awake = static_cast<const RestAwareDynamicsWorld&>(*scene.world).AwakeBodies();
    EXPECT_EQ(std::count(awake.begin(), awake.end(), falling), 0);
    // Each remaining cube is taken out in the update it falls asleep in: the
    // sanitizers see any use of a body the world has let go.
    std::vector<btRigidBody*> removed;
    for (int update = 0; update < 600 && removed.size() < 11; ++update) {
        scene.Step();
        for (size_t i = 1; i + 1 < scene.bodies.size(); ++i) {
            btRigidBody* cube = scene.bodies[i].get();
            if (cube->getActivationState() == ISLAND_SLEEPING && std::count(removed.begin(), removed.end(), cube) == 0) {
                scene.world->removeRigidBody(cube);
                removed.push_back(cube);
            }
        }
    }
    EXPECT_EQ(removed.size(), 11u);
    EXPECT_EQ(scene.world->getNumCollisionObjects(), 1);
    for (int update = 0; update < 10; ++update)
        scene.Step();
}

TEST(RestAwareDynamicsWorld, ACrowdDroppedOnARowOfCubesSettlesAndSleepsAsInTheLibrarysWorld)
{
    // 300 cubes dropped from 3 m, a third of them onto 300 cubes standing
    // in rows: piles whose islands merge and part while they settle.
    Pair worlds([](Scene& scene) {
        for (int i = 0; i < 300; ++i) {
            const auto across = 0.8f * static_cast<float>(i % 20), along = 0.8f * static_cast<float>(i / 20);
            scene.AddCube(btVector3(across, 3.0f, along));
            scene.AddCube(btVector3(across, kHalf, along + 8.0f));
        }
    });
    int update = 0;
    while (update++ < 20 * 60 && !(worlds.library.AllCubesAsleep() && worlds.restAware.AllCubesAsleep()))
        worlds.Step();
    EXPECT_TRUE(worlds.library.AllCubesAsleep());
    EXPECT_TRUE(worlds.restAware.AllCubesAsleep()) << "after " << update << " updates";
    EXPECT_TRUE(worlds.AwakeBodies().empty());
    for (size_t i = 1; i < worlds.restAware.bodies.size(); ++i) // nothing sank through the ground
        EXPECT_GT(worlds.restAware.bodies[i]->getWorldTransform().getOrigin().y(), 0.2f) << "cube " << i;
}

} // namespace
