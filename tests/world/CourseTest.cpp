// The course: a player falling past the map's fall height comes back to the
// last checkpoint it reached, or to its start, at rest; checkpoints are
// found through the grid wherever they lie; the fall height a map leaves out
// is below its lowest object.
#include "diagnostics/Diagnostics.h"
#include "world/Course.h"
#include "world/Entity.h"
#include "world/Simulation.h"
#include "world/WorldMap.h"
#include "world/WorldState.h"

#include <gtest/gtest.h>

namespace {

CourseVolume Box(btVector3 centre, float half)
{
    return {centre, btVector3(half, half, half), std::nullopt};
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

    // Updates until the course reports something other than nothing.
    CourseEvent Next(int most = 600)
    {
        for (int i = 0; i < most; ++i) {
            StepSimulation(world, 1.0 / 60.0);
            const CourseEvent event = UpdateCourse(world.course, world.player, world.map);
            if (event.kind != CourseEventKind::None)
                return event;
        }
        return {};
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
    EXPECT_EQ(event.checkpoint, 0) << "none reached: back at the start";
    EXPECT_EQ(PlayerAt(), btVector3(0, 5, 0));
    EXPECT_EQ(world.player.entity->body->getLinearVelocity(), btVector3(0, 0, 0)) << "its speed taken away";

    PutPlayer({3.5f, 5.5f, 0});
    event = Next(1);
    ASSERT_EQ(event.kind, CourseEventKind::Reached);
    EXPECT_EQ(event.checkpoint, 1);
    EXPECT_EQ(Next(1).kind, CourseEventKind::None) << "reached once, not again while inside";
    event = Next();
    ASSERT_EQ(event.kind, CourseEventKind::Fell);
    EXPECT_EQ(event.checkpoint, 1);
    EXPECT_EQ(PlayerAt(), btVector3(3, 5, 0)) << "back at the checkpoint's centre";

    PutPlayer({-41, 1, 71});
    EXPECT_EQ(Next(1).checkpoint, 2) << "the far one, in its own cell of the grid";
    ResetEntities(world);
    EXPECT_EQ(world.course.checkpoint, 0) << "R starts the course over";
}

TEST(VolumeGrid, FindsTheVolumesHoldingAPointWhereverTheyLie)
{
    const std::vector<CourseVolume> volumes{Box({-8.5f, 0, -0.5f}, 1), Box({0, 0, 0}, 500), Box({1000, 0, 1000}, 0.5f),
                                            Box({-8, 0, 0}, 0.2f)};
    VolumeGrid grid;
    grid.Build(volumes);
    std::vector<uint32_t> inside;
    grid.Holding(volumes, {-8, 0, 0}, inside); // across a cell's edge at -8
    EXPECT_EQ(inside, (std::vector<uint32_t>{0, 1, 3}));
    grid.Holding(volumes, {1000.4f, 0.4f, 999.6f}, inside);
    EXPECT_EQ(inside, std::vector<uint32_t>{2});
    grid.Holding(volumes, {1000.6f, 0, 1000}, inside);
    EXPECT_TRUE(inside.empty());
    grid.Holding(volumes, {499, -499, 499}, inside);
    EXPECT_EQ(inside, std::vector<uint32_t>{1}) << "a volume too wide to list by cells";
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
