// Shadows: making the shadow map, aiming it, and the pass that fills it.
#include "render/Shadows.h"

#include "diagnostics/FailureReport.h"
#include "diagnostics/Log.h"
#include "render/Batches.h"
#include "render/RenderContext.h"
#include "render/ModelDraw.h"
#include "render/ShaderPrograms.h"

#include <algorithm>
#include <cmath>

namespace {

// ShadResolution as the map can take it: the default for none or less
// than the least, the most past it.
int AskedResolution(int32_t setting)
{
    return setting < kMinShadowResolution ? kDefaultShadowResolution : std::min(setting, kMaxShadowResolution);
}

// DrawModel takes its camera from the shared transforms, so the sun's matrices stand in for the
// call and the camera's are put back afterwards. Labels are off to keep markers and numbers out of
// the map.
void DrawCharacterIntoMap(RenderContext& ctx, const SceneModel& figure, const ShadowMap& map)
{
    if (figure.model == nullptr)
        return;
    Transforms& t = ctx.transforms;
    const Matrix4x4 view = t.ViewMatrix, projection = t.ProjectionMatrix;
    t.ViewMatrix = map.view;
    t.ProjectionMatrix = map.projection;
    t.ObjectMatrix = figure.placement;
    DrawModel(ctx, *figure.model, false);
    t.ViewMatrix = view;
    t.ProjectionMatrix = projection;
}

} // namespace

HRESULT LoadShadows(RenderContext& ctx)
{
    const Settings& s = ctx.settings;
    // The map's size stays 0, which ShadowPass and ReportShadowMap take to mean no shadows.
    if (s.ShadKind == 0)
        return S_OK;
    ShadowMap& map = ctx.renderer.shadows;
    if (!LoadInstancedBoxProgram(ctx, map.program, L"shadow"))
        return ctx.diagnostics.lastResult;
    const int asked = AskedResolution(s.ShadResolution);
    if (!CheckStep(ctx.diagnostics, Platform::CreateShadowMap(asked, map.size), Messages::kRenderTarget))
        return ctx.diagnostics.lastResult;
    return S_OK;
}

void ReportShadowMap(RenderContext& ctx)
{
    const int size = ctx.renderer.shadows.size;
    if (size > 0)
        Log(ctx.diagnostics, LineKind::Hardware, true,
            L"> Shadows: " + std::to_wstring(size) + L"x" + std::to_wstring(size) + L" map (" +
                std::to_wstring(ctx.settings.ShadResolution) + L" asked)\n");
}

void AimShadowMap(ShadowMap& map, Float3 focus)
{
    // The light's r, g and b hold the direction towards the sun, so the view looks along its
    // negative.
    const Float3 sun = Normalize({kSunLight.r, kSunLight.g, kSunLight.b});
    const Matrix4x4 sunView = LookTo({0, 0, 0}, -1.0f * sun, {0, 1, 0});
    const Float3 centre = TransformPoint(focus, sunView);
    // Width of one map texel in world units: 24 / 2400 = 0.01 for a map of 2400. The floor of 1
    // avoids dividing by a size of 0.
    const float texel = 2.0f * kShadowHalfWidth / static_cast<float>(std::max(map.size, 1));
    // The centre moves in whole texels, or shadow edges would shimmer as the focus moves: with
    // texels of 0.01, 3.456 becomes 3.45 and -0.004 becomes -0.01.
    const float x = std::floor(centre.x / texel) * texel;
    const float y = std::floor(centre.y / texel) * texel;
    map.view = Multiply(sunView, Translation(-x, -y, 0.0f));
    // Depth needs no snapping; the range reaches equally far before and behind the focus.
    map.projection = Orthographic(2.0f * kShadowHalfWidth, 2.0f * kShadowHalfWidth, centre.z - kShadowDepthReach,
                                  centre.z + kShadowDepthReach);
}

// Only the listed boxes and the character go into the map; the ground that WorldPass adds is not
// among them.
void ShadowPass(RenderContext& ctx, const SceneBoxList& boxes, const SceneModel& figure, Float3 focus)
{
    ShadowMap& map = ctx.renderer.shadows;
    if (map.size == 0)
        return;
    // Aimed first, because the boxes and the character both take the map's view and projection
    // below.
    AimShadowMap(map, focus);
    Platform::SetDepthState(DepthOnState);
    Platform::BeginShadowPass();
    if (BeginBoxesWith(ctx, map.program, map.view, map.projection)) {
        for (const SceneBox& box : boxes)
            QueueBox(ctx, box.world, box.halfExtents, box.color);
        // Flushed while the shadow pass is still open, so that the queued boxes land in the map.
        FlushBoxes(ctx);
    }
    DrawCharacterIntoMap(ctx, figure, map);
    // Reached even when the box program could not be bound, so each begun pass is ended.
    Platform::EndShadowPass();
}
