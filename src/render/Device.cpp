// Device: the adapter's facts, the device with its targets and states, and
// the clear / present bracket of each frame.
#include "render/Device.h"

#include "render/RenderContext.h"
#include "diagnostics/FailureReport.h"
#include "diagnostics/Log.h"
#include "core/TextEncoding.h"
#include "render/TextLayer.h"

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The device's life runs through these functions in order: EnumerateHardware records and logs what
// the machine offers, InitializeD3D11 creates the targets and sets the fixed states, BeginFrame
// and PresentFrame enclose each frame, and CleanD3D11 releases everything. Set-up steps go through
// CheckStep with a message of their own, and the first failure ends the function with its status.
// The frame functions do nothing while the device is not ready. Facts about the adapter are kept
// in the renderer's state, where later code can read them.
constexpr Rgba kClearColor{0.0f, 0.2f, 0.4f, 0.0f};
constexpr float kClearDepth = 1.0f;

// The step's message for each way the adapter query fails.
std::wstring_view AdapterMessage(HRESULT status)
{
    // The caller picks the message before it knows whether the query failed, so a success status
    // also gets one, the last.
    if (status == VT_E_GRAPHICS_CONTEXT)
        return Messages::kAdapter;
    if (status == VT_E_ADAPTER)
        return Messages::kGpuDescription;
    return Messages::kFactory;
}

void RecordAdapter(RenderContext& ctx, const Platform::AdapterFacts& facts)
{
    AdapterInfo& adapter = ctx.renderer.adapter;
    const std::wstring description = FromUtf8(facts.description);
    // Cuts a long description to fit the fixed array and keeps one place for the terminator: an
    // array of 128 would take at most 127 characters.
    const size_t length = std::min(description.size(), std::size(adapter.adapterDescription) - 1);
    std::wmemcpy(adapter.adapterDescription, description.data(), length);
    adapter.adapterDescription[length] = L'\0';
    Log(ctx.diagnostics, LineKind::Hardware, true, L"> " + std::wstring(adapter.adapterDescription) + L"\n");

    // Shifting by 20 turns bytes into whole megabytes: 8589934592 bytes become 8192. The narrowing
    // to 32 bits comes after the shift, as the byte count itself may not fit.
    adapter.videoMemory = static_cast<int32_t>(facts.dedicatedVideoMemory >> 20);
    // The line is left open on purpose; RecordRefreshRate, called next, completes it with the
    // rate, as in "8192MB / 60Hz".
    Log(ctx.diagnostics, LineKind::Hardware, true, L"> " + std::to_wstring(adapter.videoMemory) + L"MB / ");
}

// Every mode of the desktop's size with a known rate: the last one wins.
void RecordRefreshRate(RenderContext& ctx, const std::vector<Platform::DisplayMode>& modes,
                       const Platform::Rect& desktop)
{
    for (const Platform::DisplayMode& mode : modes) {
        // The desktop's right and bottom edges stand for its width and height, which holds for a
        // rectangle starting at 0, 0. Skipping a zero denominator also protects the division in
        // the log line below.
        if (mode.width != desktop.right || mode.height != desktop.bottom || mode.refreshDenominator == 0)
            continue;
        ctx.renderer.adapter.refreshNumerator = mode.refreshNumerator;
        ctx.renderer.adapter.refreshDenominator = mode.refreshDenominator;
        // Whole-number division drops the fraction: 59940 / 1000 is logged as 59Hz. The record
        // keeps both parts, so the exact rate is not lost.
        Log(ctx.diagnostics, LineKind::Hardware, false, std::to_wstring(mode.refreshNumerator / mode.refreshDenominator) + L"Hz\n");
    }
}

// Every device object went with the device; the records must not keep them.
void ForgetDeviceObjects(RendererState& renderer)
{
    renderer.mainProgram = {};
    renderer.testProgram = {};
    renderer.modelProgram = {};
    renderer.plainProgram = {};
    renderer.shadows = {};
    renderer.boxes = {};
    renderer.lines = {};
    // With no current program, FlushLines has nothing to bind back, so it cannot return to a
    // program whose objects are gone.
    renderer.CurrentProgram = nullptr;
    renderer.SceneConstantBuffer = nullptr;
    renderer.SharedIndexBuffer = nullptr;
}

// The samples per pixel the device gave, against what was asked; nothing
// with anti-aliasing left at its default, off.
void ReportMultisampling(RenderContext& ctx)
{
    const Settings& s = ctx.settings;
    if (s.AAKind == 0)
        return;
    const std::wstring asked = L"AAKind=" + std::to_wstring(s.AAKind) + L", AAMult=" + std::to_wstring(s.AAMult);
    // Asked of the platform instead of taken from AAMult, because the device may grant fewer
    // samples than requested. One sample counts as off.
    const int samples = Platform::SamplesPerPixel();
    Log(ctx.diagnostics, LineKind::Hardware, true,
        samples > 1 ? L"> Multisampling: " + std::to_wstring(samples) + L" samples per pixel (" + asked + L")\n"
                    : L"> Multisampling: off (" + asked + L"; AAKind=1 with AAMult of 2 or more turns it on)\n");
}

} // namespace

HRESULT EnumerateHardware(RenderContext& ctx, Platform::Window* window)
{
    Log(ctx.diagnostics, LineKind::Progress, true, L"Enumerating hardware...\n");
    Platform::AdapterFacts facts;
    // The status is kept in a variable because it both selects the message and is the value
    // returned.
    const HRESULT adapterStatus = Platform::QueryAdapter(window, facts);
    if (!CheckStep(ctx.diagnostics, adapterStatus, AdapterMessage(adapterStatus)))
        return adapterStatus;

    int modeCount = 0;
    if (!CheckStep(ctx.diagnostics, Platform::DisplayModeCount(modeCount), Messages::kModesCount))
        return ctx.diagnostics.lastResult;
    // The count sizes the list first, and FillDisplayModes then writes into the elements already
    // there.
    std::vector<Platform::DisplayMode> modes(static_cast<size_t>(modeCount));
    if (!CheckStep(ctx.diagnostics, Platform::FillDisplayModes(modes), Messages::kModesList))
        return ctx.diagnostics.lastResult;

    const Platform::Rect desktop = Platform::DesktopRect();
    RecordAdapter(ctx, facts);
    RecordRefreshRate(ctx, modes, desktop);

    // This call returns a system error code, not an HRESULT. The conversion maps 0 to S_OK, so
    // success passes the check.
    const int memoryError = Platform::TotalPhysicalMemory(ctx.renderer.totalPhysicalMemory);
    if (!CheckStep(ctx.diagnostics, HRESULT_FROM_WIN32(memoryError), Messages::kMemoryInfo))
        return ctx.diagnostics.lastResult;
    Log(ctx.diagnostics, LineKind::Completion, true, L"done!\n");
    return S_OK;
}

HRESULT InitializeD3D11(RenderContext& ctx, Platform::Window* window)
{
    Log(ctx.diagnostics, LineKind::Progress, true, L"Initializing D3D11...");
    const Settings& s = ctx.settings;
    // AAKind 1 draws the frame multisampled, AAMult samples per pixel.
    const Platform::SwapChainDesc swapChain{s.ResolutionX, s.ResolutionY, s.VSync, s.AAKind == 1 ? s.AAMult : 0};
    // The || chain stops at the first step that fails, so lastResult belongs to that step and none
    // of the later ones run.
    if (!CheckStep(ctx.diagnostics, Platform::CreateSwapChain(window, swapChain), Messages::kSwapchain) ||
        !CheckStep(ctx.diagnostics, Platform::CreateDepthBuffer(), Messages::kDepthTexture) ||
        !CheckStep(ctx.diagnostics, Platform::CreateBackBuffer(), Messages::kSurface) ||
        !CheckStep(ctx.diagnostics, Platform::CreateRenderTarget(), Messages::kRenderTarget))
        return ctx.diagnostics.lastResult;

    // The depth, rasterizer and blend states are set once here, not by BeginFrame. The viewport
    // covers the full configured resolution.
    Platform::SetDepthState(DepthOnState);
    Platform::SetRasterizerState();
    Platform::SetViewport(0.0f, 0.0f, static_cast<float>(s.ResolutionX), static_cast<float>(s.ResolutionY));
    Platform::SetBlendState();
    Log(ctx.diagnostics, LineKind::Completion, false, L" done!\n");
    // Asked only after the swap chain exists. A refused interval is just a warning, and
    // initialization still succeeds.
    if (s.VSync && !Platform::SwapIntervalApplied())
        Log(ctx.diagnostics, LineKind::Warning, true, L"VSync could not be set on this display.\n");
    ReportMultisampling(ctx);
    return S_OK;
}

void BeginFrame(RenderContext& ctx)
{
    if (!Platform::DeviceReady())
        return;
    Platform::Clear(kClearColor, kClearDepth);
    // Draws such as DrawModel refill the shared index buffer without binding it, and SetTransforms
    // does the same with the constants, so both rely on these two bindings.
    Platform::BindIndexBuffer(ctx.renderer.SharedIndexBuffer);
    Platform::BindConstantBuffer(ctx.renderer.SceneConstantBuffer);
    StartTextFrame(ctx.text);
}

void PresentFrame(RenderContext& ctx, ScreenshotState& screenshots)
{
    if (!Platform::DeviceReady())
        return;
    // The order matters: the text is drawn first so that a screenshot includes it, and the capture
    // comes before Present, after which the back buffer's contents can no longer be relied on.
    FinishTextFrame(ctx.text);
    CaptureRequestedScreenshot(ctx, screenshots);
    Platform::Present(ctx.settings.VSync);
}

void CleanD3D11(RenderContext& ctx, Platform::Window* window)
{
    Log(ctx.diagnostics, LineKind::Progress, true, L"Cleaning D3D11...");
    // Full screen is left while the device still exists. The records are emptied only after the
    // release, so no handle outlives the object it names.
    Platform::LeaveFullscreen(window);
    Platform::ReleaseDevice();
    ForgetDeviceObjects(ctx.renderer);
    Log(ctx.diagnostics, LineKind::Completion, false, L" done!\n");
}
