// Shadows: the sun's shadow map (ShadKind on). It covers the play area
// around a focus point the shell gives (the entity the camera follows) and
// moves with it in whole texels, so resting shadows do not shimmer. With
// ShadKind off nothing of it is made or drawn.
#pragma once

#include "core/Float3.h"
#include "core/SceneBox.h"
#include "platform/StatusCodes.h"

struct RenderContext;
struct SceneModel;
struct ShadowMap;

// The sun: towards it, in world space; w = 1 lights a draw.
inline constexpr Rgba kSunLight{0.4f, 1.0f, -0.6f, 1.0f};
// Casters and receivers within this many metres of the focus along the sun.
inline constexpr float kShadowDepthReach = 40.0f;
// ShadResolution's bounds besides the device's own limit: a setting below
// the least takes the default; the most keeps the map at 256 MiB (a device
// may offer 16384, a 1 GiB map).
inline constexpr int kMinShadowResolution = 64;
inline constexpr int kMaxShadowResolution = 8192;
inline constexpr int kDefaultShadowResolution = 1024;

// With ShadKind on: the shadow program (Shaders/shadow.glsl, failing as any
// other shader does) and the map of ShadResolution texels a side, clamped to
// the device. With ShadKind off: nothing, S_OK.
HRESULT LoadShadows(RenderContext& ctx);
// Logs the map's size when there is one.
void ReportShadowMap(RenderContext& ctx);
// Points the map at `focus`: the sun's view and projection, in whole texels.
void AimShadowMap(ShadowMap& map, Float3 focus);
// Draws the boxes and the character into the map aimed at `focus`; nothing
// without a map.
void ShadowPass(RenderContext& ctx, const SceneBoxList& boxes, const SceneModel& figure, Float3 focus);
