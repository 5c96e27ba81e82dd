// Demos in the real engine: a session recorded with keys, mouse, a spawn, a
// reset and a pause replays to the same bits, by playdemo and timedemo alike;
// live input during playback changes nothing; a damaged file changes nothing.
#include "app/Engine.h"
#include "core/TextEncoding.h"
#include "core/VirtualKeys.h"
#include "support/BodyHash.h"
#include "support/EngineFixture.h"
#include "support/EngineSession.h"
#include "support/ScratchFolder.h"
#include "support/VirtualPad.h"
#include "world/Entity.h"
#include "world/PhysicsWorld.h"
#include "world/SpawnCommand.h"
#include "world/SpawnRegistry.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <utility>

#include <sys/stat.h>

namespace {

class Demos : public testing::Test, public EngineSession {
public:
    void SetUp() override
    {
        ASSERT_TRUE(Start("[display]\nWindowWidth=320\nWindowHeight=240\n[game]\nDebug=1\nCameraWobble=1\n"));
    }

    void TearDown() override { Stop(); }

    // Walks, turns, jumps, spawns, resets and pauses; ends paused, so the
    // bodies stand where the recording left them.
    void PlayScript()
    {
        Frames(20);
        Key('W', WM_KEYDOWN);
        for (int i = 0; i < 40; ++i) {
            MouseMove(9, i % 3 - 1);
            Frames(1);
        }
        Key(VK_SPACE, WM_KEYDOWN);
        Frames(3);
        Key(VK_SPACE, WM_KEYUP);
        Submit(L"spawn cube 12 1 3 2");
        Key(VK_LSHIFT, WM_KEYDOWN);
        Frames(30);
        Key('W', WM_KEYUP);
        Key(VK_LSHIFT, WM_KEYUP);
        Key('R', WM_KEYDOWN);
        Key('R', WM_KEYUP);
        Key('D', WM_KEYDOWN);
        Frames(25);
        Key('D', WM_KEYUP);
        Key('P', WM_KEYDOWN); // paused: the camera still turns, the world stands
        Key('P', WM_KEYUP);
        MouseMove(-40, 5);
        Frames(5);
    }

    // Frames until the demo has played out; the hash of the bodies then.
    uint64_t HashAfterPlayback(void (*live)(Demos&) = nullptr)
    {
        for (int i = 0; i < 2000 && ctx.demos.mode == DemoMode::Playing; ++i) {
            if (live != nullptr)
                live(*this);
            RunFrame(ctx, clock);
        }
        EXPECT_EQ(ctx.demos.mode, DemoMode::Idle) << "the demo never ended";
        return BodyHash(ctx.world);
    }
};

TEST_F(Demos, ARecordedSessionReplaysToTheSameBitsEveryTime)
{
    Frames(30); // the world moves before the recording: it must restart
    Submit(L"record walk");
    ASSERT_EQ(ctx.demos.mode, DemoMode::Recording);
    PlayScript();
    const size_t entities = ctx.world.entityList.size();
    const uint64_t recorded = BodyHash(ctx.world);
    Submit(L"stoprecord");
    ASSERT_EQ(ctx.demos.mode, DemoMode::Idle);
    EXPECT_TRUE(ConsoleHas(L"Demo recorded: Demos/walk.vdemo"));
    Key('P', WM_KEYDOWN); // play on, so the world moves away from the recorded end
    Key('P', WM_KEYUP);
    Frames(40);
    ASSERT_NE(BodyHash(ctx.world), recorded);

    // The demo plays with the settings it was recorded with.
    ctx.settings.mSensibility *= 3.0f;
    ctx.settings.InvertMouseXAxis = !ctx.settings.InvertMouseXAxis;
    ctx.settings.CameraWobble = false;
    Submit(L"playdemo walk");
    ASSERT_EQ(ctx.demos.mode, DemoMode::Playing);
    // Live game input while it plays: walking, jumping, the reset key, pause.
    const uint64_t played = HashAfterPlayback([](Demos& t) {
        t.Key('A', WM_KEYDOWN);
        t.Key(VK_SPACE, WM_KEYDOWN);
        t.Key('R', WM_KEYDOWN);
        t.Key('P', WM_KEYDOWN);
        t.MouseMove(50, 20);
    });
    EXPECT_EQ(played, recorded);
    EXPECT_EQ(ctx.world.entityList.size(), entities);
    EXPECT_TRUE(ConsoleHas(L"Demo Demos/walk.vdemo ended after"));
    Key('A', WM_KEYUP);
    Key(VK_SPACE, WM_KEYUP);

    Submit(L"timedemo walk");
    EXPECT_EQ(HashAfterPlayback(), recorded);
    EXPECT_TRUE(ConsoleHas(L" frames ") && ConsoleHas(L" seconds ") && ConsoleHas(L" fps"));
    Submit(L"playdemo walk");
    EXPECT_EQ(HashAfterPlayback(), recorded);
}

// Look settings changed in the console while recording are events of the
// demo: the playback turns the camera as the recording did, and the live
// settings are what they were before the playback.
TEST_F(Demos, SettingsChangedWhileRecordingReplayAtTheirFrames)
{
    Submit(L"record tuned");
    Key('W', WM_KEYDOWN);
    for (int i = 0; i < 20; ++i) {
        MouseMove(9, 0);
        Frames(1);
    }
    Submit(L"set mSensibility 2.5");
    Submit(L"InvertMouseXAxis 1");
    for (int i = 0; i < 20; ++i) {
        MouseMove(9, 0);
        Frames(1);
    }
    Key('W', WM_KEYUP);
    Key('P', WM_KEYDOWN);
    Key('P', WM_KEYUP);
    Frames(2);
    const uint64_t recorded = BodyHash(ctx.world);
    Submit(L"stoprecord");
    Submit(L"reset mSensibility");
    Submit(L"reset InvertMouseXAxis");
    const Settings before = ctx.settings;

    Submit(L"playdemo tuned");
    EXPECT_EQ(HashAfterPlayback(), recorded);
    EXPECT_EQ(ctx.settings.mSensibility, before.mSensibility);
    EXPECT_EQ(ctx.settings.InvertMouseXAxis, before.InvertMouseXAxis);
}

// The sounds a run asks for follow from its updates: a demo asks for the
// same ones at the same frames, played or timed, and timedemo is silent.
TEST_F(Demos, ADemoGivesTheSameSoundsAtTheSameFramesAndTimedemoIsSilent)
{
    Submit(L"record heard");
    PlayScript();
    const uint64_t recordedSounds = ctx.audio.eventHash, recordedCount = ctx.audio.events;
    Submit(L"stoprecord");
    EXPECT_GT(recordedCount, 10u) << "steps, a jump, a landing and knocks";

    Submit(L"playdemo heard");
    EXPECT_FALSE(ctx.audio.silent);
    HashAfterPlayback();
    EXPECT_EQ(ctx.audio.events, recordedCount);
    EXPECT_EQ(ctx.audio.eventHash, recordedSounds);

    Submit(L"timedemo heard");
    EXPECT_TRUE(ctx.audio.silent);
    HashAfterPlayback();
    EXPECT_EQ(ctx.audio.eventHash, recordedSounds);
}

TEST_F(Demos, QuittingEndsTheRecordingWithACompleteFile)
{
    Submit(L"record quit");
    Frames(10);
    Stop();
    const std::string bytes = folder.Read("Demos/quit.vdemo");
    Demo demo;
    std::string error;
    EXPECT_TRUE(ParseDemo({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, demo, error)) << error;
    EXPECT_EQ(demo.frames.size(), 11u); // the frame that took the command, then ten
}

TEST_F(Demos, ADamagedOrMissingDemoChangesNothing)
{
    Submit(L"record good");
    Frames(10);
    Submit(L"stoprecord");
    std::string bytes = folder.Read("Demos/good.vdemo");
    bytes.resize(bytes.size() / 2);
    folder.Write("Demos/half.vdemo", bytes);
    std::filesystem::create_directories(folder.Path() / "Demos" / "folder.vdemo");
    Key('P', WM_KEYDOWN); // paused, so the world stands still between the commands
    Key('P', WM_KEYUP);
    Frames(2);
    const uint64_t before = BodyHash(ctx.world);
    const size_t entities = ctx.world.entityList.size();

    for (const wchar_t* name : {L"half", L"missing", L"folder"}) {
        const size_t lines = ctx.devConsole.lines.size();
        Submit(std::wstring(L"playdemo ") + name);
        EXPECT_EQ(ctx.demos.mode, DemoMode::Idle) << name;
        EXPECT_EQ(BodyHash(ctx.world), before) << name;
        EXPECT_EQ(ctx.world.entityList.size(), entities) << name;
        ASSERT_GT(ctx.devConsole.lines.size(), lines) << name;
        bool warned = false;
        for (size_t i = lines; i < ctx.devConsole.lines.size(); ++i)
            warned = warned || ctx.devConsole.lines[i].find(L"&#03Could not play Demos/") != std::wstring::npos;
        EXPECT_TRUE(warned) << name;
    }
}

TEST_F(Demos, ARecordingThatCannotStartLeavesTheWorldAsItIs)
{
    std::filesystem::remove_all(folder.Path() / "Demos");
    folder.Write("Demos", "a file where the folder should be");
    Submit(L"spawn cube 20 1 3 2");
    Frames(5);
    const size_t entities = ctx.world.entityList.size();
    Submit(L"record blocked");
    EXPECT_EQ(ctx.demos.mode, DemoMode::Idle);
    EXPECT_TRUE(ConsoleHas(L"&#03Could not record Demos/blocked.vdemo"));
    EXPECT_EQ(ctx.world.entityList.size(), entities) << "the spawned cubes were thrown away";
}

TEST_F(Demos, AHostileButWellFormedDemoPlaysWithoutHarm)
{
    // Values the reader lets through at their limits: the longest frames,
    // the largest motions and absurd sensitivities, a camera target far
    // outside the list, test spawns past the budget and cubes of an unknown id.
    std::filesystem::create_directories(folder.Path() / "Demos");
    DemoWriter writer;
    std::string error;
    DemoSettings run;
    run.mSensibility = 3e38f;
    run.xSensibility = -3e38f;
    run.cameraTarget = INT32_MIN;
    ASSERT_TRUE(writer.Open((folder.Path() / "Demos" / "hostile.vdemo").string(), run, error));
    DemoEvent spawn;
    spawn.kind = DemoEventKind::Spawn;
    spawn.value = kMaxSpawnQuantity;
    spawn.objectId = "test";
    for (size_t i = 0; i <= kSpawnBudget / static_cast<size_t>(kMaxSpawnQuantity); ++i)
        writer.WriteEvent(spawn);
    spawn.value = 5;
    spawn.x = 3e38f;
    spawn.objectId = "\xff\xfe";
    writer.WriteEvent(spawn);
    DemoEvent target;
    target.kind = DemoEventKind::CameraTarget;
    target.value = INT32_MAX;
    writer.WriteEvent(target);
    for (int i = 0; i < 20; ++i) {
        DemoFrame frame;
        frame.dt = kMaxDemoFrameTime;
        frame.update = static_cast<DemoUpdate>(i % 3);
        frame.controlEnabled = true;
        for (const auto button : kDemoButtons)
            frame.input.*button = i % 2 == 0 ? ButtonState::Pressed : ButtonState::Held;
        const float sign = i % 2 == 0 ? 1.0f : -1.0f;
        float extreme = sign;
        for (const DemoMotion& motion : kDemoMotions)
            frame.input.*motion.field = (extreme = -extreme) * motion.bound;
        ASSERT_TRUE(writer.WriteFrame(frame, error));
    }
    ASSERT_TRUE(writer.Finish(error));

    Submit(L"timedemo hostile");
    HashAfterPlayback();
    EXPECT_EQ(ctx.world.spawnedEntities, kSpawnBudget) << "test objects count against the budget";
    for (const Entity* entity : ctx.world.entityList) {
        const Matrix4x4 m = entity->GetWorldMatrix();
        for (float value : {m.m[3][0], m.m[3][1], m.m[3][2]})
            ASSERT_TRUE(std::isfinite(value));
    }
    EXPECT_TRUE(std::isfinite(ctx.world.camera.azimuth) && std::isfinite(ctx.world.camera.polar) &&
                std::isfinite(ctx.world.camera.zoom));
    Frames(3); // live frames after it still run
}

// Demos that ask more of a frame than live play can are refused whole: one
// could otherwise stall the game for minutes.
TEST_F(Demos, DemosPastTheCommandLimitsAreRefused)
{
    std::filesystem::create_directories(folder.Path() / "Demos");
    struct Case {
        const char* name;
        int32_t quantity;
        size_t eventsBeforeFrame;
        const wchar_t* reason;
    };
    const Case cases[] = {
        {"huge", kMaxSpawnQuantity + 1, 1, L"a spawn of 1001 objects, outside the 0 to 1000 a command makes"},
        {"negative", -1, 1, L"a spawn of -1 objects, outside the 0 to 1000 a command makes"},
        {"flood", 1, kMaxDemoEventsPerFrame + 1, L"more than 64 events before frame 0"},
    };
    const size_t entities = ctx.world.entityList.size();
    for (const Case& c : cases) {
        DemoWriter writer;
        std::string error;
        ASSERT_TRUE(writer.Open((folder.Path() / "Demos" / (std::string(c.name) + ".vdemo")).string(), {}, error));
        DemoEvent spawn;
        spawn.kind = DemoEventKind::Spawn;
        spawn.value = c.quantity;
        spawn.objectId = "test";
        for (size_t i = 0; i < c.eventsBeforeFrame; ++i)
            writer.WriteEvent(spawn);
        DemoFrame frame;
        ASSERT_TRUE(writer.WriteFrame(frame, error));
        ASSERT_TRUE(writer.Finish(error));
        const std::wstring name(c.name, c.name + std::strlen(c.name));
        Submit(L"timedemo " + name);
        EXPECT_EQ(ctx.demos.mode, DemoMode::Idle) << c.name;
        EXPECT_TRUE(ConsoleHas(L"Could not play Demos/" + name + L".vdemo: " + c.reason)) << c.name;
    }
    EXPECT_EQ(ctx.world.spawnedEntities, 0u);
    EXPECT_EQ(ctx.world.entityList.size(), entities);
}

// record writes over nothing it was not told to: an existing demo only with
// `replace`, never a link (to a file outside Demos/) or a FIFO; a refused
// recording leaves the world as it is.
TEST_F(Demos, RecordWritesOverNothingItWasNotToldTo)
{
    const std::filesystem::path demos = folder.Path() / "Demos";
    std::filesystem::create_directories(demos);
    folder.Write("Demos/tour.vdemo", "the shipped benchmark");
    folder.Write("outside", "keep");
    std::filesystem::create_symlink(folder.Path() / "outside", demos / "link.vdemo");
    ASSERT_EQ(mkfifo((demos / "fifo.vdemo").c_str(), 0600), 0);
    Submit(L"spawn cube 3 1 3 2");
    const size_t entities = ctx.world.entityList.size();
    struct Case {
        const wchar_t* line;
        const wchar_t* reply;
    };
    const Case cases[] = {
        {L"record tour", L"Could not record Demos/tour.vdemo: the file exists (record tour replace writes over it)"},
        {L"record link replace", L"Could not record Demos/link.vdemo: a link, a folder or a special file stands there"},
        {L"record fifo replace", L"Could not record Demos/fifo.vdemo: a link, a folder or a special file stands there"},
    };
    for (const Case& c : cases) {
        Submit(c.line);
        EXPECT_EQ(ctx.demos.mode, DemoMode::Idle) << ToUtf8(c.line);
        EXPECT_TRUE(ConsoleHas(c.reply)) << ToUtf8(c.line);
    }
    EXPECT_EQ(ctx.world.entityList.size(), entities) << "a refused recording rebuilt the world";
    EXPECT_EQ(folder.Read("Demos/tour.vdemo"), "the shipped benchmark");
    EXPECT_EQ(folder.Read("outside"), "keep");

    Submit(L"record tour replace");
    ASSERT_EQ(ctx.demos.mode, DemoMode::Recording);
    Frames(5);
    EXPECT_EQ(folder.Read("Demos/tour.vdemo"), "the shipped benchmark") << "replaced before the recording ended";
    Submit(L"stoprecord");
    const std::string bytes = folder.Read("Demos/tour.vdemo");
    Demo demo;
    std::string error;
    EXPECT_TRUE(ParseDemo({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, demo, error)) << error;
    EXPECT_FALSE(std::filesystem::exists(demos / "tour.vdemo.part"));
}

// The process stopped for 11 s while recording (Ctrl-Z, a debugger): the
// stalled frame is stored as the longest a demo holds, the file plays, and
// playback ends where the recording did.
TEST_F(Demos, ARecordingAcrossAStallPlaysToTheSameEnd)
{
    Submit(L"record stall");
    Key('W', WM_KEYDOWN);
    Frames(10);
    stallTicks = 11000;
    Frames(10);
    Key('W', WM_KEYUP);
    Key('P', WM_KEYDOWN);
    Key('P', WM_KEYUP);
    Frames(2);
    const uint64_t recorded = BodyHash(ctx.world);
    Submit(L"stoprecord");
    EXPECT_TRUE(ConsoleHas(L"Demo recorded: Demos/stall.vdemo"));
    Submit(L"playdemo stall");
    ASSERT_EQ(ctx.demos.mode, DemoMode::Playing);
    EXPECT_EQ(HashAfterPlayback(), recorded);
}

// A controller pulled out in the middle of a recording: the demo keeps the
// sticks as the game read them, pushed and then centred, and replays to the
// same bits with no controller at all.
class DemosWithPad : public Demos {
public:
    void SetUp() override
    {
        pad = std::make_unique<VirtualPad>(); // plugged in before start-up
        ASSERT_TRUE(pad->Attached()) << SDL_GetError();
        Demos::SetUp();
    }

    void TearDown() override
    {
        Demos::TearDown();
        pad.reset();
        MessageQueue leftover;
        Platform::PumpMessages(ctx.mainWindow, leftover); // the platform lets the pad go
    }

    std::unique_ptr<VirtualPad> pad;
};

TEST_F(DemosWithPad, APadPulledOutWhileRecordingReplaysTheSame)
{
    Submit(L"record pulled");
    ASSERT_TRUE(ctx.input.controllers[0].connected);
    const float startZ = ctx.world.player.entity->GetWorldMatrix().m[3][2];
    pad->SetAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768); // walking forward
    pad->SetAxis(SDL_CONTROLLER_AXIS_RIGHTX, 20000); // and turning
    Frames(40);
    EXPECT_GT(ctx.world.player.entity->GetWorldMatrix().m[3][2], startZ + 0.5f) << "the pad did not walk the player";
    pad->Detach(); // pulled out mid-walk
    Frames(40);
    EXPECT_FALSE(ctx.input.controllers[0].connected);
    Key('P', WM_KEYDOWN); // paused: the bodies stand where the recording ends
    Key('P', WM_KEYUP);
    Frames(2);
    const uint64_t recorded = BodyHash(ctx.world);
    Submit(L"stoprecord");
    Submit(L"playdemo pulled");
    EXPECT_EQ(HashAfterPlayback(), recorded);
}

TEST_F(Demos, CommandsOutOfTurnAndBadNamesAreRefused)
{
    struct Case {
        const wchar_t* line;
        const wchar_t* reply;
    };
    const Case cases[] = {
        {L"stoprecord", L"Not recording a demo"},
        {L"stopdemo", L"No demo is playing"},
        {L"record", L"Usage: record NAME"},
        {L"record ../escape", L"Usage: record NAME"},
        {L"playdemo a b", L"Usage: playdemo NAME"},
        {L"timedemo /etc/passwd", L"Usage: timedemo NAME"},
    };
    for (const Case& c : cases) {
        Submit(c.line);
        EXPECT_TRUE(ConsoleHas(c.reply)) << c.line;
    }
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "escape.vdemo"));
    Submit(L"record one");
    Frames(50);
    Submit(L"record two");
    EXPECT_TRUE(ConsoleHas(L"Already recording Demos/one.vdemo"));
    Submit(L"playdemo one");
    EXPECT_EQ(ctx.demos.mode, DemoMode::Recording);
    Submit(L"stoprecord");
    Submit(L"playdemo one");
    Submit(L"record three");
    EXPECT_TRUE(ConsoleHas(L"A demo is playing"));
    Submit(L"stopdemo");
    EXPECT_EQ(ctx.demos.mode, DemoMode::Idle);
    EXPECT_TRUE(ConsoleHas(L"Demo Demos/one.vdemo stopped after"));
}

} // namespace
