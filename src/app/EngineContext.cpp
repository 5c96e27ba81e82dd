// EngineContext: construction, linking the log to the console it feeds.
#include "app/EngineContext.h"

EngineContext::EngineContext()
{
    diagnostics.console = devConsole.Sink();
}
