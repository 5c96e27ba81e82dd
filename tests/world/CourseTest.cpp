// The course: a player falling past the map's fall height comes back to the
// last checkpoint it reached, or to its start, at rest; checkpoints are
// found through the grid wherever they lie; the fall height a map leaves out
// is below its lowest object.
#include "diagnostics/Diagnostics.h"
#include "world/Course.h"
#include "world/Entity.h"
#include "input/PlayerCommand.h"
#include "world/PlayerCamera.h"
#include "world/Simulation.h"
#include "world/WorldSounds.h"
#include "world/WorldMap.h"
#include "world/WorldState.h"

#include <gtest/gtest.h>

namespace {

CourseVolume Box(btVector3 centre, float half, VolumeKind kind = VolumeKind::Checkpoint)
{
    CourseVolume volume;
    volume.kind = kind;
    volume.centre = centre;
    volume.halfExtents = btVector3(half, half, half);
    return volume;
}

// A player over nothing, with a checkpoint beside its start and one far off.
class Course : public testing::Test {
protected:
    void SetUp() override
    {
        InitPhysics(world, diagnostics, nullptr);
        WorldMap map("void", {PlayerObject(btVector3(0, 5, 0))}, {Box({3, 5, 0}, 1), Box({-40, 2, 70}, 2)}, -20.0f);
        BuildMap(world, std::move(map));
    }

    // Updates until the course reports something; the first event, or a
    // Thrown event of number -1 when nothing happened.
    CourseEvent Next(int most = 600)
    {
        for (int i = 0; i < most; ++i) {
            StepSimulation(world, 1.0 / 60.0);
            UpdateCourse(world.course, world.player, world.camera, world.map, 1.0 / 60.0);
            if (!world.course.events.empty())
                return world.course.events.front();
        }
        return {CourseEventKind::Thrown, -1};
    }

    void PutPlayer(const btVector3& at)
    {
        btRigidBody& body = *world.player.entity->body;
        body.setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        body.setLinearVelocity({0, 0, 0});
    }

    btVector3 PlayerAt() const { return world.player.entity->body->getWorldTransform().getOrigin(); }

    Diagnostics diagnostics;
    WorldState world;
};

TEST_F(Course, AFallComesBackToTheLastCheckpointReachedAtRest)
{
    CourseEvent event = Next();
    ASSERT_EQ(event.kind, CourseEventKind::Fell);
    EXPECT_EQ(event.number, 0) << "none reached: back at the start";
    EXPECT_EQ(PlayerAt(), btVector3(0, 5, 0));
    EXPECT_EQ(world.player.entity->body->getLinearVelocity(), btVector3(0, 0, 0)) << "its speed taken away";

    PutPlayer({3.5f, 5.5f, 0});
    world.player.entity->UpdateBounds();
    event = Next(1);
    ASSERT_EQ(event.kind, CourseEventKind::Reached);
    EXPECT_EQ(event.number, 1);
    EXPECT_EQ(Next(1).number, -1) << "reached once, not again while inside";
    event = Next();
    ASSERT_EQ(event.kind, CourseEventKind::Fell);
    EXPECT_EQ(event.number, 1);
    EXPECT_EQ(PlayerAt(), btVector3(3, 5, 0)) << "back at the checkpoint's centre";

    PutPlayer({-41, 1, 71});
    world.player.entity->UpdateBounds();
    EXPECT_EQ(Next(1).number, 2) << "the far one, in its own cell of the grid";
    ResetEntities(world);
    EXPECT_EQ(world.course.checkpoint, 0) << "R starts the course over";
}

// Pickups taken once, a goal that waits for them, then ends the run and its
// time; a jump pad throws, a teleporter puts the player at its destination
// facing its heading.
// A world for the course to run in, built from a map.
class CourseRun : public testing::Test {
protected:
    void Build(WorldMap map)
    {
        InitPhysics(world, diagnostics, nullptr);
        BuildMap(world, std::move(map));
    }

    Diagnostics diagnostics;
    WorldState world;
};

TEST_F(CourseRun, PickupsGoalJumpPadAndTeleporterActOnEntry)
{
    CourseVolume pad = Box({20, 1, 0}, 1, VolumeKind::JumpPad);
    pad.vector = btVector3(0, 15, 2);
    CourseVolume teleport = Box({30, 1, 0}, 1, VolumeKind::Teleport);
    teleport.vector = btVector3(-30, 4, 5);
    teleport.heading = 90.0f;
    Build(WorldMap("run", {GroundObject(0.0f), PlayerObject(btVector3(0, 1, 0))},
                             {Box({5, 1, 0}, 1, VolumeKind::Pickup), Box({10, 1, 0}, 1, VolumeKind::Goal),
                              Box({15, 1, 0}, 1, VolumeKind::Pickup), pad, teleport}));
    CourseState& course = world.course;
    ASSERT_EQ(course.pickups, 2);
    btRigidBody& body = *world.player.entity->body;
    const auto at = [&](float x) {
        body.setWorldTransform(btTransform(btQuaternion::getIdentity(), {x, 1, 0}));
        UpdateCourse(course, world.player, world.camera, world.map, 0.5);
        return course.events;
    };
    ASSERT_EQ(at(5).size(), 1u);
    EXPECT_EQ(course.events[0].kind, CourseEventKind::PickedUp);
    world.hearing.events.clear();
    HearUpdate(world, 0.5);
    ASSERT_FALSE(world.hearing.events.empty());
    EXPECT_EQ(world.hearing.events.back().sound, WorldSound::Pickup) << "heard where the player is";
    EXPECT_EQ(course.events[0].number, 1);
    EXPECT_EQ(course.events[0].of, 2);
    EXPECT_TRUE(at(5).empty()) << "taken once";
    EXPECT_TRUE(at(0).empty());
    EXPECT_TRUE(at(5).empty()) << "a pickup taken stays taken";
    ASSERT_EQ(at(10).size(), 1u);
    EXPECT_EQ(course.events[0].kind, CourseEventKind::GoalNeeds);
    EXPECT_FALSE(course.finished);
    at(15);
    ASSERT_EQ(at(10).size(), 1u);
    EXPECT_EQ(course.events[0].kind, CourseEventKind::Finished);
    EXPECT_EQ(course.events[0].seconds, 3.5) << "seven updates of half a second";
    at(0);
    EXPECT_EQ(course.runSeconds, 3.5) << "the time stops at the goal";
    EXPECT_TRUE(at(10).empty()) << "finished once";

    ASSERT_EQ(at(20).size(), 1u);
    EXPECT_EQ(course.throwPending, btVector3(0, 15, 2)) << "for the next update's movement to give";
    UpdatePlayer(world, PlayerCommand{});
    EXPECT_EQ(body.getLinearVelocity(), btVector3(0, 15, 2));
    EXPECT_TRUE(world.player.inAir);
    UpdatePlayer(world, PlayerCommand{});
    EXPECT_FALSE(course.throwPending) << "given, and the player in the air";
    ASSERT_EQ(at(30).size(), 1u);
    EXPECT_EQ(course.events[0].kind, CourseEventKind::Teleported);
    EXPECT_EQ(body.getWorldTransform().getOrigin(), btVector3(-30, 4, 5));
    const btVector3 facing = quatRotate(body.getOrientation(), btVector3(0, 0, 1));
    EXPECT_NEAR(facing.x(), 1.0f, 1e-5f) << "heading 90 faces +X";
    EXPECT_EQ(body.getLinearVelocity(), btVector3(0, 0, 0));

    EXPECT_EQ(ShownMessage(course, world.map), nullptr);
    ResetEntities(world);
    EXPECT_EQ(course.pickupsTaken, 0);
    EXPECT_EQ(course.runSeconds, 0.0);
    EXPECT_FALSE(course.finished);
}

// At a thousand frames a second most updates run no physics step: the
// throw of a pad the player walks onto holds until the player is off the
// ground, where the movement of the next updates would have taken it back.
// A message shows while the player touches it, the first of several.
TEST_F(CourseRun, AMessageShowsWhileThePlayerTouchesIt)
{
    CourseVolume hello = Box({0, 1, 0}, 1, VolumeKind::Message), there = Box({0, 1, 0.5f}, 1, VolumeKind::Message);
    hello.text = "hello";
    there.text = "there";
    Build(WorldMap("m", {PlayerObject(btVector3(0, 1, 0))}, {Box({9, 1, 0}, 1), hello, there}));
    UpdateCourse(world.course, world.player, world.camera, world.map, 0.1);
    ASSERT_NE(ShownMessage(world.course, world.map), nullptr);
    EXPECT_EQ(ShownMessage(world.course, world.map)->text, "hello");
    world.player.entity->body->setWorldTransform(btTransform(btQuaternion::getIdentity(), {5, 1, 0}));
    UpdateCourse(world.course, world.player, world.camera, world.map, 0.1);
    EXPECT_EQ(ShownMessage(world.course, world.map), nullptr);
}

TEST_F(CourseRun, AJumpPadThrowsAtAnyFrameRate)
{
    CourseVolume pad = Box({0, 0.2f, 0}, 0.8f, VolumeKind::JumpPad);
    pad.vector = btVector3(0, 10, 0);
    Build(WorldMap("pad", {GroundObject(0.0f), PlayerObject(btVector3(3, 0.3f, 0))}, {pad}));
    const auto update = [&](double dt) {
        UpdatePlayer(world, PlayerCommand{});
        StepSimulation(world, dt);
        UpdateCourse(world.course, world.player, world.camera, world.map, dt);
    };
    for (int i = 0; i < 60; ++i) // standing on the ground beside the pad
        update(1.0 / 60.0);
    btRigidBody& body = *world.player.entity->body;
    body.setWorldTransform(btTransform(btQuaternion::getIdentity(), {0, body.getWorldTransform().getOrigin().y(), 0}));
    for (int i = 0; i < 200; ++i)
        update(0.001);
    EXPECT_GT(body.getWorldTransform().getOrigin().y(), 1.0f) << "thrown up, 0.2 s after stepping on";
    EXPECT_FALSE(world.course.throwPending);
}

TEST(VolumeGrid, FindsTheVolumesABoxTouchesWhereverTheyLie)
{
    const std::vector<CourseVolume> volumes{Box({-8.5f, 0, -0.5f}, 1), Box({0, 0, 0}, 500), Box({1000, 0, 1000}, 0.5f),
                                            Box({-8, 0, 0}, 0.2f)};
    VolumeGrid grid;
    grid.Build(volumes);
    std::vector<uint32_t> inside;
    const btVector3 small(0.05f, 0.05f, 0.05f);
    const auto touching = [&](btVector3 at) {
        grid.Touching(volumes, at - small, at + small, inside);
        return inside;
    };
    EXPECT_EQ(touching({-8, 0, 0}), (std::vector<uint32_t>{0, 1, 3})) << "across a cell's edge at -8";
    EXPECT_EQ(touching({1000.4f, 0.4f, 999.6f}), std::vector<uint32_t>{2});
    EXPECT_EQ(touching({1000.54f, 0, 1000}), std::vector<uint32_t>{2}) << "the box reaches 0.05 m past its point";
    EXPECT_TRUE(touching({1000.6f, 0, 1001}).empty());
    EXPECT_EQ(touching({499, -499, 499}), std::vector<uint32_t>{1}) << "a volume too wide to list by cells";
    grid.Touching(volumes, btVector3(-1e5f, -1, -1e5f), btVector3(1e5f, 1, 1e5f), inside);
    EXPECT_EQ(inside, std::vector<uint32_t>{1}) << "a box too wide to walk the cells of sees the wide volumes";
}

TEST(FallHeight, AMapLeavingItOutFallsBelowItsLowestObject)
{
    EXPECT_EQ(FallHeightOf(WorldMap("m", {GroundObject(-3.0f), PlayerObject({0, 1, 0})})), -3.0f - kDefaultFallDepth);
    MapObject pit;
    pit.kind = EntityKind::Wall;
    pit.dimensions = btVector3(1, 1, 1);
    pit.start.setOrigin({0, -50, 0});
    EXPECT_LT(FallHeightOf(WorldMap("m", {PlayerObject({0, 1, 0}), pit})), -51.0f - kDefaultFallDepth + 0.1f);
    EXPECT_EQ(FallHeightOf(WorldMap("m", {PlayerObject({0, 1, 0}), pit}, {}, 7.0f)), 7.0f) << "the map's own";
}

} // namespace
