// RenderStartup: the renderer's start-up steps that load everything: every
// program with its buffers (the batches' and, with ShadKind on, the shadow
// map's), the shared buffers and the starting transforms.
#include "render/RenderStartup.h"

#include "render/Batches.h"
#include "render/GpuBuffers.h"
#include "render/RenderContext.h"
#include "render/ShaderPrograms.h"
#include "render/Shadows.h"
#include "core/ColorVertex.h"
#include "diagnostics/FailureReport.h"
#include "diagnostics/Log.h"

#include <numbers>

namespace {

// Start-up loading runs in two steps over the same renderer records. The first builds every shader
// program with its vertex buffer, plus the shadow map when that is switched on; the second creates
// the constant and index buffers shared between draws, binds them and sets the first camera. Both
// steps stop at the first failure and return the result kept in the diagnostics, so " done!" is
// logged only after everything before it has worked.
constexpr uint32_t kMainStride = 32;
constexpr uint32_t kColorVertexStride = sizeof(ColorVertex);
constexpr uint32_t kModelVertexStride = sizeof(ModelVertex);

constexpr float kNearZ = 0.001f;
constexpr float kFarZ = 10000.0f;
constexpr Float3 kStartEye{0, 0, -1};
constexpr Float3 kStartDirection{0, 0, 1};
constexpr Float3 kUp{0, 1, 0};

// The screen view takes the value of the starting camera, so moving ViewMatrix later does not move
// what is drawn in screen space.
void SetStartingTransforms(RenderContext& ctx)
{
    const Settings& s = ctx.settings;
    ctx.transforms.WorldMatrix = Matrix4x4::Identity();
    ctx.transforms.ObjectMatrix = Matrix4x4::Identity();
    ctx.transforms.ViewMatrix = LookTo(kStartEye, kStartDirection, kUp);
    ctx.transforms.ScreenViewMatrix = ctx.transforms.ViewMatrix;
    ctx.transforms.ProjectionMatrix = PerspectiveFov(std::numbers::pi_v<float> / 4.0f, s.aspectRatio, kNearZ, kFarZ);
    // One unit is one pixel of the configured resolution: at 1920 x 1080 the view spans 960 units
    // to each side of the centre and 540 up and down.
    ctx.transforms.ScreenProjectionMatrix =
        Orthographic(static_cast<float>(s.ResolutionX), static_cast<float>(s.ResolutionY), kNearZ, kFarZ);
}

} // namespace

HRESULT LoadShaders(RenderContext& ctx)
{
    Log(ctx.diagnostics, LineKind::Progress, true, L"Loading shaders...");
    RendererState& r = ctx.renderer;
    // The chain stops at the first program that fails, leaving the later ones unloaded;
    // BindProgram then refuses those.
    if (!LoadShaderProgram(ctx, r.mainProgram, kMainStride, kProgramCapacity, L"main") ||
        !LoadShaderProgram(ctx, r.testProgram, kColorVertexStride, kProgramCapacity, L"test") ||
        !LoadShaderProgram(ctx, r.modelProgram, kModelVertexStride, kProgramCapacity, L"model") ||
        !LoadShaderProgram(ctx, r.plainProgram, kColorVertexStride, kProgramCapacity, L"plain") ||
        !LoadBatchPrograms(ctx) || FAILED(LoadShadows(ctx)))
        return ctx.diagnostics.lastResult;
    Log(ctx.diagnostics, LineKind::Completion, false, L" done!\n");
    // Logged after " done!" so that it does not break into the unfinished progress line; without a
    // map it logs nothing.
    ReportShadowMap(ctx);
    return S_OK;
}

HRESULT LoadStartingGraphics(RenderContext& ctx)
{
    Log(ctx.diagnostics, LineKind::Progress, true, L"Loading starting graphics...");
    RendererState& r = ctx.renderer;
    if (!CheckStep(ctx.diagnostics, Platform::CreateBuffer(Platform::BufferBinding::Constant, sizeof(SceneConstants),
                                               r.SceneConstantBuffer),
                   Messages::kConstantBuffer) ||
        !CheckStep(ctx.diagnostics, Platform::CreateBuffer(Platform::BufferBinding::Index, kSharedIndexCount * sizeof(uint32_t),
                                               r.SharedIndexBuffer),
                   Messages::kIndexBuffer))
        return ctx.diagnostics.lastResult;
    // DrawBox fills the shared index buffer but does not bind it, so it relies on a binding made
    // beforehand.
    Platform::BindIndexBuffer(r.SharedIndexBuffer);
    Platform::BindConstantBuffer(r.SceneConstantBuffer);
    SetStartingTransforms(ctx);
    Log(ctx.diagnostics, LineKind::Completion, false, L" done!\n");
    return S_OK;
}
