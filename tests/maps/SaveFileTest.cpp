// The save file: what is written reads back to the bit, and every damaged
// or hostile file is refused whole with its reason.
#include "diagnostics/Diagnostics.h"
#include "maps/SaveFile.h"
#include "maps/WorldSaving.h"
#include "support/WorldBits.h"
#include "support/WorldFixture.h"
#include "world/PhysicsWorld.h"
#include "world/Simulation.h"
#include "world/Spawning.h"
#include "world/WorldMap.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>

namespace {

// Views the string's bytes as the unsigned bytes ParseSave takes, without copying them.
bool Parse(const std::string& bytes, SavedWorld& save, std::string& error)
{
    return ParseSave({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, save, error);
}

// The check sum of the bytes before the last eight put into them.
void Reseal(std::string& bytes)
{
    // Must run after the damage is done, since the sum covers it. The string needs at least eight
    // bytes, or the subtraction would wrap round.
    const uint64_t hash = SaveCheckSum({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size() - 8});
    // The lowest byte goes first, so the sum is stored little-endian; the cast keeps just the low
    // eight bits of each shift.
    for (size_t i = 0; i < 8; ++i)
        bytes[bytes.size() - 8 + i] = static_cast<char>(hash >> (8 * i));
}

// Overwrites four bytes in place, lowest first, so the length and all later offsets stay as they
// were. The four bytes must already exist.
void PutU32At(std::string& bytes, size_t at, uint32_t value)
{
    for (size_t i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>(value >> (8 * i));
}

// Gives each test its own running world and the encoded save of it. The world is not stepped after
// the capture, so a restored world can be compared with it directly.
class SaveFile : public testing::Test {
protected:
    void SetUp() override
    {
        StartWorld(world, diagnostics);
        SpawnObjects(world, {}, 5, 2, 3, 4, L"cube");
        // Half a second of play before the capture, so that platform clocks and falling bodies are
        // past their starting state and a field lost in saving can show.
        for (int i = 0; i < 30; ++i) {
            AnimatePlatforms(world, 1.0 / 60.0);
            StepSimulation(world, 1.0 / 60.0);
        }
        bytes = EncodeSave(CaptureWorld(world));
    }

    Diagnostics diagnostics;
    WorldState world;
    std::string bytes;
};

// Offsets in the file: magic 8, version 4, map name 1 + 5 ("start"), two counts.
constexpr size_t kVersionAt = 8;
constexpr size_t kNameAt = 12;
// The 6 is the length byte and the five letters of "start", so these offsets hold for that map
// name only: the map count is at 18, the entity count at 22 and the first entity at 26.
constexpr size_t kMapCountAt = kNameAt + 6;
constexpr size_t kCountAt = kMapCountAt + 4;
constexpr size_t kFirstEntity = kCountAt + 4;
// In an entity: kind, shape, dimensions (12), mass, colour flag, colour (16),
// starts-asleep flag, start transform (48), then the body: transforms from here.
constexpr size_t kAsleepInEntity = 1 + 1 + 12 + 4 + 1 + 16;
// The flag is at 35, so the body begins at 35 + 1 + 48 = 84. A transform is twelve floats, the
// basis before the origin, which puts a position 36 bytes into it.
constexpr size_t kBodyInEntity = kAsleepInEntity + 1 + 48;
// Three transforms come first: 84 + 3 * 48 = 228.
constexpr size_t kLinearVelocityInEntity = kBodyInEntity + 3 * 48;

// Checks the round trip twice: as bytes, and as a world restored from them into fresh physics.
TEST_F(SaveFile, WhatIsWrittenReadsBackToTheBit)
{
    SavedWorld save;
    std::string error;
    ASSERT_TRUE(Parse(bytes, save, error)) << error;
    // Comparing the bytes covers everything the format stores, including fields that the
    // comparison of bodies may not look at.
    EXPECT_EQ(EncodeSave(save), bytes) << "read and written again, the same bytes";
    WorldState restored;
    Diagnostics other;
    InitPhysics(restored, other, nullptr);
    RestoreWorld(restored, save);
    EXPECT_TRUE(SameBodies(restored, world));
    EXPECT_EQ(restored.platforms.size(), 3u);
    // The clock must match exactly, or the restored platform would carry on from another point of
    // its path.
    EXPECT_EQ(restored.platforms[1].clock, world.platforms[1].clock);
    EXPECT_EQ(restored.spawnedEntities, 5u);
    // The map keeps its own ten objects; the five spawned ones are counted apart.
    EXPECT_EQ(restored.map.objects.size(), 10u);
}

// A save of the version before the course reads with none: no checkpoint,
// the fall height its map's default.
TEST_F(SaveFile, AVersion1SaveReadsWithTheDefaultCourse)
{
    // Fall height, no volumes, none reached, none taken, none stood in, time,
    // finished, no throw.
    constexpr size_t kCourseBytes = 4 + 4 + 4 + 4 + 4 + 8 + 1 + 1 + 12 + 1;
    std::string old = bytes;
    old.erase(old.size() - 8 - kCourseBytes, kCourseBytes);
    PutU32At(old, kVersionAt, 1);
    Reseal(old);
    SavedWorld save;
    std::string error;
    ASSERT_TRUE(Parse(old, save, error)) << error;
    EXPECT_TRUE(save.volumes.empty());
    EXPECT_EQ(save.checkpoint, 0);
    EXPECT_EQ(save.fallHeight, world.course.fallHeight) << "10 m below the wall's foot, as the world has it";
}

// One way to spoil a good save. The function changes the bytes in place, and reason is a part of
// the expected error.
struct Damage {
    const char* name;
    void (*damage)(std::string& bytes);
    const char* reason;
    bool reseal = true; // the check sum made to fit again, so that the fields are what is checked
};

const Damage kDamages[] = {
    {"empty", [](std::string& b) { b.clear(); }, "not a save file", false},
    {"another file", [](std::string& b) { b = "VELTDEMO" + b.substr(8); }, "not a save file", false},
    {"cut inside the header", [](std::string& b) { b.resize(14); }, "truncated", false},
    {"cut inside an entity", [](std::string& b) { b.resize(kFirstEntity + 100); }, "truncated"},
    {"cut before the check sum", [](std::string& b) { b.resize(b.size() - 3); }, "truncated", false},
    {"a byte flipped", [](std::string& b) { b[b.size() / 2] ^= 1; }, "check sum", false},
    {"bytes after", [](std::string& b) { b.insert(b.size() - 8, "xyz"); }, "bytes past the end"},
    {"a later version", [](std::string& b) { PutU32At(b, kVersionAt, 3); }, "save version 3"},
    {"a map name with a slash", [](std::string& b) { b[kNameAt + 1] = '/'; }, "names no map"},
    {"an empty map name", [](std::string& b) { b[kNameAt] = 0; }, "names no map"},
    {"a huge entity count", [](std::string& b) { PutU32At(b, kCountAt, 0xFFFFFFF0u); }, "entity count"},
    {"cut inside the counts, a huge map count before",
     [](std::string& b) { PutU32At(b, kMapCountAt, 0xD060FFFFu); b.resize(kCountAt + 2 + 8); }, "truncated"},
    {"more map entities than entities", [](std::string& b) { PutU32At(b, kMapCountAt, 99); }, "entity count"},
    {"an unknown kind", [](std::string& b) { b[kFirstEntity] = 9; }, "out of its range"},
    {"a shape code past the last", [](std::string& b) { b[kFirstEntity + 1] = 7; }, "out of its range"},
    {"a NaN velocity",
     [](std::string& b) { PutU32At(b, kFirstEntity + kLinearVelocityInEntity, 0x7FC00000u); }, "out of its range"},
    {"an infinite position",
     [](std::string& b) { PutU32At(b, kFirstEntity + kBodyInEntity + 36, 0x7F800000u); }, "out of its range"},
    {"a basis that is no rotation",
     [](std::string& b) { PutU32At(b, kFirstEntity + kBodyInEntity, std::bit_cast<uint32_t>(5.0f)); }, "out of its range"},
    {"a starts-asleep flag of 2", [](std::string& b) { b[kFirstEntity + kAsleepInEntity] = 2; }, "out of its range"},
    {"the ground starting asleep", [](std::string& b) { b[kFirstEntity + kAsleepInEntity] = 1; }, "out of its range"},
    {"a ground normal that is not unit length",
     [](std::string& b) { PutU32At(b, kFirstEntity + 2 + 4, std::bit_cast<uint32_t>(0.5f)); }, "out of its range"},
};

// Each row damages a fresh copy of the good save. The map name set beforehand must survive, which
// shows that a refused file leaves the caller's save untouched.
TEST_F(SaveFile, EveryDamagedFileIsRefusedWholeWithItsReason)
{
    for (const Damage& d : kDamages) {
        std::string damaged = bytes;
        d.damage(damaged);
        // A file shorter than the sum itself has no place to put one.
        if (d.reseal && damaged.size() >= 8)
            Reseal(damaged);
        SavedWorld save;
        save.mapName = "before";
        std::string error;
        EXPECT_FALSE(Parse(damaged, save, error)) << d.name;
        EXPECT_NE(error.find(d.reason), std::string::npos) << d.name << ": " << error;
        EXPECT_EQ(save.mapName, "before") << d.name;
    }
}

// The entity copied is valid by itself and EncodeSave writes a fitting check sum, so only a check
// across entities can refuse this file.
TEST_F(SaveFile, TheSecondPlayerOfAHostileFileIsRefused)
{
    SavedWorld save;
    std::string error;
    ASSERT_TRUE(Parse(bytes, save, error));
    save.entities[9].object = save.entities[1].object; // a cube turned into a second player
    // The save is encoded in full before ParseSave is called, so using it for both input and
    // output does no harm.
    EXPECT_FALSE(Parse(EncodeSave(save), save, error));
    EXPECT_NE(error.find("out of its range"), std::string::npos) << error;
}

// The camera follows one of the saved entities: any other number is a
// hostile file (INT_MAX made the next-target key overflow).
TEST_F(SaveFile, ACameraTargetPastTheEntitiesIsRefused)
{
    SavedWorld save;
    std::string error;
    ASSERT_TRUE(Parse(bytes, save, error));
    for (const int32_t target : {-1, static_cast<int32_t>(save.entities.size()), INT32_MAX}) {
        SavedWorld aimed = save;
        aimed.cameraTarget = target;
        EXPECT_FALSE(Parse(EncodeSave(aimed), aimed, error)) << target;
    }
    save.cameraTarget = static_cast<int32_t>(save.entities.size()) - 1;
    EXPECT_TRUE(Parse(EncodeSave(save), save, error)) << error;
}

// A cube lighter than any map may make turns the physics NaN: refused as a
// map would refuse it.
TEST_F(SaveFile, ABodyLighterThanAMapAllowsIsRefused)
{
    SavedWorld save;
    std::string error;
    ASSERT_TRUE(Parse(bytes, save, error));
    for (const float mass : {1e-40f, 0.0009f}) {
        SavedWorld light = save;
        light.entities[9].object.mass = mass; // a cube of the starting scene
        EXPECT_FALSE(Parse(EncodeSave(light), light, error)) << mass;
        EXPECT_NE(error.find("out of its range"), std::string::npos) << error;
    }
}

// Values within what the bytes can say that break the world they build:
// each refused, and the untouched save still read.
struct Breakage {
    const char* name;
    void (*apply)(SavedWorld& save);
};

const Breakage kBreakages[] = {
    {"a ground origin of 3.4e38",
     [](SavedWorld& s) { s.entities[0].body.transform.setOrigin({0, 3.4e38f, 0}); }},
    {"a ground that starts at 3.4e38",
     [](SavedWorld& s) {
         s.entities[0].object.start.setOrigin({0, 3.4e38f, 0});
         s.entities[0].body.transform = s.entities[0].body.interpolation = s.entities[0].object.start;
     }},
    {"a ground moved from its start", [](SavedWorld& s) { s.entities[0].body.transform.setOrigin({0, 1, 0}); }},
    {"a wall that slides", [](SavedWorld& s) { s.entities[2].body.linearVelocity = {1, 0, 0}; }},
    {"a wall that turns", [](SavedWorld& s) { s.entities[2].body.angularVelocity = {0, 1, 0}; }},
    {"a ground spin of 1e6 rad/s", [](SavedWorld& s) { s.player.groundSpin = {0, 1e6f, 0}; }},
    {"a ground that tilts the player", [](SavedWorld& s) { s.player.groundSpin = {0.5f, 0, 0}; }},
    {"a cube 300 km away", [](SavedWorld& s) { s.entities[9].body.transform.setOrigin({3e5f, 1, 0}); }},
    {"a camera 1e30 m up", [](SavedWorld& s) { s.cameraSphere.transform.setOrigin({0, 1e30f, 0}); }},
};

TEST_F(SaveFile, ValuesThatBreakAWorldAreRefused)
{
    SavedWorld save;
    std::string error;
    ASSERT_TRUE(Parse(bytes, save, error)) << error;
    ASSERT_EQ(save.entities[0].object.kind, EntityKind::Ground);
    ASSERT_EQ(save.entities[2].object.kind, EntityKind::Wall);
    ASSERT_EQ(save.entities[9].object.kind, EntityKind::Cube);
    for (const Breakage& b : kBreakages) {
        SavedWorld broken = save;
        b.apply(broken);
        SavedWorld read;
        EXPECT_FALSE(Parse(EncodeSave(broken), read, error)) << b.name;
        EXPECT_NE(error.find("out of its range"), std::string::npos) << b.name << ": " << error;
    }
    // The fastest a platform turns, at either end, and a spin Bullet allows.
    for (const float spin : {-62.9f, 62.9f, 188.0f}) {
        SavedWorld turning = save;
        turning.player.groundSpin = {0, spin, 0};
        EXPECT_TRUE(Parse(EncodeSave(turning), turning, error)) << spin << ": " << error;
    }
}

// A save is built as a map is: one whose cubes lie inside one another (a
// hostile file piling them at one point) is refused before the world pays
// for it, where they start or where they stand.
TEST_F(SaveFile, ASaveOfObjectsPiledAtOnePlaceIsRefused)
{
    SavedWorld save;
    std::string error;
    ASSERT_TRUE(Parse(bytes, save, error)) << error;
    for (const bool standing : {false, true}) {
        SavedWorld piled = save;
        SavedEntity cube = piled.entities[9];
        if (standing) { // apart where they start, together where they stand
            for (int i = 0; i < 200; ++i) {
                cube.object.start.setOrigin({float(i) * 2.0f, 1, 40});
                piled.entities.push_back(cube);
            }
        } else {
            piled.entities.insert(piled.entities.end(), 200, cube);
            for (size_t i = 10; i < piled.entities.size(); ++i) { // together where they start only
                piled.entities[i].body.boundsMin.setX(float(i) * 2.0f);
                piled.entities[i].body.boundsMax.setX(float(i) * 2.0f + 0.5f);
            }
        }
        SavedWorld read;
        EXPECT_FALSE(Parse(EncodeSave(piled), read, error)) << standing;
        EXPECT_NE(error.find("inside one another"), std::string::npos) << standing << ": " << error;
    }
}

} // namespace
