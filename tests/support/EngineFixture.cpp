/*
 * Puts an EngineContext into a known state, by direct calls for a light world or by the full
 * start-up in a scratch folder, and builds the messages tests feed it. Recorded failure texts
 * gather in one static list, which nothing here empties between tests.
 */
#include "support/EngineFixture.h"

#include "app/Engine.h"
#include "app/EngineCommands.h"
#include "overlay/DebugDrawer.h"
#include "support/ScratchFolder.h"
#include "world/PhysicsWorld.h"
#include "maps/MapLoading.h"
#include "world/Simulation.h"

std::vector<std::string> BoxRecorder::boxes;

Message KeyDownMessage(uint16_t code)
{
    Message message;
    message.message = WM_KEYDOWN;
    message.wParam = code;
    return message;
}

Message RawKeyMessage(uint16_t code, uint32_t keyMessage)
{
    Message message;
    message.message = WM_INPUT;
    message.raw.dwType = RIM_TYPEKEYBOARD;
    message.raw.keyboard = {code, keyMessage};
    return message;
}

void StartWorld(EngineContext& ctx)
{
    RegisterEngineCommands(ctx);
    InitPhysics(ctx.world, ctx.diagnostics, std::make_unique<DXDebugDrawer>(ctx.render));
    BuildStartingScene(ctx.world, ctx.diagnostics);
}

bool StartEngine(const ScratchFolder& folder, EngineContext& ctx, const std::string& config)
{
    folder.CopyData();
    // Written after CopyData, which brings a config.ini of its own that this text replaces.
    folder.Write("config.ini", config);
    // Set before InitializeEngine, so that a failure during start-up is already recorded.
    ctx.diagnostics.showErrorBox = &BoxRecorder::Record;
    if (!InitializeEngine(ctx))
        return false;
    BuildStartingWorld(ctx);
    return true;
}
