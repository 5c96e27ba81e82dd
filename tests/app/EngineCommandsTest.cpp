// The commands every subsystem registers at start-up: the whole set users
// and scripts rely on, each with its help, in the README; Tab offers the
// files of a command's folder; the console's screenshot is taken at the end
// of its frame like F12's, with its line in the log.
#include "app/Engine.h"
#include "core/TextEncoding.h"
#include "support/EngineFixture.h"
#include "support/EngineSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace {

const std::set<std::wstring> kCommandNames = {
    L"spawn",  L"set",     L"reset",      L"cvarlist",  L"bind",     L"unbind",   L"bindlist",   L"writeconfig",
    L"vid_restart", L"exec", L"echo",     L"help",      L"give",     L"remove",   L"connect",    L"quit",
    L"exit",   L"clearconsole", L"cls",   L"condump",   L"loadmap",  L"load",     L"save",       L"model",
    L"screenshot", L"record", L"stoprecord", L"playdemo", L"timedemo", L"stopdemo",
};

std::string ReadReadme()
{
    std::ifstream file(std::filesystem::path(VELTRANE_DATA_DIR) / ".." / "README.md");
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(EngineCommands, EveryCommandIsRegisteredOnceWithItsHelpAndInTheReadme)
{
    EngineContext ctx;
    StartWorld(ctx);
    std::set<std::wstring> registered;
    for (const ConsoleCommand& command : ctx.commands.All()) {
        EXPECT_TRUE(command.run) << ToUtf8(command.names[0]);
        EXPECT_FALSE(command.summary.empty()) << ToUtf8(command.names[0]);
        for (const std::wstring& name : command.names)
            EXPECT_TRUE(registered.insert(name).second) << ToUtf8(name) << " twice";
    }
    EXPECT_EQ(registered, kCommandNames);
    const std::string readme = ReadReadme();
    ASSERT_FALSE(readme.empty());
    for (const std::wstring& name : registered)
        EXPECT_NE(readme.find("`" + ToUtf8(name)), std::string::npos) << ToUtf8(name) << " is not in the README";
}

class EngineCommandsInPlay : public testing::Test, public EngineSession {
protected:
    void SetUp() override { ASSERT_TRUE(Start("[display]\nWindowWidth=320\nWindowHeight=240\n[game]\nDebug=1\n")); }
    void TearDown() override { Stop(); }
};

TEST_F(EngineCommandsInPlay, TabOffersTheFilesOfTheCommandsFolder)
{
    std::filesystem::create_directories("Saves");
    folder.Write("Maps/yard.map", "[player]\n[ground]\n");
    folder.Write("Saves/yard-1.vsave", "");
    const struct {
        const wchar_t* command;
        std::wstring offered;
    } cases[] = {
        {L"loadmap", L"yard"},
        {L"load", L"yard-1"},
        {L"playdemo", L"tour"},
        {L"model", L"chara"},
    };
    for (const auto& c : cases) {
        const ConsoleCommand* command = ctx.commands.Find(c.command);
        ASSERT_NE(command, nullptr) << ToUtf8(c.command);
        ASSERT_TRUE(command->completions) << ToUtf8(c.command);
        const std::vector<std::wstring> offered = command->completions();
        EXPECT_NE(std::find(offered.begin(), offered.end(), c.offered), offered.end()) << ToUtf8(c.command);
    }
}

// Like a load, a spawn takes a frame's work: a script of them spreads over
// frames instead of stalling one.
TEST_F(EngineCommandsInPlay, SpawnsInAScriptRunOneAFrame)
{
    std::filesystem::create_directories("Scripts");
    std::string script;
    for (int i = 0; i < 20; ++i)
        script += "spawn cube 10 " + std::to_string(4 * i) + " 0.3 8\necho spawned\n";
    folder.Write("Scripts/crowd.cfg", script);
    const size_t before = ctx.world.entityList.size();
    Submit(L"exec crowd");
    EXPECT_EQ(ctx.world.entityList.size(), before + 10);
    Frames(4);
    EXPECT_EQ(ctx.world.entityList.size(), before + 50);
    Frames(30);
    EXPECT_EQ(ctx.world.entityList.size(), before + 200) << "all of them, in the frames that follow";
}

// A file whose name is not UTF-8 (Latin-1, as unzipped archives leave
// them) is passed over: no typed name can give it.
TEST_F(EngineCommandsInPlay, TabPassesOverNamesThatAreNotUtf8)
{
    folder.Write("Maps/caf\xE9.map", "[player]\n[ground]\n");
    folder.Write("Maps/cafe.map", "[player]\n[ground]\n");
    const std::vector<std::wstring> offered = ctx.commands.Find(L"loadmap")->completions();
    EXPECT_NE(std::find(offered.begin(), offered.end(), L"cafe"), offered.end());
    EXPECT_EQ(std::count_if(offered.begin(), offered.end(), [](const std::wstring& name) { return name.starts_with(L"caf"); }), 1);
}

TEST_F(EngineCommandsInPlay, ScreenshotFromTheConsoleIsWrittenAtTheEndOfItsFrame)
{
    Submit(L"screenshot");
    // The picture is saved beside the game; a later frame reports it.
    for (int frame = 0; frame < 500 && !ConsoleHas(L"Screenshot saved to "); ++frame)
        Frames(1);
    EXPECT_TRUE(ConsoleHas(L"Screenshot saved to "));
    std::error_code error;
    size_t pictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator("Screenshots", error))
        pictures += entry.path().extension() == ".png" ? 1 : 0;
    EXPECT_EQ(pictures, 1u);
}

} // namespace
