// MainWindow: the window "Veltrane" and its message procedure with the
// developer keys.
#include "app/Engine.h"
#include "core/VirtualKeys.h"
#include "diagnostics/Log.h"
#include "world/ContactMaps.h"

namespace {

constexpr uint64_t kKeyReset = VirtualKeyLetter('R');
constexpr uint64_t kKeyOverlay = VK_F6;
constexpr uint64_t kKeyOverlayPage = VK_F7;
constexpr uint64_t kKeyPhysicsView = VK_F8;
constexpr uint64_t kKeyPreviousTarget = VK_OEM_COMMA;
constexpr uint64_t kKeyNextTarget = VK_OEM_PERIOD;

void PreviousCameraTarget(EngineContext& ctx)
{
    --ctx.cameraTargetIndex;
    if (ctx.cameraTargetIndex < 0)
        ctx.cameraTargetIndex = static_cast<int>(ctx.entityList.size()) - 1;
}

void NextCameraTarget(EngineContext& ctx)
{
    ++ctx.cameraTargetIndex;
    // Compared as unsigned: an empty list counts up without wrapping.
    if (static_cast<unsigned>(ctx.cameraTargetIndex) > static_cast<unsigned>(ctx.entityList.size()) - 1u)
        ctx.cameraTargetIndex = 0;
}

void OnDeveloperKey(EngineContext& ctx, uint64_t key)
{
    switch (key) {
    case kKeyReset:
        ResetEntities(ctx);
        break;
    case kKeyOverlay:
        ctx.overlayVisible = !ctx.overlayVisible;
        break;
    case kKeyOverlayPage:
        ctx.overlayPage = ctx.overlayPage + 1 > 1 ? 0 : ctx.overlayPage + 1;
        break;
    case kKeyPhysicsView:
        ctx.physicsViewVisible = !ctx.physicsViewVisible;
        break;
    case kKeyPreviousTarget:
        PreviousCameraTarget(ctx);
        break;
    case kKeyNextTarget:
        NextCameraTarget(ctx);
        break;
    default:
        break;
    }
}

} // namespace

void CreateMainWindow(EngineContext& ctx)
{
    Log(ctx, LineKind::Progress, true, L"Creating main window handle...");
    const Settings& s = ctx.settings;
    Platform::WindowDesc desc;
    desc.title = "Veltrane";
    desc.x = s.WindowX;
    desc.y = s.WindowY;
    desc.width = s.WindowWidth;
    desc.height = s.WindowHeight;
    desc.borderless = s.Borderless;
    desc.fullscreen = s.Fullscreen;
    ctx.mainWindow = Platform::OpenWindow(desc);
    Log(ctx, LineKind::Completion, false, L" done!\n");
}

int64_t WindowProc(EngineContext& ctx, const Message& message)
{
    if (message.message == WM_DESTROY) {
        PostQuitMessage(ctx.messages, 0);
        return 0;
    }
    if (message.message == WM_KEYDOWN && !ctx.devConsole.open)
        OnDeveloperKey(ctx, message.wParam);
    return 0;
}
