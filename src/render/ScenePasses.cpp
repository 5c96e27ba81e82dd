// ScenePasses: the grid, world and game-state passes, and the reference box.
#include "render/ScenePasses.h"
#include "render/Shadows.h"

#include "render/RenderContext.h"
#include "render/TextLayer.h"
#include "render/Batches.h"
#include "render/GpuBuffers.h"
#include "render/ShaderPrograms.h"
#include "render/Shapes.h"
#include "model/Model.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <cwchar>
#include <iterator>
#include <string_view>

namespace {

// Draws the grid, the world and the overlay of the game state, each pass setting the depth state
// it needs first. Grid lines and boxes are queued in batches between a begin and a flush, and
// nothing is queued when the begin fails. The world pass hands its light and shadow switches to
// the draws through the renderer's records and clears them at its end. The box drawn on its own
// skips the batches and uses whichever program is current.
constexpr Rgba kBlack{0, 0, 0, 1};
constexpr Rgba kExitDim{0, 0, 0, 0.25f};
constexpr double kPulseSpeed = 2.0;
constexpr float kPausedTextSize = 30.0f;
constexpr float kPausedTextY = 200.0f;
// With the light on: towards the sun (above, to the right and behind the
// starting camera, so that the faces it sees take three shades), and the
// ground's size and colour.
constexpr float kGroundHalfSize = 60.0f;
// The slab is centred at y = -0.011, so its top lies at -0.001, clear of the grid lines at y = 0
// that it would otherwise fight for depth.
constexpr float kGroundHalfHeight = 0.01f;
constexpr Rgba kGroundColor{0.42f, 0.5f, 0.36f, 1.0f};

// Three lines each way, 2 apart, and a short upright of 0.5 at the origin.
constexpr std::array<std::array<Float3, 2>, 7> kGridLines{{
    {{{-2, 0, -2}, {-2, 0, 2}}},
    {{{0, 0, -2}, {0, 0, 2}}},
    {{{2, 0, -2}, {2, 0, 2}}},
    {{{-2, 0, -2}, {2, 0, -2}}},
    {{{-2, 0, 0}, {2, 0, 0}}},
    {{{-2, 0, 2}, {2, 0, 2}}},
    {{{0, 0, 0}, {0, 0.5f, 0}}},
}};

} // namespace

void GridPass(RenderContext& ctx)
{
    Platform::SetDepthState(DepthOnState);
    if (!BeginLines(ctx, ctx.transforms.WorldMatrix, ctx.transforms.ViewMatrix, ctx.transforms.ProjectionMatrix))
        return;
    for (const auto& line : kGridLines)
        QueueLine(ctx, MakeVertex(line[0].x, line[0].y, line[0].z, kBlack), MakeVertex(line[1].x, line[1].y, line[1].z, kBlack));
    FlushLines(ctx);
}

void WorldPass(RenderContext& ctx, const SceneBoxList& boxes, const SceneModel& figure)
{
    Platform::SetDepthState(DepthOnState);
    const bool lit = ctx.settings.ShadKind != 0;
    // Set before any box or model is drawn, because the draws read both records; unlit, the light
    // is all zeros.
    ctx.renderer.drawLight = lit ? kSunLight : Rgba{};
    ctx.renderer.drawShadows = lit;
    if (BeginBoxes(ctx)) {
        // The lit world stands on a ground of its own, just under the grid.
        if (lit)
            QueueBox(ctx, Translation(0.0f, -kGroundHalfHeight - 0.001f, 0.0f),
                     {kGroundHalfSize, kGroundHalfHeight, kGroundHalfSize}, kGroundColor);
        for (const SceneBox& box : boxes)
            QueueBox(ctx, box.world, box.halfExtents, box.color);
        FlushBoxes(ctx);
    }
    if (figure.model != nullptr) {
        // DrawModel takes the placement from ObjectMatrix, which keeps this value after the pass.
        ctx.transforms.ObjectMatrix = figure.placement;
        DrawModel(ctx, *figure.model, figure.labels);
    }
    // Cleared so that draws after this pass are neither lit nor shadowed.
    ctx.renderer.drawLight = {};
    ctx.renderer.drawShadows = false;
}

void GameStatePass(RenderContext& ctx, GameState state, double frameTime, double& pausePulse)
{
    pausePulse += kPulseSpeed * frameTime;
    // Past pi the sine turns negative and could not serve as an alpha, so the pulse starts again
    // at 0; one swell and fade lasts pi / 2, about 1.57 units of frameTime.
    if (pausePulse > std::numbers::pi)
        pausePulse = 0.0;
    if (!BindProgram(ctx.renderer, ctx.renderer.plainProgram))
        return;
    // Without the depth test the overlay covers the scene however near its boxes are.
    Platform::SetDepthState(DepthOffState);
    const Settings& s = ctx.settings;
    switch (state) {
    case GameState::Playing:
        pausePulse = 0.0;
        break;
    case GameState::Exiting:
        FillRect2D(ctx, static_cast<float>(s.ResolutionX), static_cast<float>(s.ResolutionY), s.screenLeft,
                   s.screenTop, ctx.renderer.plainProgram, kExitDim, kWhite);
        break;
    case GameState::Paused: {
        // The sine stays within 0 to 1, so alpha stays within 0 to 255 and fits the top byte: a
        // pulse of pi / 6 gives 127 and the colour 0x7FFFFFFF.
        const auto alpha = static_cast<uint32_t>(static_cast<int>(255.0 * std::sin(pausePulse)));
        QueueText(ctx, ctx.text.ArialText, kPausedTextSize, s.screenRight, L"GAME PAUSED", kPausedTextY,
                  0x00FFFFFFu + (alpha << 24), kTextCentred);
        break;
    }
    default:
        break;
    }
}

// A program that takes ColorVertex must be current before the call, since its vertex buffer is the
// one filled here.
void DrawBox(RenderContext& ctx, Float3 h, const Rgba& color, const Rgba& tint)
{
    // The four corners at -z come first, then the same four at +z in the same order, so corner i +
    // 4 lies behind corner i; kBoxIndices depends on this order.
    const std::array<ColorVertex, 8> vertices{
        MakeVertex(-h.x, -h.y, -h.z, color), MakeVertex(h.x, -h.y, -h.z, color), MakeVertex(h.x, h.y, -h.z, color),
        MakeVertex(-h.x, h.y, -h.z, color),  MakeVertex(-h.x, -h.y, h.z, color), MakeVertex(h.x, -h.y, h.z, color),
        MakeVertex(h.x, h.y, h.z, color),    MakeVertex(-h.x, h.y, h.z, color)};
    FillBuffer(ctx.diagnostics, ctx.renderer.CurrentProgram->vertexBuffer, vertices.data(), sizeof vertices);
    FillBuffer(ctx.diagnostics, ctx.renderer.SharedIndexBuffer, kBoxIndices.data(), sizeof kBoxIndices);
    SetTransforms(ctx.renderer, ctx.diagnostics, ctx.transforms.ObjectMatrix, ctx.transforms.ViewMatrix, ctx.transforms.ProjectionMatrix, tint);
    Platform::DrawIndexed(Platform::Topology::Triangles, static_cast<uint32_t>(kBoxIndices.size()));
}
