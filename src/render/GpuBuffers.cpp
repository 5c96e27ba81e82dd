// GpuBuffers: the shared buffers, filling with discard, and the transforms.
#include "render/GpuBuffers.h"

#include "render/RenderContext.h"
#include "render/Shadows.h"
#include "diagnostics/FailureReport.h"
#include "diagnostics/Log.h"

#include <cstring>
#include <numbers>

namespace {

constexpr float kNearZ = 0.001f;
constexpr float kFarZ = 10000.0f;
constexpr Float3 kStartEye{0, 0, -1};
constexpr Float3 kStartDirection{0, 0, 1};
constexpr Float3 kUp{0, 1, 0};

void SetStartingTransforms(RenderContext& ctx)
{
    const Settings& s = ctx.settings;
    ctx.transforms.WorldMatrix = Matrix4x4::Identity();
    ctx.transforms.ObjectMatrix = Matrix4x4::Identity();
    ctx.transforms.ViewMatrix = LookTo(kStartEye, kStartDirection, kUp);
    ctx.transforms.ScreenViewMatrix = ctx.transforms.ViewMatrix;
    ctx.transforms.ProjectionMatrix = PerspectiveFov(std::numbers::pi_v<float> / 4.0f, s.aspectRatio, kNearZ, kFarZ);
    ctx.transforms.ScreenProjectionMatrix =
        Orthographic(static_cast<float>(s.ResolutionX), static_cast<float>(s.ResolutionY), kNearZ, kFarZ);
}

} // namespace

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
    Platform::BindIndexBuffer(r.SharedIndexBuffer);
    Platform::BindConstantBuffer(r.SceneConstantBuffer);
    SetStartingTransforms(ctx);
    Log(ctx.diagnostics, LineKind::Completion, false, L" done!\n");
    return S_OK;
}

HRESULT FillBuffer(Diagnostics& diagnostics, Platform::GpuBuffer* buffer, const void* data, uint32_t size)
{
    void* mapped = Platform::MapDiscard(buffer);
    if (mapped == nullptr)
        return ReportFailure(diagnostics, VT_E_MAP, Messages::kMapBuffer);
    if (size > Platform::ByteWidth(buffer)) {
        Platform::Unmap(buffer);
        return ReportFailure(diagnostics, DISP_E_BUFFERTOOSMALL, Messages::kFillBuffer);
    }
    std::memcpy(mapped, data, size);
    Platform::Unmap(buffer);
    return S_OK;
}

namespace {

// What the lit programs need to read the shadow map: on, the depth bias, a
// texel in metres.
Rgba ShadowLookup(int size)
{
    return {1.0f, kShadowDepthBias, 2.0f * kShadowHalfWidth / static_cast<float>(size), 0.0f};
}

} // namespace

HRESULT SetTransforms(RendererState& renderer, Diagnostics& diagnostics, const Matrix4x4& world, const Matrix4x4& view, const Matrix4x4& projection,
                      const Rgba& tint)
{
    const ShadowMap& shadows = renderer.shadows;
    const bool shadowed = renderer.drawShadows && shadows.size > 0;
    const SceneConstants constants{Transpose(world),
                                   Transpose(view),
                                   Transpose(projection),
                                   tint,
                                   renderer.drawLight,
                                   Transpose(Multiply(shadows.view, shadows.projection)),
                                   shadowed ? ShadowLookup(shadows.size) : Rgba{}};
    return FillBuffer(diagnostics, renderer.SceneConstantBuffer, &constants, sizeof constants);
}
