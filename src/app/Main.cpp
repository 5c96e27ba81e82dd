// Main: the program's entry. No command line is read; the working directory
// holds config.ini, Shaders/ and Models/, and receives log.txt.
#include "app/Engine.h"

namespace {

// All engine state, for the whole run.
EngineContext engine;
FrameClock frameClock;

} // namespace

int main()
{
    Platform::PrepareProcess();
    if (!InitializeEngine(engine))
        return 0;
    BuildStartingWorld(engine);
    const int exitCode = RunMainLoop(engine, frameClock);
    ShutdownEngine(engine);
    return exitCode;
}
