// MainWindow: the window "Veltrane" and its message procedure with the
// developer keys.
#include "app/Engine.h"
#include "app/Demos.h"
#include "core/VirtualKeys.h"
#include "diagnostics/Log.h"
#include "world/Simulation.h"

#include <climits>

namespace {

// Window messages arrive here one at a time from GatherInput and end in one of two ways. Keys that
// only switch debug views act at once, while keys that change the world go into ctx.worldKeys,
// which RunCommands later hands to RunWorldKey and then clears. That delay keeps the world
// unchanged while input is gathered, and gives a recording demo one place to note the change.
constexpr uint64_t kKeyReset = VirtualKeyLetter('R');
constexpr uint64_t kKeyOverlay = VK_F6;
constexpr uint64_t kKeyOverlayPage = VK_F7;
constexpr uint64_t kKeyPhysicsView = VK_F8;
constexpr uint64_t kKeyPreviousTarget = VK_OEM_COMMA;
constexpr uint64_t kKeyNextTarget = VK_OEM_PERIOD;

// A target from a demo's event may be any 32-bit number: neither step
// overflows.
void PreviousCameraTarget(EngineContext& ctx)
{
    int& target = ctx.world.cameraTargetIndex;
    target = target <= 0 ? static_cast<int>(ctx.world.entityList.size()) - 1 : target - 1;
}

void NextCameraTarget(EngineContext& ctx)
{
    int& target = ctx.world.cameraTargetIndex;
    target = target == INT_MAX ? 0 : target + 1;
    // Compared as unsigned: an empty list counts up without wrapping.
    if (static_cast<unsigned>(ctx.world.cameraTargetIndex) > static_cast<unsigned>(ctx.world.entityList.size()) - 1u)
        ctx.world.cameraTargetIndex = 0;
}

bool ChangesWorld(uint64_t key)
{
    return key == kKeyReset || key == kKeyPreviousTarget || key == kKeyNextTarget;
}

// The keys that change the world or what the player steers by wait for the
// command phase; a playing demo ignores them there, a recording keeps them.
void OnDeveloperKey(EngineContext& ctx, uint64_t key)
{
    if (ChangesWorld(key)) {
        ctx.worldKeys.push_back(key);
        return;
    }
    switch (key) {
    case kKeyOverlay:
        ctx.debugViews.overlayVisible = !ctx.debugViews.overlayVisible;
        break;
    case kKeyOverlayPage:
        // Alternates between pages 0 and 1: from 1 the sum is 2, which is over 1, so it returns to
        // 0.
        ctx.debugViews.overlayPage = ctx.debugViews.overlayPage + 1 > 1 ? 0 : ctx.debugViews.overlayPage + 1;
        break;
    case kKeyPhysicsView:
        ctx.debugViews.physicsViewVisible = !ctx.debugViews.physicsViewVisible;
        break;
    default:
        break;
    }
}

} // namespace

void RunWorldKey(EngineContext& ctx, uint64_t key)
{
    if (ctx.demos.mode == DemoMode::Playing)
        return;
    DemoEvent event;
    // A reset records the event just as DemoEvent's defaults leave it.
    if (key == kKeyReset) {
        ResetEntities(ctx.world);
    } else {
        // Whatever is not reset or previous counts as next, so only keys that ChangesWorld accepts
        // may be queued.
        if (key == kKeyPreviousTarget)
            PreviousCameraTarget(ctx);
        else
            NextCameraTarget(ctx);
        event.kind = DemoEventKind::CameraTarget;
        // Read after the step, so the demo stores the resulting index and not the direction.
        event.value = ctx.world.cameraTargetIndex;
    }
    RecordDemoEvent(ctx.demos, event);
}

Platform::WindowDesc MainWindowDesc(const Settings& s)
{
    Platform::WindowDesc desc;
    desc.title = "Veltrane";
    desc.x = s.WindowX;
    desc.y = s.WindowY;
    desc.width = s.WindowWidth;
    desc.height = s.WindowHeight;
    desc.borderless = s.Borderless;
    desc.fullscreen = s.Fullscreen;
    return desc;
}

void CreateMainWindow(EngineContext& ctx)
{
    Log(ctx.diagnostics, LineKind::Progress, true, L"Creating main window handle...");
    ctx.mainWindow = Platform::OpenWindow(MainWindowDesc(ctx.settings));
    ctx.diagnostics.errorBoxOwner = ctx.mainWindow;
    Log(ctx.diagnostics, LineKind::Completion, false, L" done!\n");
}

int64_t WindowProc(EngineContext& ctx, const Message& message)
{
    if (message.message == WM_DESTROY) {
        PostQuitMessage(ctx.messages, 0);
        return 0;
    }
    if (message.message == WM_KILLFOCUS) {
        // Releases never arrive for keys and buttons let go elsewhere.
        ctx.input.keyboard.ReleaseAll();
        ctx.input.mouse.ReleaseAll();
    }
    // While the console is open its line editor gets the keys, so typing an R there does not reset
    // the world.
    if (message.message == WM_KEYDOWN && !ctx.devConsole.open)
        OnDeveloperKey(ctx, message.wParam);
    return 0;
}
