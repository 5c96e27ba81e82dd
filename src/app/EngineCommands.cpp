// EngineCommands: the registry filled, owner by owner.
#include "app/EngineCommands.h"

#include "app/Demos.h"
#include "app/Engine.h"
#include "app/LiveSettings.h"
#include "app/WorldFiles.h"
#include "console/ConsoleCommands.h"
#include "world/SpawnCommand.h"

void RegisterEngineCommands(EngineContext& ctx)
{
    // A spawn that confirmed is an event of a recording.
    RegisterSpawnCommand(ctx.commands, ctx.world,
                         [&ctx](const SpawnOrder& order) { RecordDemoEvent(ctx.demos, SpawnEvent(order)); });
    RegisterLiveSettingCommands(ctx);
    RegisterConsoleCommands(ctx.commands, ctx.devConsole, ctx.messages);
    RegisterWorldFileCommands(ctx);
    ctx.commands.Add({{L"screenshot"}, [&ctx](const CommandWords&, const LineSink&) { TakeScreenshot(ctx); }, {},
                      L"save a screenshot, as F12 does", {}});
    RegisterDemoCommands(ctx);
}
