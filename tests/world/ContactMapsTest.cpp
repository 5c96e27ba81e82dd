// Contact maps rebuilt from a real Bullet world's dispatcher.
#include "diagnostics/Diagnostics.h"
#include "world/PhysicsWorld.h"
#include "world/SpawnRegistry.h"
#include "world/WorldState.h"
#include "world/Simulation.h"
#include "world/Spawning.h"
#include "world/WorldMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

// A linear search by ==; with the pointer lists used here it compares identity, not contents.
template <typename List, typename Item>
bool Contains(const List& list, Item item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

// A world of the ground plane alone plus the cubes each test drops.
class Contacts : public testing::Test {
protected:
    void SetUp() override
    {
        InitPhysics(world, diagnostics, nullptr);
        // The player, out of reach, so only the cubes touch anything.
        BuildMap(world, {"flat", {GroundObject(0.0f), PlayerObject(btVector3(1, 1000, -1))}});
    }

    Entity* DropCube(float x, float y, float z)
    {
        SpawnObjects(world, {}, 1, x, y, z, L"cube");
        // The spawn adds the new cube at the end of the list, so back() is the cube just dropped.
        return world.entityList.back();
    }

    void Settle(int updates = 120)
    {
        // The default of 120 updates is two simulated seconds, time for a dropped cube to come to
        // rest.
        for (int i = 0; i < updates; ++i)
            StepSimulation(world, 1.0 / 60.0);
    }

    btDispatcher& Dispatcher() { return *world.dynamicsWorld->world->getDispatcher(); }

    Diagnostics diagnostics;
    WorldState world;
};

TEST_F(Contacts, CubeRestingOnTheGround)
{
    const Entity* cube = DropCube(0, 0.5f, 0);
    // BuildMap was given the ground first, so it is entity 0.
    const Entity* ground = world.entityList[0];
    Settle();
    const std::vector<btPersistentManifold*> cubeManifolds = [&] {
        std::vector<btPersistentManifold*> found;
        for (int i = 0; i < Dispatcher().getNumManifolds(); ++i) {
            btPersistentManifold* m = Dispatcher().getManifoldByIndexInternal(i);
            // Either side may hold the cube, because Bullet decides the order of the two bodies in
            // a manifold.
            if (m->getBody0() == cube->body.get() || m->getBody1() == cube->body.get())
                found.push_back(m);
        }
        return found;
    }();
    ASSERT_EQ(cubeManifolds.size(), 1u);
    btPersistentManifold* manifold = cubeManifolds[0];
    // A manifold can exist with no points while bounding boxes merely overlap, so contact is
    // required before the lists are compared.
    ASSERT_GT(manifold->getNumContacts(), 0);

    // A manifold is listed under its body 0 and not under body 1, whereas contact points are
    // listed under both bodies.
    const auto& firstList = world.contactMaps.ManifoldsOf(manifold->getBody0());
    EXPECT_TRUE(Contains(firstList, manifold));
    EXPECT_FALSE(Contains(world.contactMaps.ManifoldsOf(manifold->getBody1()), manifold));
    const auto& cubePoints = world.contactMaps.ContactPointsOf(cube->body.get());
    const auto& groundPoints = world.contactMaps.ContactPointsOf(ground->body.get());
    ASSERT_EQ(cubePoints.size(), static_cast<size_t>(manifold->getNumContacts()));
    for (int p = 0; p < manifold->getNumContacts(); ++p) {
        // The lists hold the addresses of the manifold's own points, in the manifold's order, not
        // copies of them.
        EXPECT_EQ(cubePoints[p], &manifold->getContactPoint(p));
        // The ground lists the same points (beside those of the camera
        // sphere, which rests inside the ground's half-space).
        EXPECT_TRUE(Contains(groundPoints, cubePoints[p]));
    }
}

TEST_F(Contacts, BodyInTwoManifoldsListsEveryPointOnce)
{
    // A cube resting across the gap of two others touches both.
    DropCube(-0.3f, 0.3f, 0);
    DropCube(0.35f, 0.3f, 0);
    // The lower centres are at x -0.3 and 0.35, so 0.02 is close to the middle and the top cube
    // overlaps both.
    const Entity* top = DropCube(0.02f, 0.95f, 0);
    Settle();
    std::set<btManifoldPoint*> expected;
    int manifolds = 0;
    for (int i = 0; i < Dispatcher().getNumManifolds(); ++i) {
        btPersistentManifold* m = Dispatcher().getManifoldByIndexInternal(i);
        if (m->getBody0() != top->body.get() && m->getBody1() != top->body.get())
            continue;
        // Manifolds without points are left out, since they add nothing to the expected set.
        manifolds += m->getNumContacts() > 0 ? 1 : 0;
        for (int p = 0; p < m->getNumContacts(); ++p)
            expected.insert(&m->getContactPoint(p));
    }
    ASSERT_EQ(manifolds, 2);
    const auto& points = world.contactMaps.ContactPointsOf(top->body.get());
    // The size is compared as well, because turning the list into a set below would hide a point
    // listed twice.
    EXPECT_EQ(points.size(), expected.size());
    EXPECT_EQ(std::set<btManifoldPoint*>(points.begin(), points.end()), expected);
}

TEST_F(Contacts, EveryManifoldFiledUnderItsFirstBodyOnly)
{
    // Each cube starts 0.1 further along x and 0.7 higher than the one before, which makes a
    // leaning pile with many touching pairs.
    for (int i = 0; i < 5; ++i)
        DropCube(0.1f * static_cast<float>(i), 0.4f + 0.7f * static_cast<float>(i), 0);
    Settle();
    std::set<const btCollisionObject*> firstBodies, secondOnly;
    size_t filed = 0;
    for (int i = 0; i < Dispatcher().getNumManifolds(); ++i) {
        btPersistentManifold* m = Dispatcher().getManifoldByIndexInternal(i);
        EXPECT_TRUE(Contains(world.contactMaps.ManifoldsOf(m->getBody0()), m));
        firstBodies.insert(m->getBody0());
        secondOnly.insert(m->getBody1());
    }
    filed += world.contactMaps.ManifoldsByBody.entries.size();
    // Equal totals mean no manifold was filed a second time or under a second body; the loop above
    // showed that none is missing.
    EXPECT_EQ(filed, static_cast<size_t>(Dispatcher().getNumManifolds()));
    // Leaves the bodies that are second in some manifold and first in none. Their manifold lists
    // must be empty.
    for (const btCollisionObject* body : firstBodies)
        secondOnly.erase(body);
    // With nothing left in the set, the loop below would check nothing and pass.
    ASSERT_FALSE(secondOnly.empty()) << "no body is only ever second in this pile";
    for (const btCollisionObject* body : secondOnly)
        EXPECT_TRUE(world.contactMaps.ManifoldsOf(body).empty());
}

// Lists are found through the body's place in the world. A removal moves
// the last body into the removed one's place: until the next rebuild, the
// removed body has no lists and the moved one keeps its own.
TEST_F(Contacts, ARemovalBetweenRebuildsMixesNoListsUp)
{
    Entity* cube = DropCube(0, 0.5f, 0);
    // Added after the first cube, so a body other than the one removed stands last in the world's
    // array.
    DropCube(5, 0.5f, 0);
    Settle();
    btDiscreteDynamicsWorld& physics = *world.dynamicsWorld->world;
    btRigidBody* body = cube->body.get();
    const btCollisionObject* last = physics.getCollisionObjectArray()[physics.getNumCollisionObjects() - 1];
    ASSERT_NE(last, body);
    const auto before = world.contactMaps.ContactPointsOf(last);
    // Copied out, so that the comparison after the removal does not depend on the list it came
    // from.
    const std::vector<btManifoldPoint*> lastPoints(before.begin(), before.end());
    ASSERT_FALSE(lastPoints.empty());
    ASSERT_FALSE(world.contactMaps.ContactPointsOf(body).empty());
    // Read before the removal, while the body still has its place in the array.
    const int slot = body->getWorldArrayIndex();
    physics.removeRigidBody(body);
    ASSERT_EQ(last->getWorldArrayIndex(), slot) << "the last body took the removed one's place";
    EXPECT_TRUE(world.contactMaps.ManifoldsOf(body).empty());
    EXPECT_TRUE(world.contactMaps.ContactPointsOf(body).empty());
    const auto after = world.contactMaps.ContactPointsOf(last);
    EXPECT_EQ(std::vector<btManifoldPoint*>(after.begin(), after.end()), lastPoints);
    // Puts the body back, as its entity is still in the world when the fixture is torn down.
    physics.addRigidBody(body);
}

TEST_F(Contacts, MapsFollowTheLastSubStep)
{
    Entity* cube = DropCube(0, 0.5f, 0);
    Settle();
    ASSERT_FALSE(world.contactMaps.ContactPointsOf(cube->body.get()).empty());
    // Moves the body without a step, so the maps still list the old contacts until the next step
    // rebuilds them.
    cube->body->translate(btVector3(0, 10, 0));
    StepSimulation(world, 1.0 / 240.0); // one sub-step
    EXPECT_TRUE(world.contactMaps.ContactPointsOf(cube->body.get()).empty());
}

} // namespace
