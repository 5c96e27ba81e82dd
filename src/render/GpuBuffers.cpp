// GpuBuffers: the shared buffers, filling with discard, and the transforms.
#include "render/GpuBuffers.h"

#include "render/RenderContext.h"
#include "diagnostics/FailureReport.h"
#include "diagnostics/Log.h"

#include <cstring>


// Uploads to GPU buffers and the per-draw constants are handled here. FillBuffer maps a buffer
// with discard, so the old contents are gone even when less than the full width is written;
// because the mapping precedes the size check, the oversize path has to unmap before it reports.
// SetTransforms gathers matrices, tint, light and shadow values into one block and sends it
// through FillBuffer.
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
    // The map spans twice the half width, so a half width of 32 and a size of 2048 would give 64 /
    // 2048 = 0.03125 metres per texel. The size must not be 0, which the caller checks.
    return {1.0f, kShadowDepthBias, 2.0f * kShadowHalfWidth / static_cast<float>(size), 0.0f};
}

} // namespace

HRESULT SetTransforms(RendererState& renderer, Diagnostics& diagnostics, const Matrix4x4& world, const Matrix4x4& view, const Matrix4x4& projection,
                      const Rgba& tint)
{
    const ShadowMap& shadows = renderer.shadows;
    // Without a shadow map the lookup is all zeros, and its x of 0 tells the lit programs not to
    // read one.
    const bool shadowed = renderer.drawShadows && shadows.size > 0;
    // The values must stand in the order of SceneConstants: four matrices of 64 bytes and three
    // Rgba of 16 make its 304. View and projection are multiplied first and the product transposed
    // as a whole.
    const SceneConstants constants{Transpose(world),
                                   Transpose(view),
                                   Transpose(projection),
                                   tint,
                                   renderer.drawLight,
                                   Transpose(Multiply(shadows.view, shadows.projection)),
                                   shadowed ? ShadowLookup(shadows.size) : Rgba{}};
    return FillBuffer(diagnostics, renderer.SceneConstantBuffer, &constants, sizeof constants);
}
