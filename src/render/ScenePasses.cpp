// ScenePasses: the three passes, boxes, the model and screen projection.
#include "render/ScenePasses.h"
#include "render/Shadows.h"

#include "render/RenderContext.h"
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

constexpr Rgba kBlack{0, 0, 0, 1};
constexpr Rgba kExitDim{0, 0, 0, 0.25f};
constexpr Rgba kOriginMarker{0, 1, 0, 1};
constexpr Rgba kVertexMarker{1, 0, 0, 1};
constexpr float kModelScale = 0.0016f;
constexpr size_t kBlockSize = 512;
constexpr double kPulseSpeed = 2.0;
constexpr float kPausedTextSize = 30.0f;
constexpr float kPausedTextY = 200.0f;
constexpr float kLabelSize = 12.0f;
// With the light on: towards the sun (above, to the right and behind the
// starting camera, so that the faces it sees take three shades), and the
// ground's size and colour.
constexpr float kGroundHalfSize = 60.0f;
constexpr float kGroundHalfHeight = 0.01f;
constexpr Rgba kGroundColor{0.42f, 0.5f, 0.36f, 1.0f};

constexpr std::array<std::array<Float3, 2>, 7> kGridLines{{
    {{{-2, 0, -2}, {-2, 0, 2}}},
    {{{0, 0, -2}, {0, 0, 2}}},
    {{{2, 0, -2}, {2, 0, 2}}},
    {{{-2, 0, -2}, {2, 0, -2}}},
    {{{-2, 0, 0}, {2, 0, 0}}},
    {{{-2, 0, 2}, {2, 0, 2}}},
    {{{0, 0, 0}, {0, 0.5f, 0}}},
}};

bool SameNormal(const ModelVertex& vertex, Float3 normal)
{
    return vertex.nx == normal.x && vertex.ny == normal.y && vertex.nz == normal.z;
}

// Splits the model's triangles into draws that fit the shared blocks, in one
// pass; triangles naming a vertex the model does not have are left out. A
// point is one vertex per batch while its corners share a normal; a corner
// with another normal (a hard edge) gets a vertex of its own.
void BuildBatches(Model& model)
{
    std::vector<int32_t> local(model.positions.size(), -1);
    std::vector<size_t> inBatch; // the model vertices the open batch holds
    ModelBatch batch;
    const auto flush = [&] {
        if (!batch.indices.empty())
            model.drawBatches.push_back(std::move(batch));
        batch = ModelBatch{};
        for (size_t index : inBatch)
            local[index] = -1;
        inBatch.clear();
    };
    for (size_t t = 0; t + 2 < model.indices.size(); t += 3) {
        const int32_t* corners = &model.indices[t];
        if (std::any_of(corners, corners + 3, [&](int32_t i) { return i < 0 || static_cast<size_t>(i) >= local.size(); }))
            continue;
        if (batch.vertices.size() + 3 > kBlockSize || batch.indices.size() + 3 > kBlockSize)
            flush();
        for (int c = 0; c < 3; ++c) {
            const auto index = static_cast<size_t>(corners[c]);
            const Float3 normal = t + 2 < model.cornerNormals.size() ? model.cornerNormals[t + static_cast<size_t>(c)] : Float3{};
            if (local[index] < 0 || !SameNormal(batch.vertices[static_cast<size_t>(local[index])], normal)) {
                if (local[index] < 0)
                    inBatch.push_back(index);
                local[index] = static_cast<int32_t>(batch.vertices.size());
                const Float3& p = model.positions[index];
                const Rgba& color = index < model.colors.size() ? model.colors[index] : kWhite;
                batch.vertices.push_back({p.x, p.y, p.z, color.r, color.g, color.b, color.a, normal.x, normal.y, normal.z});
            }
            batch.indices.push_back(static_cast<uint32_t>(local[index]));
        }
    }
    flush();
}

void DrawLabels(RenderContext& ctx, const Model& model)
{
    const Settings& s = ctx.settings;
    const Matrix4x4 viewProjection = Multiply(ctx.transforms.ViewMatrix, ctx.transforms.ProjectionMatrix);
    const Matrix4x4 placed = Multiply(ctx.transforms.ObjectMatrix, viewProjection);
    const auto width = static_cast<float>(s.ResolutionX);
    const auto height = static_cast<float>(s.ResolutionY);
    ShaderProgram& program = ctx.renderer.testProgram; // the markers are ColorVertex shapes
    if (!BindProgram(ctx.renderer, program))
        return;

    const ScreenPoint origin = ProjectToScreen(placed, {0, 0, 0}, width, height);
    FillRect2D(ctx, 4, 4, origin.x - 2, origin.y + 2, program, kOriginMarker, kWhite);
    const size_t count = model.positions.size();
    for (size_t i = 0; i < count; ++i) {
        const ScreenPoint p = ProjectToScreen(placed, model.positions[i], width, height);
        FillRect2D(ctx, 2, 2, p.x - 1, p.y + 1, program, kVertexMarker, kWhite);
        const auto red = static_cast<uint32_t>(255 * i / count);
        wchar_t number[24];
        const int length = std::swprintf(number, std::size(number), L"%zu", i);
        QueueText(ctx, ctx.text.ConsolasText, kLabelSize, static_cast<float>(s.ResolutionX / 2) + p.x + 1,
                  std::wstring_view(number, static_cast<size_t>(length)), static_cast<float>(s.ResolutionY / 2) + p.y + 1,
                  0xFF000000u + red, 0);
    }
}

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
        ctx.transforms.ObjectMatrix = figure.placement;
        DrawModel(ctx, *figure.model, figure.labels);
    }
    ctx.renderer.drawLight = {};
    ctx.renderer.drawShadows = false;
}

void GameStatePass(RenderContext& ctx, GameState state, double frameTime, double& pausePulse)
{
    pausePulse += kPulseSpeed * frameTime;
    if (pausePulse > std::numbers::pi)
        pausePulse = 0.0;
    if (!BindProgram(ctx.renderer, ctx.renderer.plainProgram))
        return;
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
        const auto alpha = static_cast<uint32_t>(static_cast<int>(255.0 * std::sin(pausePulse)));
        QueueText(ctx, ctx.text.ArialText, kPausedTextSize, s.screenRight, L"GAME PAUSED", kPausedTextY,
                  0x00FFFFFFu + (alpha << 24), kTextCentred);
        break;
    }
    default:
        break;
    }
}

void DrawBox(RenderContext& ctx, Float3 h, const Rgba& color, const Rgba& tint)
{
    const std::array<ColorVertex, 8> vertices{
        MakeVertex(-h.x, -h.y, -h.z, color), MakeVertex(h.x, -h.y, -h.z, color), MakeVertex(h.x, h.y, -h.z, color),
        MakeVertex(-h.x, h.y, -h.z, color),  MakeVertex(-h.x, -h.y, h.z, color), MakeVertex(h.x, -h.y, h.z, color),
        MakeVertex(h.x, h.y, h.z, color),    MakeVertex(-h.x, h.y, h.z, color)};
    FillBuffer(ctx.diagnostics, ctx.renderer.CurrentProgram->vertexBuffer, vertices.data(), sizeof vertices);
    FillBuffer(ctx.diagnostics, ctx.renderer.SharedIndexBuffer, kBoxIndices.data(), sizeof kBoxIndices);
    SetTransforms(ctx.renderer, ctx.diagnostics, ctx.transforms.ObjectMatrix, ctx.transforms.ViewMatrix, ctx.transforms.ProjectionMatrix, tint);
    Platform::DrawIndexed(Platform::Topology::Triangles, static_cast<uint32_t>(kBoxIndices.size()));
}

void DrawModel(RenderContext& ctx, Model& model, bool labels)
{
    if (model.positions.empty() || !BindProgram(ctx.renderer, ctx.renderer.modelProgram))
        return;
    const float half = std::numbers::pi_v<float> / 2.0f;
    ctx.transforms.ObjectMatrix = Multiply(Multiply(Multiply(Scaling(-kModelScale, kModelScale, kModelScale), RotationZ(half)),
                                         RotationX(-half)),
                                ctx.transforms.ObjectMatrix);
    if (model.drawBatches.empty())
        BuildBatches(model);
    const ShaderProgram& program = ctx.renderer.modelProgram;
    for (const ModelBatch& batch : model.drawBatches) {
        FillBuffer(ctx.diagnostics, program.vertexBuffer, batch.vertices.data(),
                   static_cast<uint32_t>(batch.vertices.size() * sizeof(ModelVertex)));
        FillBuffer(ctx.diagnostics, ctx.renderer.SharedIndexBuffer, batch.indices.data(),
                   static_cast<uint32_t>(batch.indices.size() * sizeof(uint32_t)));
        SetTransforms(ctx.renderer, ctx.diagnostics, ctx.transforms.ObjectMatrix, ctx.transforms.ViewMatrix, ctx.transforms.ProjectionMatrix, kWhite);
        Platform::DrawIndexed(Platform::Topology::Triangles, static_cast<uint32_t>(batch.indices.size()));
    }
    if (labels)
        DrawLabels(ctx, model);
}

ScreenPoint ProjectToScreen(const Matrix4x4& m, Float3 p, float width, float height)
{
    const float cx = p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0];
    const float cy = p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1];
    const float cz = p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2];
    return {cx * width / 2.0f / cz, -cy * height / 2.0f / cz, cz};
}
