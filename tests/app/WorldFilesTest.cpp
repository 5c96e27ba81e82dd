// Maps and saves in the real engine: loadmap replaces the world and R goes
// back to it; a save restores every body to the bit, sleepers asleep, and two
// loads played alike end alike; damaged files change nothing.
#include "core/TextEncoding.h"
#include "core/VirtualKeys.h"
#include "maps/WorldSaving.h"
#include "support/EngineFixture.h"
#include "support/EngineSession.h"
#include "support/WorldBits.h"
#include "world/Entity.h"
#include "world/MapObject.h"
#include "world/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <set>

namespace {

// Every entity's bits, the camera sphere's, and the records a save keeps.
std::vector<std::string> Snapshot(const WorldState& world)
{
    std::vector<std::string> bits;
    for (const Entity* entity : world.entityList)
        bits.push_back(EntityBits(*entity));
    bits.push_back(EntityBits(*world.camera.cameraSphere));
    const Player& p = world.player;
    const Camera& c = world.camera;
    std::string records;
    for (float value : {p.walkSpeed, p.jumpSpeed, p.groundVelocity.x, p.groundVelocity.z, p.groundSpin.y, c.yaw, c.zoom,
                        c.fovFactor, c.azimuth, c.polar, c.eyeSmoother.current.x, c.lookAtSmoother.target.y,
                        world.dynamicsWorld->world->CarriedTime()})
        records.append(reinterpret_cast<const char*>(&value), sizeof value);
    records += std::to_string(p.inAir) + std::to_string(world.cameraTargetIndex) + " " +
               std::to_string(world.spawnedEntities);
    for (const MovingPlatform& platform : world.platforms)
        records.append(reinterpret_cast<const char*>(&platform.clock), sizeof platform.clock);
    bits.push_back(records);
    return bits;
}

// Equal snapshots; the first entity that differs is named.
::testing::AssertionResult Same(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << a.size() << " parts against " << b.size();
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return ::testing::AssertionFailure() << "part " << i << " of " << a.size() << " differs";
    return ::testing::AssertionSuccess();
}

size_t Sleepers(const WorldState& world)
{
    size_t sleeping = 0;
    for (const Entity* entity : world.entityList)
        sleeping += entity->body->getActivationState() == ISLAND_SLEEPING ? 1 : 0;
    return sleeping;
}

class WorldFiles : public testing::Test, public EngineSession {
public:
    void SetUp() override { ASSERT_TRUE(Start("[display]\nWindowWidth=320\nWindowHeight=240\n[game]\nDebug=1\n")); }
    void TearDown() override { Stop(); }

    void TogglePause()
    {
        Key('P', WM_KEYDOWN);
        Key('P', WM_KEYUP);
        Frames(1);
    }

    // From a paused game: the sleeping entities that moved in `frames` frames
    // of play; paused again after.
    std::set<size_t> SleepersMovedIn(int frames)
    {
        std::vector<std::pair<size_t, btTransform>> sleepers;
        for (size_t i = 0; i < ctx.world.entityList.size(); ++i) {
            const btRigidBody& body = *ctx.world.entityList[i]->body;
            if (body.getActivationState() == ISLAND_SLEEPING)
                sleepers.emplace_back(i, body.getWorldTransform());
        }
        TogglePause();
        Frames(frames - 2);
        TogglePause();
        std::set<size_t> moved;
        for (const auto& [index, at] : sleepers)
            if (!(ctx.world.entityList[index]->body->getWorldTransform() == at))
                moved.insert(index);
        return moved;
    }

    // Walks forward and turns for `frames` frames.
    void Walk(int frames)
    {
        Key('W', WM_KEYDOWN);
        for (int i = 0; i < frames; ++i) {
            MouseMove(7, 0);
            Frames(1);
        }
        Key('W', WM_KEYUP);
    }
};

TEST_F(WorldFiles, ALoadRestoresTheSavedMomentToTheBit)
{
    Submit(L"spawn cube 200 20 0.3 20"); // a burst put down at rest
    Submit(L"spawn cube 3 -10 9 -10");    // and a few that fall, away from the rest
    Walk(40);
    Frames(2);
    ASSERT_GT(Sleepers(ctx.world), 100u);
    TogglePause(); // paused, so that no update follows the save in its frame
    Submit(L"save moment");
    const std::vector<std::string> saved = Snapshot(ctx.world);
    ASSERT_TRUE(ConsoleHas(L"Saved Saves/moment.vsave (213 entities, "));
    ASSERT_TRUE(SleepersMovedIn(20).empty());

    TogglePause();
    Walk(30); // the world moves on, and more is spawned
    Submit(L"spawn cube 5");
    ASSERT_FALSE(Same(Snapshot(ctx.world), saved));
    TogglePause(); // paused: a load keeps the game paused
    ASSERT_EQ(ctx.gameState, GameState::Paused);
    Submit(L"load moment");
    EXPECT_TRUE(ConsoleHas(L"Loaded Saves/moment.vsave (map start, 213 entities, "));
    EXPECT_EQ(ctx.gameState, GameState::Paused);
    EXPECT_TRUE(Same(Snapshot(ctx.world), saved)) << "restored to the bit";
    EXPECT_EQ(ctx.world.map.name, "start");
    EXPECT_EQ(ctx.world.map.objects.size(), 10u);
    EXPECT_TRUE(SleepersMovedIn(20).empty()) << "no jolt: what slept sleeps on";
}

TEST_F(WorldFiles, TwoLoadsPlayedAlikeEndAlike)
{
    Submit(L"spawn cube 4 1 3 2");
    Frames(15); // cubes in the air
    Submit(L"save falling");
    std::vector<std::vector<std::string>> ends;
    for (int run = 0; run < 2; ++run) {
        Walk(5 + 20 * run); // whatever came before the load
        Frames(60);     // the console has slid shut: the player takes input at once
        RestartTicks(); // the same frame times from the load's frame on
        Submit(L"load falling");
        Key(VK_SPACE, WM_KEYDOWN);
        Walk(30);
        Key(VK_SPACE, WM_KEYUP);
        Key('P', WM_KEYDOWN);
        Key('P', WM_KEYUP);
        Frames(1);
        ends.push_back(Snapshot(ctx.world));
        Key('P', WM_KEYDOWN);
        Key('P', WM_KEYUP);
    }
    EXPECT_TRUE(Same(ends[0], ends[1]));
}

TEST_F(WorldFiles, LoadmapReplacesTheWorldAndResetGoesBackToIt)
{
    folder.Write("Maps/two.map", "[ground]\n[player]\nposition = 5 0.3 5\n[dynamic]\nposition = 5 3 5\n"
                                 "[platform]\nposition = 0 1 4\nmotion = slide\n");
    Submit(L"spawn cube 30");
    Submit(L"loadmap two");
    EXPECT_TRUE(ConsoleHas(L"Loaded map Maps/two.map (4 objects, "));
    ASSERT_EQ(ctx.world.entityList.size(), 4u) << "spawned cubes go";
    EXPECT_EQ(ctx.world.spawnedEntities, 0u) << "the budget restarts";
    EXPECT_EQ(ctx.world.cameraTargetIndex, 1) << "the camera follows the player";
    Walk(30);
    Key('R', WM_KEYDOWN);
    Key('R', WM_KEYUP);
    Frames(1);
    EXPECT_NEAR(ctx.world.player.entity->GetWorldMatrix().m[3][0], 5.0f, 0.05f) << "R resets to the loaded map";

    // Edited and loaded again, without a restart.
    folder.Write("Maps/two.map", "[ground]\n[player]\nposition = -5 0.3 5\n");
    Submit(L"loadmap two");
    EXPECT_EQ(ctx.world.entityList.size(), 2u);
    EXPECT_NEAR(ctx.world.player.entity->GetWorldMatrix().m[3][0], -5.0f, 1e-4f);
}

// A map's object marked asleep waits where it was put until something
// touches it, after R and through a save too; the others fall as before.
TEST_F(WorldFiles, AsleepObjectsWaitUntilTouched)
{
    folder.Write("Maps/waiting.map", "[ground]\n[player]\nposition = 5 0.3 5\n"
                                     "[dynamic]\nposition = 0 3 0\nasleep = yes\n"    // 2: hangs in the air
                                     "[dynamic]\nposition = 2 3 0\n"                   // 3: falls
                                     "[dynamic]\nposition = -2 1.5 0\nasleep = yes\n" // 4: hit by 5
                                     "[dynamic]\nposition = -2 3 0\n");               // 5: falls on 4
    const auto heightOf = [&](size_t index) { return ctx.world.entityList[index]->GetWorldMatrix().m[3][1]; };
    const auto asleep = [&](size_t index) {
        return ctx.world.entityList[index]->body->getActivationState() == ISLAND_SLEEPING;
    };
    Submit(L"loadmap waiting");
    ASSERT_EQ(ctx.world.entityList.size(), 6u);
    EXPECT_TRUE(asleep(2) && asleep(4));
    EXPECT_FALSE(asleep(3) || asleep(5));
    Frames(120);
    EXPECT_EQ(heightOf(2), 3.0f) << "asleep, untouched";
    EXPECT_LT(heightOf(3), 0.5f) << "awake, fallen";
    EXPECT_LT(heightOf(4), 1.0f) << "woken by the cube that fell on it";

    Submit(L"save waiting");
    Submit(L"load waiting");
    Key('R', WM_KEYDOWN);
    Key('R', WM_KEYUP);
    Frames(1);
    EXPECT_TRUE(asleep(2) && asleep(4)) << "R puts them to sleep again, after a load too";
    EXPECT_FALSE(asleep(3));
    EXPECT_EQ(heightOf(2), 3.0f);
}

TEST_F(WorldFiles, ARecordingKeepsItsMapAndPlaysOnIt)
{
    folder.Write("Maps/two.map", "[ground]\n[player]\nposition = 5 0.3 5\n[dynamic]\nposition = 5 3 5\n");
    Submit(L"loadmap two");
    Submit(L"record onmap");
    Walk(30);
    const std::vector<std::string> recorded = Snapshot(ctx.world);
    Submit(L"stoprecord");
    Submit(L"loadmap start");
    ASSERT_EQ(ctx.world.entityList.size(), 10u);
    Submit(L"playdemo onmap");
    ASSERT_EQ(ctx.demos.mode, DemoMode::Playing);
    EXPECT_EQ(ctx.world.map.name, "two");
    Submit(L"loadmap start");
    EXPECT_TRUE(ConsoleHas(L"Cannot load a map while a demo plays (stopdemo ends it)"));
    for (int i = 0; i < 500 && ctx.demos.mode == DemoMode::Playing; ++i)
        Frames(1);
    EXPECT_EQ(Snapshot(ctx.world)[2], recorded[2]) << "the cube on the demo's map ends where it did";
}

// A demo knows the objects it started from: played on a map file edited
// since, it says so and names the map; recorded after a load, it plays on
// the loaded world and not on the file edited since; given the file back,
// it plays without a word.
TEST_F(WorldFiles, ADemoOnAnEditedMapSaysItDiffers)
{
    const std::string original = "[ground]\n[player]\nposition = 5 0.3 5\n[dynamic]\nposition = 5 3 5\n";
    const std::string edited = "[ground]\n[player]\nposition = 5 0.3 5\n[dynamic]\nposition = 5 3 5.5\n";
    const wchar_t* warning = L"The map 'two' differs from the one Demos/onmap.vdemo was recorded on: it may play out "
                             L"differently";
    const auto playsOut = [&](const wchar_t* line) {
        ctx.devConsole.ClearOutput();
        Submit(line);
        for (int i = 0; i < 500 && ctx.demos.mode == DemoMode::Playing; ++i)
            Frames(1);
        return !ConsoleHas(warning);
    };
    folder.Write("Maps/two.map", original);
    Submit(L"loadmap two");
    Submit(L"save before");
    Submit(L"record onmap");
    Walk(30);
    Submit(L"stoprecord");

    folder.Write("Maps/two.map", edited);
    Submit(L"loadmap start");
    EXPECT_FALSE(playsOut(L"playdemo onmap")) << "the file was edited";
    EXPECT_EQ(ctx.world.map.name, "two");

    Submit(L"load before"); // the world as recorded, the file still edited
    EXPECT_TRUE(playsOut(L"playdemo onmap")) << "the loaded world is the recorded one";
    Submit(L"loadmap two"); // the world edited, the file given back
    folder.Write("Maps/two.map", original);
    EXPECT_TRUE(playsOut(L"playdemo onmap")) << "the file is the recorded one";
    EXPECT_EQ(ctx.world.map.objects[2].start.getOrigin().z(), 5.0f);
}

// A damaged file of each kind names the file and leaves the world as it is.
TEST_F(WorldFiles, DamagedFilesChangeNothing)
{
    Submit(L"spawn cube 3");
    Frames(5);
    Submit(L"save good");
    std::string bytes = folder.Read("Saves/good.vsave");
    bytes[bytes.size() / 2] ^= 0x40;
    folder.Write("Saves/flipped.vsave", bytes);
    folder.Write("Saves/short.vsave", bytes.substr(0, 100));
    folder.Write("Maps/bad.map", "[player]\nposition = 1 2\n");
    std::string crowd = "[ground]\n[player]\n";
    for (int i = 0; i < 2000; ++i)
        crowd += "[dynamic]\nposition = 4 2 4\n";
    folder.Write("Maps/crowd.map", crowd);
    std::filesystem::create_directories(folder.Path() / "Saves/folder.vsave");
    Key('P', WM_KEYDOWN);
    Key('P', WM_KEYUP);
    Frames(1);
    const std::vector<std::string> before = Snapshot(ctx.world);
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"load flipped", L"Could not load Saves/flipped.vsave: "},
        {L"load short", L"Could not load Saves/short.vsave: the file ends early (truncated)"},
        {L"load missing", L"Could not load Saves/missing.vsave: file not found"},
        {L"load folder", L"Could not load Saves/folder.vsave: "},
        {L"loadmap bad", L"Could not load the map Maps/bad.map line 2: position takes 3 numbers, not '1 2'"},
        {L"loadmap missing", L"Could not load the map Maps/missing.map: file not found"},
        {L"loadmap crowd", L"Could not load the map Maps/crowd.map: dynamic objects lying inside one another overlap in "
                           L"more than 10000 pairs where they start (around 4 2 4); spread them out"},
        {L"load ../config", L"Usage: load NAME"},
        {L"save a/b", L"Usage: save NAME"},
        {L"save folder", L"Could not save Saves/folder.vsave: "},
    };
    for (const auto& [line, reply] : cases) {
        Submit(line);
        EXPECT_TRUE(ConsoleHas(reply)) << ToUtf8(line);
        EXPECT_TRUE(Same(Snapshot(ctx.world), before)) << ToUtf8(line);
    }
}

// A script of hundreds of saves and loads runs one of them a frame, so no
// frame stalls for all of them.
TEST_F(WorldFiles, ManyWorldCommandsInAScriptRunOneAFrame)
{
    std::string script;
    for (int i = 0; i < 150; ++i)
        script += "save s\nload s\n";
    std::filesystem::create_directories(folder.Path() / "Scripts");
    folder.Write("Scripts/many.cfg", script);
    const auto done = [&] {
        size_t count = 0;
        for (const std::wstring& line : ctx.devConsole.lines)
            count += line.find(L"Saved Saves/s.vsave") != std::wstring::npos ||
                     line.find(L"Loaded Saves/s.vsave") != std::wstring::npos;
        return count;
    };
    Submit(L"exec many");
    EXPECT_EQ(done(), 1u);
    Frames(9);
    EXPECT_EQ(done(), 10u);
    Frames(300);
    EXPECT_EQ(done(), 300u) << "all of them, in the frames that follow";
}

TEST_F(WorldFiles, TabCompletesMapAndSaveNames)
{
    folder.Write("Maps/tower.map", "[player]\n");
    folder.Write("Maps/towers.txt", "");
    Submit(L"save towns");
    ctx.devConsole.open = true;
    for (const auto& [typed, completed] : {std::pair<const wchar_t*, const wchar_t*>{L"loadmap to", L"loadmap tower "},
                                            {L"load to", L"load towns "}}) {
        ctx.devConsole.input = typed;
        ctx.devConsole.cursor = static_cast<int32_t>(ctx.devConsole.input.size());
        ctx.messages.Post(KeyDownMessage(VK_TAB));
        Frames(1);
        EXPECT_EQ(ctx.devConsole.input, completed);
    }
}

// A world load would refuse is not saved: the line says why, and the save
// it would have replaced stays as it was. A NaN body, a cube past where a
// saved body may stand, and a map of as many objects as a map may have with
// one cube spawned: more entities than a save holds.
TEST_F(WorldFiles, AWorldLoadWouldRefuseIsNotSaved)
{
    Submit(L"spawn cube 1");
    Frames(2);
    Submit(L"save kept");
    const std::string kept = folder.Read("Saves/kept.vsave");
    ASSERT_FALSE(kept.empty());
    btRigidBody& cube = *ctx.world.entityList.back()->body;
    const btTransform place = cube.getWorldTransform();
    const std::pair<const char*, std::function<void()>> breakages[] = {
        {"a NaN body", [&] { cube.setLinearVelocity({std::nanf(""), 0, 0}); }},
        {"a body 300 km away",
         [&] { cube.setWorldTransform(btTransform(btQuaternion::getIdentity(), {3e5f, 1, 0})); }},
    };
    for (const auto& [name, breakage] : breakages) {
        breakage();
        Submit(L"save kept");
        EXPECT_TRUE(ConsoleHas(L"Could not save Saves/kept.vsave: load would refuse it (a value out of its range)"))
            << name;
        EXPECT_EQ(folder.Read("Saves/kept.vsave"), kept) << name;
        cube.setWorldTransform(place);
        cube.setLinearVelocity({0, 0, 0});
    }

    std::string map = "[ground]\n[player]\nposition = 0 1 0\n";
    for (size_t i = 2; i < kMaxMapObjects; ++i)
        map += "[static]\nposition = " + std::to_string(i % 200 * 3) + " 1 " + std::to_string(i / 200 * 3) + "\n";
    folder.Write("Maps/full.map", map);
    Submit(L"loadmap full");
    Frames(1);
    Submit(L"spawn cube 1 -5 1 -5");
    Frames(1);
    ASSERT_EQ(ctx.world.entityList.size(), kMaxMapObjects + 1);
    Submit(L"save kept");
    EXPECT_TRUE(ConsoleHas(L"Could not save Saves/kept.vsave: load would refuse it (an entity count out of range (at "
                           L"most 50000))"));
    EXPECT_EQ(folder.Read("Saves/kept.vsave"), kept);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "Saves/kept.vsave.part"));
}

} // namespace
