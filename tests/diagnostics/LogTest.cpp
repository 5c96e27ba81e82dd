// Log: the bytes of log.txt, pieces and stamps, error lines.
#include "app/Engine.h"
#include "console/DevConsole.h"
#include "diagnostics/Diagnostics.h"
#include "diagnostics/Log.h"
#include "platform/Platform.h"
#include "support/EngineFixture.h"
#include "support/FileSizeLimit.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <filesystem>
#include <sys/resource.h>
#include <cctype>
#include <string_view>

namespace {

// Matches by shape alone: a 0 in the pattern accepts one digit and other characters must be equal,
// so "[99:99:99] " passes too. `i` must not exceed log.size(), because the unsigned subtraction in
// the length test would wrap.
bool IsStampAt(const std::string& log, size_t i)
{
    constexpr std::string_view shape = "[00:00:00] ";
    if (log.size() - i < shape.size())
        return false;
    for (size_t k = 0; k < shape.size(); ++k) {
        const char c = log[i + k];
        // isdigit is undefined for negative values other than EOF, and the UTF-8 bytes in the log
        // can be negative as char, hence the cast.
        if (shape[k] == '0' ? !std::isdigit(static_cast<unsigned char>(c)) : c != shape[k])
            return false;
    }
    return true;
}

// Replaces every "[HH:MM:SS] " stamp with "[T] ".
std::string Unstamped(const std::string& log)
{
    std::string out;
    for (size_t i = 0; i < log.size();) {
        if (IsStampAt(log, i)) {
            out += "[T] ";
            // 11 is the length of the shape in IsStampAt, trailing space included, and the two
            // must change together.
            i += 11;
        } else {
            out += log[i++];
        }
    }
    return out;
}

// Replaces the text of the first line that starts with `prefix`.
std::string WithLineAfter(std::string log, std::string_view prefix, std::string_view replacement)
{
    // The prefix may span a newline, which lets a caller pick a line by the one before it. If it
    // is absent, the log comes back unchanged and the caller's comparison shows the mismatch.
    const size_t start = log.find(prefix);
    if (start == std::string::npos)
        return log;
    const size_t textStart = start + prefix.size();
    // On a last line without a newline, find gives npos and the count becomes huge; replace cuts
    // it to the end of the string.
    return log.replace(textStart, log.find('\n', textStart) - textStart, replacement);
}

// `folder` is declared first, so it exists before SetUp opens the log and is destroyed after the
// other members.
class LogFile : public testing::Test {
protected:
    // The log hands every piece to the console, as the shell links them.
    void SetUp() override
    {
        diagnostics.console = console.Sink();
        OpenLogFile(diagnostics);
    }
    std::string Contents() const { return folder.Read("log.txt"); }

    ScratchFolder folder;
    Diagnostics diagnostics;
    DevConsole console;
};

TEST_F(LogFile, StampedAndUnstampedPiecesMakeOneLine)
{
    Log(diagnostics, LineKind::Progress, true, L"Doing something...");
    Log(diagnostics, LineKind::Completion, false, L" done!\n");
    EXPECT_EQ(Unstamped(Contents()), "[T] Doing something... done!\n");
    ASSERT_EQ(console.lines.size(), 1u); // the console gets the text without stamps
    // Each piece keeps its own kind code, 00 for Progress and 01 for Completion, while the newline
    // ends the line and is not stored.
    EXPECT_EQ(console.lines[0], L"&#00Doing something...&#01 done!");
}

TEST_F(LogFile, LogErrorContinuesTheLineInHex)
{
    Log(diagnostics, LineKind::Progress, true, L"Step...");
    LogError(diagnostics, 255);
    LogError(diagnostics, static_cast<HRESULT>(0x80020013));
    // The first error joins the open line; the second starts a new one and still gets no stamp.
    // Digits are not padded, so 255 gives 0xFF.
    EXPECT_EQ(Unstamped(Contents()), "[T] Step...ERROR: 0xFF\nERROR: 0x80020013\n");
    EXPECT_STREQ(diagnostics.messageText, L"ERROR: 0x80020013\n");
}

TEST_F(LogFile, TextStopsAtNulAndIsWrittenAsUtf8)
{
    // The explicit length of 13 (six characters, the NUL, six more) carries the text past the NUL;
    // without it the wstring itself would end there and the test would prove nothing.
    Log(diagnostics, LineKind::Notable, false, std::wstring(L"caf\u00e9 \u2713\0hidden", 13));
    EXPECT_EQ(Contents(), "caf\xC3\xA9 \xE2\x9C\x93");
}

TEST_F(LogFile, EveryPieceIsOnDiskAtOnce)
{
    Log(diagnostics, LineKind::Progress, true, L"first");
    // 11 bytes of stamp plus 5 of "first".
    EXPECT_EQ(folder.Read("log.txt").size(), 16u); // no flush asked for
}

TEST_F(LogFile, AFailedWriteLosesOnlyItsPieceAndNoStampStandsAlone)
{
    Log(diagnostics, LineKind::Progress, true, L"before\n");
    {
        // The limit equals the current size, so not one more byte fits until the block ends.
        const FileSizeLimit full(Contents().size());
        Log(diagnostics, LineKind::Progress, true, L"Doing something...");
        Log(diagnostics, LineKind::Completion, false, L" done!\n");
    }
    Log(diagnostics, LineKind::Progress, true, L"after\n");
    EXPECT_EQ(Unstamped(Contents()), "[T] before\n[T] after\n");
}

TEST_F(LogFile, TwoProgramsInOneFolderInterleaveWithoutGapsOrOverwrites)
{
    Log(diagnostics, LineKind::Progress, true, L"first program starts\n");
    Diagnostics second;
    OpenLogFile(second); // empties the file, as every start does
    Log(second, LineKind::Progress, true, L"second program starts\n");
    // The first program has written 32 bytes and the second's line is 33 long. A write at the
    // first's old offset would overwrite that line's newline, so this text must go to the current
    // end of the file.
    Log(diagnostics, LineKind::Progress, true, L"first program ends\n");
    Log(second, LineKind::Progress, true, L"second program ends\n");
    EXPECT_EQ(Unstamped(Contents()),
              "[T] second program starts\n[T] first program ends\n[T] second program ends\n");
}

TEST(LogFileOpen, UnopenableLogLosesFileOutputOnly)
{
    ScratchFolder folder;
    // A folder in the log's place cannot be opened for writing, whoever runs.
    std::filesystem::create_directory(folder.Path() / "log.txt");
    Diagnostics diagnostics;
    OpenLogFile(diagnostics);
    EXPECT_EQ(diagnostics.logFile, nullptr);
    EXPECT_EQ(Log(diagnostics, LineKind::Progress, true, L"lost\n"), S_OK);
    // The result tells how logging went, not the code passed in: E_FAIL still gives S_OK.
    EXPECT_EQ(LogError(diagnostics, E_FAIL), S_OK);
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "log.txt"));
}

// The debug monitor is standard output: with Debug off nothing reaches it,
// with Debug on the same call does.
TEST(ConsoleWrite, ReachesTheMonitorOnlyWithDebugOn)
{
    ScratchFolder folder;
    // Text still buffered from earlier output would otherwise be flushed into monitor.txt after
    // the redirection.
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    const int monitor = open((folder.Path() / "monitor.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Both descriptors are checked before the redirection, so a failure here leaves standard
    // output in place.
    ASSERT_GE(saved, 0);
    ASSERT_GE(monitor, 0);
    dup2(monitor, STDOUT_FILENO);
    Platform::OpenDebugMonitor();
    Diagnostics diagnostics;
    // Results are stored and compared only after standard output is restored; a failure message
    // printed now would land in monitor.txt.
    const HRESULT off = ConsoleWrite(diagnostics, L"hidden ");
    diagnostics.debug = true;
    const HRESULT on = ConsoleWrite(diagnostics, L"shown");
    dup2(saved, STDOUT_FILENO);
    close(saved);
    close(monitor);
    EXPECT_EQ(off, S_OK);
    EXPECT_EQ(on, S_OK);
    EXPECT_EQ(folder.Read("monitor.txt"), "shown");
}

TEST(StartupLog, StartAndShutdownGiveTheseBytes)
{
    ScratchFolder folder;
    folder.CopyData();
    folder.Write("config.ini", "[display]\nWindowWidth=320\nWindowHeight=240\n");
    // The list is static and may hold boxes from an earlier test.
    BoxRecorder::boxes.clear();
    EngineContext ctx;
    // Set before InitializeEngine so that boxes raised during start-up are recorded too.
    ctx.diagnostics.showErrorBox = &BoxRecorder::Record;
    ASSERT_TRUE(InitializeEngine(ctx));
    EXPECT_EQ(ctx.gameState, GameState::Playing);
    EXPECT_TRUE(ctx.world.camera.controlEnabled);
    EXPECT_NE(ctx.mainWindow, nullptr);
    // The expected bytes include the shutdown lines, so the log is read only after this call,
    // while the state checks must come before it.
    ShutdownEngine(ctx);

    // The adapter's name depends on the driver; the offscreen display has no
    // refresh rate, so the memory line is finished by "done!".
    EXPECT_EQ(WithLineAfter(Unstamped(folder.Read("log.txt")), "Enumerating hardware...\n[T] > ", "ADAPTER"),
              "[T] ---> START OF DEBUG CONSOLE <---\n"
              "[T] Loading config files... done!\n"
              "[T] Creating main window handle... done!\n"
              "[T] Enumerating hardware...\n"
              "[T] > ADAPTER\n"
              "[T] > 0MB / [T] done!\n"
              "[T] Initializing D3D11... done!\n"
              "[T] Initializing RID objects... done!\n"
              "[T] Loading shaders... done!\n"
              "[T] Loading fonts... done!\n"
              "[T] > Arial: Liberation Sans (/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf)\n"
              "[T] > Consolas: Noto Sans Mono Regular (/usr/share/fonts/truetype/noto/NotoSansMono-Regular.ttf)\n"
              "[T] Loading starting graphics... done!\n"
              "[T] Initializing physics... done!\n"
              "[T] Entering main loop...\n"
              "[T] Main loop terminated!\n"
              "[T] Cleaning D3D11... done!\n"
              "[T] Releasing files... done!\n"
              "[T] ----> END OF DEBUG CONSOLE <----\n");
    // Covers both start-up and shutdown.
    EXPECT_TRUE(BoxRecorder::boxes.empty());
}

} // namespace
