// Map files: start.map gives the built-in scene to the bit, every key reads
// as written, and every damaged file is refused with its file and line.
#include "core/FileRead.h"
#include "maps/MapFile.h"
#include "maps/MapLoading.h"
#include "diagnostics/Diagnostics.h"
#include "support/ScratchFolder.h"
#include "support/WorldBits.h"
#include "world/PhysicsWorld.h"
#include "world/Simulation.h"
#include "world/StartingScene.h"
#include "world/WorldMap.h"
#include "world/WorldState.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numbers>

namespace {

// Comparing bytes is stricter than ==: 0.0 and -0.0 differ, and a NaN equals its own copy. It
// suits plain numbers; in a struct, padding bytes would be compared too.
bool SameBits(const void* a, const void* b, size_t size)
{
    return std::memcmp(a, b, size) == 0;
}

// Only x, y and z are compared. The fourth float of a btVector3 is padding and may differ between
// two vectors that are otherwise the same.
bool SameVector(const btVector3& a, const btVector3& b)
{
    return SameBits(a.m_floats, b.m_floats, 3 * sizeof(btScalar));
}

// Indexing the basis gives its rows, so three row comparisons cover the rotation and the last one
// the position.
bool SameTransform(const btTransform& a, const btTransform& b)
{
    for (int row = 0; row < 3; ++row)
        if (!SameVector(a.getBasis()[row], b.getBasis()[row]))
            return false;
    return SameVector(a.getOrigin(), b.getOrigin());
}

// Failures are reported with EXPECT and the object's index, so one run lists every differing value
// instead of stopping at the first. Of the colour, its presence is what is compared.
void ExpectSameObject(const MapObject& a, const MapObject& b, size_t index)
{
    EXPECT_EQ(a.kind, b.kind) << index;
    EXPECT_EQ(a.shape, b.shape) << index;
    EXPECT_TRUE(SameVector(a.dimensions, b.dimensions)) << index;
    EXPECT_TRUE(SameBits(&a.mass, &b.mass, sizeof a.mass)) << index;
    EXPECT_TRUE(SameTransform(a.start, b.start)) << index;
    EXPECT_EQ(a.colour.has_value(), b.colour.has_value()) << index;
    // The motion is compared for platforms alone; other kinds do not have to agree on it.
    if (a.kind != EntityKind::Platform)
        return;
    EXPECT_EQ(a.motion.kind, b.motion.kind) << index;
    EXPECT_TRUE(SameVector(a.motion.axis, b.motion.axis)) << index;
    EXPECT_TRUE(SameVector(a.motion.centre, b.motion.centre)) << index;
    // The sizes are written out as float for the amplitude and double for the period and phase.
    // They must follow the types of those members, or the comparison would cover too few bytes or
    // read past the value.
    EXPECT_TRUE(SameBits(&a.motion.amplitude, &b.motion.amplitude, sizeof(float))) << index;
    EXPECT_TRUE(SameBits(&a.motion.period, &b.motion.period, sizeof(double))) << index;
    EXPECT_TRUE(SameBits(&a.motion.phase, &b.motion.phase, sizeof(double))) << index;
}

// Holds all that one ParseMap call hands back, so a test can check the result, the map, the
// warnings and the error together.
struct Parsed {
    bool ok = false;
    WorldMap map;
    std::vector<std::string> warnings;
    std::string error;
};

// The text is parsed straight from memory. The path is only a label, and it is the "Maps/t.map"
// that the expected messages in these tests begin with, so changing it here means changing them
// too.
Parsed Parse(std::string_view text)
{
    Parsed parsed;
    parsed.ok = ParseMap(text, "Maps/t.map", parsed.map, parsed.warnings, parsed.error);
    return parsed;
}

// The physics is set up before the map is built, the same order the start-up test uses with
// BuildStartingScene.
void Build(WorldState& world, const WorldMap& map)
{
    Diagnostics diagnostics;
    InitPhysics(world, diagnostics, nullptr);
    BuildMap(world, map);
}

// Platforms are moved before each step, so the step works with their positions for that update.
// The step length is fixed: two worlds can only stay equal to the bit if both get the same steps
// in the same order.
void Play(WorldState& world, int updates)
{
    for (int i = 0; i < updates; ++i) {
        AnimatePlatforms(world, 1.0 / 60.0);
        StepSimulation(world, 1.0 / 60.0);
    }
}

TEST(MapFile, StartMapIsTheBuiltInSceneToTheBit)
{
    std::string text, reason;
    // Assertions, not expectations, guard the file read, the parse and the object count, since
    // what follows would be meaningless without the text or would index past the shorter list.
    ASSERT_EQ(ReadRegularFile(std::string(VELTRANE_DATA_DIR) + "/Maps/start.map", text, reason), FileReadError::None);
    const Parsed parsed = Parse(text);
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_TRUE(parsed.warnings.empty());
    const WorldMap builtIn = BuiltinStartMap();
    ASSERT_EQ(parsed.map.objects.size(), builtIn.objects.size());
    for (size_t i = 0; i < builtIn.objects.size(); ++i)
        ExpectSameObject(parsed.map.objects[i], builtIn.objects[i], i);

    // The objects matched as data; now both maps become worlds, to show that the bodies made from
    // them match as well, first as built and then after running.
    WorldState fromFile, fromCode;
    Build(fromFile, parsed.map);
    Build(fromCode, builtIn);
    ASSERT_EQ(fromFile.entityList.size(), 10u);
    EXPECT_TRUE(SameBodies(fromFile, fromCode));
    EXPECT_EQ(fromFile.entityList[1], fromFile.player.entity) << "the player is entity 1";
    EXPECT_EQ(fromFile.cameraTargetIndex, 1);
    // 600 updates of 1/60 s are ten seconds. A difference in the last bit of a start position or a
    // phase would be carried on through motion and contacts, so equal bodies at the end are a
    // harder test than equal bodies at the start.
    Play(fromFile, 600); // the platforms' motion and the cubes' falls
    Play(fromCode, 600);
    EXPECT_TRUE(SameBodies(fromFile, fromCode));
}

TEST(MapFile, StartUpReadsStartMapAndFallsBackToTheBuiltInScene)
{
    ScratchFolder folder;
    folder.CopyData();
    WorldState builtIn;
    Build(builtIn, BuiltinStartMap());
    for (const char* content : {"", "[platform]\nmotion = wobble\n"}) {
        // Content with at least one character overwrites start.map; otherwise the file is deleted.
        // The fallback is thus tried for a missing file and for one that is refused, in the
        // scratch folder's copy of the data.
        if (*content != '\0')
            folder.Write("Maps/start.map", content);
        else
            std::filesystem::remove(folder.Path() / "Maps/start.map");
        Diagnostics diagnostics;
        std::wstring logged;
        // The sink is a plain function with a context pointer, so the lambda captures nothing and
        // reaches the string through its first argument. It is set before the physics and the
        // scene start, so their lines are collected too.
        diagnostics.console = {[](void* text, LineKind, std::wstring_view piece) { *static_cast<std::wstring*>(text) += piece; },
                               &logged};
        WorldState world;
        InitPhysics(world, diagnostics, nullptr);
        BuildStartingScene(world, diagnostics);
        // The fallback has to do two things: build the same bodies as the built-in map, and say in
        // the log which file failed and what is played instead.
        EXPECT_TRUE(SameBodies(world, builtIn)) << content;
        EXPECT_NE(logged.find(L"Maps/start.map"), std::wstring::npos) << content;
        EXPECT_NE(logged.find(L"; the built-in starting scene is played"), std::wstring::npos) << logged;
    }
}

TEST(MapFile, EveryKeyReadsAsWritten)
{
    // Besides the keys, the text mixes forms the reader has to accept: a UTF-8 byte order mark,
    // CRLF and LF line ends, comments opened by ; and #, a comment after a value, capitals in a
    // section, a key and a value, and both spellings of colour.
    const Parsed parsed = Parse("\xEF\xBB\xBF; a comment\r\n"
                                "# another\n"
                                "[Player]\n"
                                "Position = 4 5 6   ; where\n"
                                "[ground]\n"
                                "height = -2\n"
                                "[static]\n"
                                "shape = sphere\n"
                                "size = 0.5\n"
                                "position = 1 2 3\n"
                                "colour = 0.5 0.25 1\n"
                                "[static]\n"
                                "shape = capsule\n"
                                "size = 0.2 1.5\n"
                                "rotation = 0 90 0\n"
                                "[dynamic]\n"
                                "shape = cylinder\n"
                                "size = 0.1 0.2 0.3\n"
                                "mass = 2.5\n"
                                "color = 1 0 0 0.5\n"
                                "asleep = Yes\n"
                                "[platform]\n"
                                "position = 7 1 0\n"
                                "motion = slide\n"
                                "period = 2\n"
                                "phase = 90\n");
    ASSERT_TRUE(parsed.ok) << parsed.error;
    const std::vector<MapObject>& o = parsed.map.objects;
    ASSERT_EQ(o.size(), 6u);
    EXPECT_EQ(o[0].kind, EntityKind::Player);
    EXPECT_EQ(o[0].start.getOrigin(), btVector3(4, 5, 6));
    EXPECT_EQ(o[1].kind, EntityKind::Ground);
    EXPECT_EQ(o[1].start.getOrigin(), btVector3(0, -3, 0)) << "the plane's surface one metre above its origin";
    EXPECT_EQ(o[2].shape, ShapeType::Sphere);
    EXPECT_EQ(o[2].dimensions.x(), 0.5f);
    // A [static] has no mass of its own and gets 0, which Bullet takes as a body that never moves.
    EXPECT_EQ(o[2].mass, 0.0f);
    ASSERT_TRUE(o[2].colour.has_value());
    EXPECT_EQ(o[2].colour->g, 0.25f);
    // With three numbers given the alpha is 1; the [dynamic] further down gives a fourth and gets
    // 0.5.
    EXPECT_EQ(o[2].colour->a, 1.0f);
    EXPECT_EQ(o[3].shape, ShapeType::Capsule);
    // A capsule's two numbers fill x and y, and z stays 0.
    EXPECT_EQ(o[3].dimensions, btVector3(0.2f, 1.5f, 0));
    const btVector3 x = o[3].start.getBasis() * btVector3(1, 0, 0);
    EXPECT_NEAR(x.z(), -1.0f, 1e-6) << "90 degrees about y turns +x to -z";
    // The kind comes from the section and not from the shape: this [dynamic] is a cylinder and
    // still a Cube.
    EXPECT_EQ(o[4].kind, EntityKind::Cube);
    EXPECT_EQ(o[4].dimensions, btVector3(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(o[4].mass, 2.5f);
    EXPECT_EQ(o[4].colour->a, 0.5f);
    EXPECT_TRUE(o[4].startsAsleep);
    EXPECT_FALSE(o[2].startsAsleep);
    EXPECT_EQ(o[5].kind, EntityKind::Platform);
    EXPECT_EQ(o[5].motion.kind, MotionKind::Slide);
    // The section gives no axis, so this is the default for a slide, along +x.
    EXPECT_EQ(o[5].motion.axis, btVector3(1, 0, 0));
    EXPECT_EQ(o[5].motion.centre, btVector3(7, 1, 0)) << "the centre defaults to the position";
    EXPECT_EQ(o[5].motion.period, 2.0);
    // The map gives the phase in degrees and the motion keeps it in radians: 90 becomes pi / 2.
    EXPECT_NEAR(o[5].motion.phase, std::numbers::pi / 2, 1e-12);

    WorldState world;
    // Entities are made in the order of the map's objects, so the platform, object 5, is also
    // entity 5 below.
    Build(world, parsed.map);
    ASSERT_EQ(world.platforms.size(), 1u);
    AnimatePlatforms(world, 0.5); // a quarter period: the phase's quarter plus another
    // Element [3][0] is the x of the translation, which sits in the matrix's last row. The time
    // adds up over the calls: with a period of 2, half a second is a phase of pi and a whole one 3
    // pi / 2. The amplitude is left out and comes to 1, so x goes from 7 to 7 - 1 = 6.
    EXPECT_NEAR(world.entityList[5]->GetWorldMatrix().m[3][0], 7.0f, 1e-5) << "sin(pi) from the centre";
    AnimatePlatforms(world, 0.5);
    EXPECT_NEAR(world.entityList[5]->GetWorldMatrix().m[3][0], 6.0f, 1e-5) << "sin(3 pi / 2)";
}

TEST(MapFile, UnknownKeysAreWarnedAboutWithTheirLine)
{
    // A key is known or unknown by its section: mass is fine in a [dynamic] but not in a [ground].
    // None of these lines stops the map from loading.
    const Parsed parsed = Parse("[player]\nposition = 0 1 0\nspeed = 9\n[ground]\nmass = 3\nheight = 1\nheight = 2\n");
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_EQ(parsed.warnings, (std::vector<std::string>{"Maps/t.map line 3: unknown key 'speed' ignored",
                                                          "Maps/t.map line 5: unknown key 'mass' ignored",
                                                          "Maps/t.map line 7: key 'height' given again; the last one counts"}));
    // The second height, 2, is the one used, and the plane's origin lies one below it: 2 - 1 = 1.
    // The first height would have given 0.
    EXPECT_EQ(parsed.map.objects[1].start.getOrigin().y(), 1.0f);
}

// A map of a million unknown keys gives a hundred lines and one that
// counts the rest, whether it loads or is refused at its end.
TEST(MapFile, WarningsPastAHundredAreCountedInOneLine)
{
    std::string keys;
    for (int i = 0; i < 250; ++i)
        keys += "speed = " + std::to_string(i) + "\n";
    // The unknown section comes after all the keys, so the refused map has gathered the same
    // warnings by then, and they must be handed back along with the error.
    for (const bool refused : {false, true}) {
        const Parsed parsed = Parse("[player]\n" + keys + (refused ? "[nothing]\n" : ""));
        EXPECT_EQ(parsed.ok, !refused);
        ASSERT_EQ(parsed.warnings.size(), kMaxMapWarnings + 1);
        EXPECT_EQ(parsed.warnings[kMaxMapWarnings - 1], "Maps/t.map line 101: unknown key 'speed' ignored");
        EXPECT_EQ(parsed.warnings.back(), "Maps/t.map: 150 more warnings not shown");
    }
}

// The error is searched for inside the full message, so a row may leave out the file name or the
// end of the text. Rows that start with the file name concern the map as a whole and have no line.
struct DamagedMap {
    const char* text;
    const char* error;
};

const DamagedMap kDamagedMaps[] = {
    {"", "Maps/t.map: no [player]"},
    {"; nothing but a comment\n[ground]\n", "Maps/t.map: no [player]"},
    {"[player]\n[player]\n", "Maps/t.map: more than one [player]"},
    {"height = 1\n[player]\n", "line 1: key 'height' before the first section"},
    {"[player]\n[tree]\n", "line 2: unknown section [tree]"},
    {"[player\n", "line 1: a section header without its ']'"},
    {"[player]\njust words\n", "line 2: expected [section] or key = value, found 'just words'"},
    {"[player]\nposition = 1 2\n", "line 2: position takes 3 numbers, not '1 2'"},
    {"[player]\nposition = 1 2 3 4\n", "line 2: position takes 3 numbers"},
    {"[player]\nposition = 1 2 x\n", "line 2: position takes 3 numbers"},
    {"[player]\nposition = 1 2 3x\n", "line 2: position takes 3 numbers"},
    {"[player]\nposition = 1 nan 3\n", "line 2: position takes 3 numbers"},
    {"[player]\nposition = 1 inf 3\n", "line 2: position takes 3 numbers"},
    {"[player]\nposition = 1 1e39 3\n", "line 2: position takes 3 numbers"},
    {"[player]\nposition = 1 2 300000\n", "line 2: position '1 2 300000' is out of range"},
    {"[player]\n[static]\nsize = 0\n", "line 3: size '0' is out of range"},
    {"[player]\n[static]\nsize = 5000 1 1\n", "line 3: size '5000 1 1' is out of range"},
    {"[player]\n[static]\nshape = sphere\nsize = 1 2 3\n\n", "line 4: a sphere's size is its radius"},
    {"[player]\n[static]\nsize = 1 2\n", "line 3: a box's or cylinder's size is 1 or 3 half extents"},
    {"[player]\n[static]\nshape = cone\n", "line 3: shape is box, sphere, cylinder or capsule, not 'cone'"},
    {"[player]\n[dynamic]\nmass = 0\n", "line 3: mass '0' is out of range (0.001 to 100000)"},
    {"[player]\n[dynamic]\nmass = 1e-40\n", "line 3: mass '1e-40' is out of range (0.001 to 100000)"},
    {"[player]\n[dynamic]\nmass = -1\n", "line 3: mass '-1' is out of range"},
    {"[player]\n[dynamic]\ncolour = 1 1\n", "line 3: colour takes 3 to 4 numbers"},
    {"[player]\n[dynamic]\ncolour = 1 1 9\n", "line 3: colour '1 1 9' is out of range"},
    {"[player]\n[dynamic]\nasleep = maybe\n", "line 3: asleep is yes or no, not 'maybe'"},
    {"[player]\n[platform]\nposition = 0 1 0\n", "line 2: a [platform] needs motion"},
    {"[player]\n[platform]\nmotion = spin\n", "line 3: motion is turn, slide or rise, not 'spin'"},
    {"[player]\n[platform]\nmotion = turn\naxis = 0 0 0\n", "line 4: axis must not be 0 0 0"},
    {"[player]\n[platform]\nmotion = turn\nperiod = 0\n", "line 4: period '0' is out of range"},
    {"[player]\nposition = \x80\xff\n", "line 2: position takes 3 numbers"},
    {"[player]\n[world]\nfall = -5\n[world]\n", "line 4: a second [world]; a map has one"},
    {"[player]\n[world]\nfall = 1e6\n", "line 3: fall '1e6' is out of range"},
    {"[player]\n[world]\nfall = low\n", "line 3: fall takes 1 number, not 'low'"},
    {"[player]\n[checkpoint]\nsize = 1 2\n", "line 3: a volume's size is 1 or 3 half extents"},
    {"[player]\n[jumppad]\nvelocity = 0 1e30 0\n", "line 3: velocity '0 1e30 0' is out of range"},
    {"[player]\n[teleport]\nposition = 1 1 1\n", "line 2: a [teleport] needs a destination"},
    {"[player]\n[teleport]\ndestination = 1 nan 1\n", "line 3: destination takes 3 numbers"},
    {"[player]\n[goal]\nneeds = 1.5\n", "line 3: needs takes a whole number of pickups"},
    {"[player]\n[goal]\nneeds = -2\n", "line 3: needs '-2' is out of range"},
    {"[player]\n[message]\ntext = xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
     "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\n",
     "line 3: text is at most 200 bytes, not 206"},
    {"[player]\n[pickup]\n[goal]\nneeds = 2\n", "Maps/t.map: a [goal] needs 2 pickups; the map has 1"},
    {"[player]\n[checkpoint]\nsize = 0\n", "line 3: size '0' is out of range"},
    {"[player]\n[checkpoint]\nposition = 1 nan 1\n", "line 3: position takes 3 numbers"},
};

// The course's sections: volumes in map order with their boxes, colours and
// what each kind takes, the fall height; keys a section does not take are
// warned about.
TEST(MapFile, CourseVolumesAndTheFallHeightReadAsWritten)
{
    const Parsed parsed = Parse("[player]\n[checkpoint]\nposition = 1 2 3\n[world]\nfall = -7.5 ; below the pit\n"
                                "[pickup]\nposition = -4 0 9\ncolour = 1 0 0\nmass = 3\n[goal]\nsize = 2 1 3\nneeds = 1\n"
                                "[jumppad]\nvelocity = 0 12 3\n[teleport]\ndestination = 5 6 7\nheading = 90\n");
    ASSERT_TRUE(parsed.ok) << parsed.error;
    const std::vector<CourseVolume>& v = parsed.map.volumes;
    // The [world] section between the checkpoint and the pickup adds no volume, so the five
    // indices below follow the other sections in order.
    ASSERT_EQ(v.size(), 5u);
    EXPECT_EQ(v[0].kind, VolumeKind::Checkpoint);
    EXPECT_EQ(v[0].centre, btVector3(1, 2, 3));
    EXPECT_EQ(v[0].halfExtents, btVector3(1, 1, 1)) << "a metre either way unless sized";
    EXPECT_FALSE(v[0].colour);
    EXPECT_EQ(v[1].kind, VolumeKind::Pickup);
    EXPECT_EQ(v[1].halfExtents, btVector3(0.3f, 0.3f, 0.3f)) << "a pickup is small unless sized";
    EXPECT_EQ(v[1].colour->r, 1.0f);
    EXPECT_EQ(v[2].kind, VolumeKind::Goal);
    EXPECT_EQ(v[2].halfExtents, btVector3(2, 1, 3));
    EXPECT_EQ(v[2].needs, 1);
    // One vector serves two kinds: a jump pad's velocity and a teleporter's destination.
    EXPECT_EQ(v[3].vector, btVector3(0, 12, 3));
    EXPECT_EQ(v[4].vector, btVector3(5, 6, 7));
    // Unlike a platform's phase, the heading stays in degrees.
    EXPECT_EQ(v[4].heading, 90.0f);
    EXPECT_EQ(parsed.map.fall, -7.5f);
    EXPECT_EQ(parsed.map.objects.size(), 1u) << "volumes are not bodies";
    ASSERT_EQ(parsed.warnings.size(), 1u);
    EXPECT_NE(parsed.warnings[0].find("line 9: unknown key 'mass' ignored"), std::string::npos) << parsed.warnings[0];
    EXPECT_FALSE(Parse("[player]\n").map.fall) << "no [world]: the default below the lowest object";
    EXPECT_EQ(Parse("[player]\n[goal]\n").map.volumes[0].needs, -1) << "every pickup, unless told";
    const Parsed message = Parse("[player]\n[message]\ntext = Mind the gap, caf\xC3\xA9 ; not shown\n");
    ASSERT_TRUE(message.ok) << message.error;
    EXPECT_EQ(message.map.volumes[0].kind, VolumeKind::Message);
    // The value ends before the ; and loses the space in front of it, while the two UTF-8 bytes of
    // the accented letter are kept as they are.
    EXPECT_EQ(message.map.volumes[0].text, "Mind the gap, caf\xC3\xA9");
}

// A teleporter into a wall loads, with a line that says so; one into the
// open says nothing.
TEST(MapFile, ATeleportIntoAnObjectIsWarnedAbout)
{
    // A single size is the half extent on all three axes, so the box around (10, 1, 0) reaches
    // from 9 to 11 in x, 0 to 2 in y and -1 to 1 in z. The first destination lies within it; the
    // second is 9 away from its nearest side.
    const Parsed parsed = Parse("[ground]\n[player]\n[static]\nposition = 10 1 0\nsize = 1\n"
                                "[teleport]\ndestination = 10 1.2 0.5\n[teleport]\ndestination = 20 1 0\n");
    ASSERT_TRUE(parsed.ok) << parsed.error;
    ASSERT_EQ(parsed.warnings.size(), 1u);
    EXPECT_EQ(parsed.warnings[0], "Maps/t.map: a [teleport] to 10 1.2 0.5 puts the player inside an object");
}

TEST(MapFile, EveryDamagedFileIsRefusedWithItsLine)
{
    for (const DamagedMap& c : kDamagedMaps) {
        Parsed parsed;
        parsed.map.objects.resize(3); // what was there before stays
        // ParseMap is called directly because Parse starts from an empty map. The three objects
        // put in beforehand show that a refusal leaves the caller's map alone, even when it comes
        // after some sections were read.
        parsed.ok = ParseMap(c.text, "Maps/t.map", parsed.map, parsed.warnings, parsed.error);
        EXPECT_FALSE(parsed.ok) << c.text;
        EXPECT_NE(parsed.error.find(c.error), std::string::npos) << c.text << "\ngot: " << parsed.error;
        EXPECT_EQ(parsed.map.objects.size(), 3u) << c.text;
    }
}

TEST(MapFile, CountsAndSizesHaveTheirLimits)
{
    // Cubes a metre apart, the last one's two lines past the limit.
    std::string many = "[player]\n";
    for (size_t i = 0; i < kMaxMapObjects; ++i)
        many += "[dynamic]\nposition = " + std::to_string(i % 250) + " 1 " + std::to_string(i / 250) + "\n";
    Parsed parsed = Parse(many);
    EXPECT_FALSE(parsed.ok);
    EXPECT_NE(parsed.error.find("line 100000: more than 50000 objects"), std::string::npos) << parsed.error;
    // Cutting from the last header on removes that one cube, leaving 49999 and the player: exactly
    // the limit, which must load.
    many.resize(many.rfind("[dynamic]"));
    parsed = Parse(many);
    EXPECT_TRUE(parsed.ok) << parsed.error;
    EXPECT_EQ(parsed.map.objects.size(), kMaxMapObjects);

    // One byte too many, all of it blank lines. Such a text has no [player] either, so the message
    // also shows that the size is checked before the contents.
    parsed = Parse(std::string(kMaxMapFileBytes + 1, '\n'));
    EXPECT_NE(parsed.error.find("Maps/t.map: larger than a map file can be"), std::string::npos) << parsed.error;
}

} // namespace
