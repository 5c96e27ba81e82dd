// Settings changed while the whole engine runs: vid_restart against a fresh
// start, bindings and Debug taking effect at once, autoexec.cfg.
#include "app/Engine.h"
#include "core/VirtualKeys.h"
#include "support/EngineFixture.h"
#include "support/ScratchFolder.h"
#include "world/Entity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

// No ResolutionX or ResolutionY here: the device size then follows the window, which the tests
// below count on when they expect 320 and 240.
const std::string kSmall = "[display]\nWindowWidth=320\nWindowHeight=240\n";
// Same window size as kSmall, so a picture drawn with either can be compared byte for byte; only
// antialiasing and shadows differ.
const std::string kQuality = "[display]\nWindowWidth=320\nWindowHeight=240\nAAKind=1\nAAMult=4\nShadKind=1\n";

// Draws one frame and returns its pixels. No input, command or world step runs, and each call
// passes a new FrameClock, so two pictures differ only by settings or by what the world holds.
std::vector<uint8_t> DrawnFrame(EngineContext& ctx)
{
    DrawStep(ctx, FrameClock{});
    PresentStep(ctx);
    EndFrame(ctx);
    int width = 0, height = 0;
    return Platform::ReadColorTarget(width, height);
}

// Lines run as the console's command phase runs them.
void RunLines(EngineContext& ctx, std::initializer_list<std::wstring> lines)
{
    // All lines are queued before the one RunCommands call, so they share a single command phase.
    // A long script can still leave lines waiting after it returns.
    for (const std::wstring& line : lines)
        ctx.devConsole.submitted.push_back({line, 0});
    RunCommands(ctx);
}

// One matrix per entity in list order, so a body added, removed or reordered shows up in SameBits
// as well as one that moved.
std::vector<Matrix4x4> Bodies(const EngineContext& ctx)
{
    std::vector<Matrix4x4> transforms;
    for (const auto& entity : ctx.world.entityList)
        transforms.push_back(entity->GetWorldMatrix());
    return transforms;
}

// Exact bits, with no tolerance: 0.0 and -0.0 count as different. The sizes are compared first
// because memcmp reads a.size() matrices from both arrays.
bool SameBits(const std::vector<Matrix4x4>& a, const std::vector<Matrix4x4>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Matrix4x4)) == 0;
}

TEST(VidRestart, TakesTheDisplaySettingsAsAFreshStartWouldAndLeavesTheWorld)
{
    // The pictures are declared outside the blocks because they outlive the two engines, and the
    // first engine is shut down before the second starts.
    std::vector<uint8_t> flat, quality, flatAgain, fresh;
    {
        ScratchFolder folder;
        EngineContext ctx;
        ASSERT_TRUE(StartEngine(folder, ctx, kSmall + "[game]\nDebug=1\n"));
        RunLines(ctx, {L"spawn cube 5 0 4 0", L"echo before"});
        const std::vector<Matrix4x4> bodies = Bodies(ctx);
        const size_t consoleLines = ctx.devConsole.lines.size();
        flat = DrawnFrame(ctx);

        RunLines(ctx, {L"set AAKind 1", L"set AAMult 4", L"set ShadKind 1"});
        // A display setting given with set waits in latchedSettings; ctx.settings holds the values
        // in use until vid_restart takes the new ones.
        EXPECT_EQ(ctx.settings.ShadKind, 0) << "nothing changes before vid_restart";
        RunLines(ctx, {L"vid_restart"});
        EXPECT_EQ(ctx.settings.ShadKind, 1);
        EXPECT_EQ(ctx.settings.AAMult, 4);
        quality = DrawnFrame(ctx);
        EXPECT_TRUE(SameBits(Bodies(ctx), bodies)) << "bodies moved";
        EXPECT_GT(ctx.devConsole.lines.size(), consoleLines) << "the console keeps its output";
        EXPECT_NE(std::find_if(ctx.devConsole.lines.begin(), ctx.devConsole.lines.end(),
                               [](const std::wstring& l) { return l.find(L"Multisampling: 4 samples") != std::wstring::npos; }),
                  ctx.devConsole.lines.end())
            << "the log says what was taken";

        // AAMult is left at 4 on purpose of the comparison below: with AAKind back at its default,
        // the sample count alone must not alter the picture.
        RunLines(ctx, {L"reset AAKind", L"reset ShadKind", L"vid_restart"});
        flatAgain = DrawnFrame(ctx);
        EXPECT_TRUE(SameBits(Bodies(ctx), bodies));
        ShutdownEngine(ctx);
    }
    {
        ScratchFolder folder;
        EngineContext ctx;
        ASSERT_TRUE(StartEngine(folder, ctx, kQuality + "[game]\nDebug=1\n"));
        // The same spawn as in the first engine, again with no world step before drawing, so the
        // cubes stand where they stood in the other pictures.
        RunLines(ctx, {L"spawn cube 5 0 4 0"});
        fresh = DrawnFrame(ctx);
        ShutdownEngine(ctx);
    }
    ASSERT_FALSE(flat.empty());
    EXPECT_TRUE(quality == fresh) << "vid_restart to AA 4x and shadows draws as a fresh start with them";
    EXPECT_TRUE(flatAgain == flat) << "and back draws the default picture again";
    // Without this check the two comparisons above would also pass if the settings had no visible
    // effect at all.
    EXPECT_FALSE(quality == flat);
}

// A size the device cannot take: the failure is reported, the previous
// display settings come back and the game goes on drawing as before.
TEST(VidRestart, SettingsTheDeviceRefusesGiveBackThePreviousOnes)
{
    ScratchFolder folder;
    EngineContext ctx;
    ASSERT_TRUE(StartEngine(folder, ctx, kSmall + "[game]\nDebug=1\n"));
    const std::vector<uint8_t> before = DrawnFrame(ctx);
    // The list is static and shared between tests, so it is emptied here for the count of one to
    // cover this restart alone.
    BoxRecorder::boxes.clear();
    RunLines(ctx, {L"set ResolutionX 1000000", L"vid_restart"});
    EXPECT_EQ(BoxRecorder::boxes.size(), 1u) << "the failing step says why";
    EXPECT_EQ(ctx.settings.ResolutionX, 320);
    // The waiting value must go back too, or the next vid_restart would ask for 1000000 again.
    EXPECT_EQ(ctx.latchedSettings.ResolutionX, 320);
    EXPECT_TRUE(DrawnFrame(ctx) == before);
    // The whole queue is drained, since a WM_QUIT could stand behind other messages.
    Message message;
    bool quit = false;
    while (ctx.messages.Take(message))
        quit = quit || message.message == WM_QUIT;
    EXPECT_FALSE(quit);
    ShutdownEngine(ctx);
}

// A device size the file leaves out follows the window through vid_restart
// and stays out of config.ini; one the file gives stays as given. (An
// 800-wide frame was drawn into a 640 window, and written to the file.)
TEST(VidRestart, ADeviceSizeLeftOutFollowsTheWindow)
{
    // Only the width changes, from 320 to 400. Left out, ResolutionX becomes 400 with it; given as
    // 320, it stays 320. The height is 240 in both cases.
    for (const bool given : {false, true}) {
        ScratchFolder folder;
        EngineContext ctx;
        const std::string config = kSmall + (given ? "ResolutionX=320\n" : "") + "[game]\nDebug=1\n";
        ASSERT_TRUE(StartEngine(folder, ctx, config));
        RunLines(ctx, {L"set WindowWidth 400", L"vid_restart", L"writeconfig"});
        EXPECT_EQ(ctx.settings.WindowWidth, 400);
        EXPECT_EQ(ctx.settings.ResolutionX, given ? 320 : 400) << given;
        EXPECT_EQ(ctx.settings.ResolutionY, 240);
        const std::string written = folder.Read("config.ini");
        EXPECT_NE(written.find("WindowWidth=400\n"), std::string::npos) << written;
        EXPECT_EQ(written.find("ResolutionX"), given ? written.find("ResolutionX=320\n") : std::string::npos) << written;
        ShutdownEngine(ctx);
    }
}

TEST(LiveSettings, BindingsAndDebugTakeEffectAtOnce)
{
    ScratchFolder folder;
    EngineContext ctx;
    ASSERT_TRUE(StartEngine(folder, ctx, kSmall + "[game]\nDebug=1\n"));
    RunLines(ctx, {L"bind J kJump"});
    EXPECT_EQ(ctx.input.keyboard.kJump().code, 'J');
    EXPECT_EQ(ctx.input.keyboard.kJump().name, "J");
    // A key can also be given by its code: 0x26 is VK_UP.
    RunLines(ctx, {L"set kForward 0x26"});
    EXPECT_EQ(ctx.input.keyboard.kForward().code, VK_UP);

    // Both are opened by hand, so that turning Debug off has something to close.
    ctx.devConsole.open = true;
    ctx.debugViews.overlayVisible = true;
    RunLines(ctx, {L"set Debug 0"});
    EXPECT_FALSE(ctx.devConsole.enabled);
    EXPECT_FALSE(ctx.devConsole.open);
    EXPECT_FALSE(ctx.debugViews.overlayVisible);
    ShutdownEngine(ctx);
}

// A long script spreads over frames, and the video restarts once a frame
// however many of its lines ask.
TEST(LiveSettings, ALongScriptRunsOverFramesAndRestartsTheVideoOnceAFrame)
{
    ScratchFolder folder;
    EngineContext ctx;
    ASSERT_TRUE(StartEngine(folder, ctx, kSmall + "[game]\nDebug=1\n"));
    std::string script;
    for (int i = 0; i < 600; ++i)
        script += i % 10 == 0 ? "vid_restart\n" : "echo line " + std::to_string(i) + "\n";
    // This path is relative while folder.Write goes to the scratch folder, so the scratch folder
    // has to be the working folder by now.
    std::filesystem::create_directory("Scripts");
    folder.Write("Scripts/many.cfg", script);
    const auto restarts = [&ctx] {
        return std::count_if(ctx.devConsole.lines.begin(), ctx.devConsole.lines.end(),
                             [](const std::wstring& line) { return line.find(L"Restarting video...") != std::wstring::npos; });
    };
    RunLines(ctx, {L"exec many"});
    // The first command phase stops with lines left over, having restarted once. Two more phases
    // bring the count to 3, not 60, and finish the script.
    EXPECT_EQ(restarts(), 1);
    EXPECT_LT(ctx.devConsole.nextSubmitted, ctx.devConsole.submitted.size()) << "lines wait for the next frames";
    RunCommands(ctx);
    RunCommands(ctx);
    EXPECT_EQ(restarts(), 3);
    EXPECT_TRUE(std::any_of(ctx.devConsole.lines.begin(), ctx.devConsole.lines.end(),
                            [](const std::wstring& line) { return line.ends_with(L"line 599"); }))
        << "the script ran to its end";
    // The index of the next line to run returns to 0 once the queue has been worked through.
    EXPECT_EQ(ctx.devConsole.nextSubmitted, 0u);
    ShutdownEngine(ctx);
}

TEST(LiveSettings, AutoexecRunsInTheFirstFrame)
{
    ScratchFolder folder;
    folder.CopyData();
    // The key name "Left Ctrl" holds a space, so bind has to take the last word as the action and
    // the words before it as the key.
    folder.Write("autoexec.cfg", "; start with my look\nset mSensibility 1.5\nbind Left Ctrl kSprint\n");
    folder.Write("config.ini", kSmall + "[game]\nDebug=1\n");
    EngineContext ctx;
    // Set before InitializeEngine, so that an error during start-up already reaches the recorder.
    ctx.diagnostics.showErrorBox = &BoxRecorder::Record;
    ASSERT_TRUE(InitializeEngine(ctx));
    // The test submits no line itself: start-up has queued the script, and this first command
    // phase runs it.
    RunCommands(ctx);
    EXPECT_EQ(ctx.settings.mSensibility, 1.5f);
    EXPECT_EQ(ctx.input.keyboard.kSprint().code, VK_LCONTROL);
    ShutdownEngine(ctx);
}

} // namespace
