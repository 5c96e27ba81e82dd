// Crowding: layouts a user builds pass, layouts whose objects pile at one
// place are refused before the world is built, each by the cap it crosses;
// a platform's bounds cover its whole motion.
#include "world/Crowding.h"
#include "world/WorldMap.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Makes a cube-shaped object with the same half extent on each axis. A Cube gets mass 1 and any
// other kind mass 0, so walls and platforms are not moved by forces.
MapObject Placed(EntityKind kind, const btVector3& position, float half = kCubeHalfExtent)
{
    MapObject object;
    object.kind = kind;
    object.dimensions = btVector3(half, half, half);
    object.mass = kind == EntityKind::Cube ? 1.0f : 0.0f;
    object.start = btTransform(btQuaternion::getIdentity(), position);
    return object;
}

// The centre of the turn is the platform's own position, so it spins in place and copies made at
// one point go on overlapping.
MapObject TurningPlatform(const btVector3& centre)
{
    MapObject platform = Placed(EntityKind::Platform, centre, 0.45f);
    platform.motion.kind = MotionKind::Turn;
    platform.motion.centre = centre;
    return platform;
}

// The ground, the player, then `count` objects made by `object`.
std::vector<MapObject> Layout(size_t count, const std::function<MapObject(size_t)>& object)
{
    // The ground and the player come on top of `count`, so 49,998 made objects give a layout of
    // 50,000. The player stands at -50, -50, away from the piles the cases build near the origin.
    std::vector<MapObject> objects{GroundObject(0.0f), PlayerObject(btVector3(-50, 0.3f, -50))};
    for (size_t i = 0; i < count; ++i)
        objects.push_back(object(i));
    return objects;
}

struct CrowdCase {
    const char* name;
    std::vector<MapObject> objects;
    const char* refusal; // a piece of the reason; empty when the layout passes
};

// Objects that all overlap make n(n-1)/2 pairs, which is how the counts were set against the caps:
// 1,400 walls make 979,300 pairs and pass, 2,100 make 2,203,950 and cross 2,000,000, and 900
// platforms make 404,550 and cross the 400,000 for moving objects.
std::vector<CrowdCase> Cases()
{
    const auto cube = [](float x, float y, float z) { return Placed(EntityKind::Cube, btVector3(x, y, z)); };
    const auto still = [](float x, float y, float z) { return Placed(EntityKind::Wall, btVector3(x, y, z)); };
    return {
        {"20,000 cubes stacked touching in one block", Layout(20000, [](size_t i) {
             // Fills layers of 20 by 20 at a pitch of 0.41 for cubes 0.4 wide, 50 layers in all.
             // Cube 421 is column 1, row 1 of layer 1, at 0.41, 0.61, 0.41.
             MapObject c = Placed(EntityKind::Cube, btVector3(float(i % 20) * 0.41f, 0.2f + float(i / 400) * 0.41f,
                                                             float(i / 20 % 20) * 0.41f), 0.2f);
             return c;
         }), ""},
        {"49,998 walls in rows", Layout(49998, [&](size_t i) { return still(float(i % 200), 1, float(i / 200)); }), ""},
        {"a tower of 49,998 cubes on one column",
         Layout(49998, [&](size_t i) { return cube(3, 0.25f + float(i) * 0.5f, 3); }), ""},
        {"1,400 walls at one point", Layout(1400, [&](size_t) { return still(0, 1, 0); }), ""},
        {"140 cubes at one point", Layout(140, [&](size_t) { return cube(5, 3, 5); }), ""},
        {"49,998 walls at one point", Layout(49998, [&](size_t) { return still(0, 1, 0); }), "crowd together"},
        {"49,998 grounds", Layout(49998, [](size_t) { return GroundObject(0.0f); }), "crowd together"},
        {"2,100 walls a tenth of a millimetre apart",
         Layout(2100, [&](size_t i) { return still(float(i) * 0.0001f, 1, 0); }), "objects overlap in more than 2000000 pairs"},
        {"2,000 cubes at one point", Layout(2000, [&](size_t) { return cube(5, 3, 5); }), "inside one another"},
        {"300 cubes a millimetre apart",
         Layout(300, [&](size_t i) { return cube(5 + float(i) * 0.001f, 3, 5); }), "inside one another"},
        {"900 turning platforms at one point", Layout(900, [](size_t) { return TurningPlatform(btVector3(5, 1, 5)); }),
         "objects that move (cubes, the player, platforms) overlap in more than 400000 pairs"},
    };
}

TEST(Crowding, LayoutsPassOrAreRefusedByTheCapTheyCross)
{
    for (const CrowdCase& c : Cases()) {
        const std::string refusal = CrowdingRefusal(c.objects);
        // A passing layout needs its own check: searching for an empty piece succeeds in any
        // string, so the branch below would accept a refusal here.
        if (*c.refusal == '\0')
            EXPECT_EQ(refusal, "") << c.name;
        else
            EXPECT_NE(refusal.find(c.refusal), std::string::npos) << c.name << ": " << refusal;
    }
}

TEST(Crowding, TheRefusalNamesThePlace)
{
    const std::vector<MapObject> objects =
        Layout(2000, [](size_t) { return Placed(EntityKind::Cube, btVector3(5, 3, -7)); });
    // All 2,000 cubes share one position, so there is a single place the message can name.
    EXPECT_NE(CrowdingRefusal(objects).find("(around 5 3 -7)"), std::string::npos) << CrowdingRefusal(objects);
}

// Two platforms far apart where they start meet on their way: a slide
// reaches its amplitude along its axis, a turn its reach about its centre.
TEST(Crowding, APlatformsBoundsCoverItsWholeMotion)
{
    MapObject slide = Placed(EntityKind::Platform, btVector3(0, 1, 0), 0.5f);
    slide.motion.kind = MotionKind::Slide;
    slide.motion.axis = btVector3(1, 0, 0);
    slide.motion.amplitude = 10.0f;
    const CrowdBounds slid = StartBoundsOf(slide);
    // The half extent of 0.5 adds to the amplitude of 10 on both sides of the start, giving 10.5.
    EXPECT_LE(slid.min.x(), -10.5f);
    EXPECT_GE(slid.max.x(), 10.5f);
    EXPECT_LE(slid.max.y(), 1.6f) << "no wider than the box across the axis";

    MapObject turn = Placed(EntityKind::Platform, btVector3(0, 1, 0), 0.5f);
    turn.dimensions = btVector3(3, 0.1f, 0.1f); // a long bar turning about y
    turn.motion.centre = btVector3(0, 1, 0);
    const CrowdBounds turned = StartBoundsOf(turn);
    // At rest the bar reaches 0.1 along z; a quarter turn points its half length of 3 that way.
    EXPECT_GE(turned.max.z(), 3.0f) << "the bar's end sweeps across z";
    EXPECT_EQ(StartBoundsOf(Placed(EntityKind::Cube, {0, 1, 0})).role, CrowdRole::Dynamic);
}

} // namespace
