// Main: the program's entry. It reads its command line (CommandLine.h),
// finds the game's data and the folder it writes (GameFolders.h), makes that
// folder its working folder, and runs the engine. It exits with 0, except
// for a command line it cannot read (2, after the reason and the usage).
#include "app/CommandLine.h"
#include "app/Engine.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kBadCommandLine = 2;

// All engine state, for the whole run.
EngineContext engine;
FrameClock frameClock;

} // namespace

int main(int argc, char** argv)
{
    Platform::PrepareProcess();
    const std::vector<std::string_view> words(argv + std::min(argc, 1), argv + argc);
    const CommandLine line = ParseCommandLine(words);
    if (!line.error.empty()) {
        std::fprintf(stderr, "veltrane: %s\n%s", line.error.c_str(), UsageText().c_str());
        return kBadCommandLine;
    }
    if (line.help || line.version) {
        std::fputs((line.help ? UsageText() : VersionText() + "\n").c_str(), stdout);
        return 0;
    }
    std::string error;
    if (!FindGameFolders(line.dataFolder, engine.folders, error) || !EnterGameFolders(engine.folders, error)) {
        Platform::ShowErrorBox(nullptr, error);
        return 0;
    }
    engine.commandLineLines = line.consoleLines;
    if (!InitializeEngine(engine))
        return 0;
    BuildStartingWorld(engine);
    const int exitCode = RunMainLoop(engine, frameClock);
    ShutdownEngine(engine);
    return exitCode;
}
