// ModelDraw: the character's model in draws of the shared blocks, its vertex
// labels, and screen projection.
#include "render/ModelDraw.h"

#include "render/GpuBuffers.h"
#include "render/RenderContext.h"
#include "render/ShaderPrograms.h"
#include "render/Shapes.h"
#include "render/TextLayer.h"
#include "model/Model.h"

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <string_view>

namespace {

// A model's triangles are cut into batches on its first draw and kept in the model, and each draw
// then sends the batches one after another through the same vertex and index buffers. DrawModel
// also writes the model's placement into the shared ObjectMatrix, which the label pass reads to
// put a marker and a number on each vertex. The labels therefore come after the model, and they
// leave another program current.
constexpr Rgba kOriginMarker{0, 1, 0, 1};
constexpr Rgba kVertexMarker{1, 0, 0, 1};
// Limits the vertices and the indices of a batch alike. 170 triangles use 510 indices, and one
// more would need 513.
constexpr size_t kBlockSize = 512;
constexpr float kLabelSize = 12.0f;

bool SameNormal(const ModelVertex& vertex, Float3 normal)
{
    // The comparison is exact, so normals that differ only by rounding still split a point into
    // separate vertices.
    return vertex.nx == normal.x && vertex.ny == normal.y && vertex.nz == normal.z;
}

// The normal of corner `c` of the triangle at `t` of the model's indices, on
// point `index`: its own, else its point's, else none (the face's is used).
Float3 CornerNormal(const Model& model, size_t t, int c, size_t index)
{
    // Once a model has corner normals, its point normals are not consulted: a triangle beyond the
    // end of the list gets a zero normal.
    if (!model.cornerNormals.empty())
        return t + 2 < model.cornerNormals.size() ? model.cornerNormals[t + static_cast<size_t>(c)] : Float3{};
    return index < model.normals.size() ? model.normals[index] : Float3{};
}

// Splits the model's triangles into draws that fit the shared blocks, in one
// pass; triangles naming a vertex the model does not have are left out. A
// point is one vertex per batch while its corners share a normal; a corner
// with another normal (a hard edge) gets a vertex of its own.
void BuildBatches(Model& model)
{
    // Maps a model vertex to its place in the open batch, with -1 for not there yet.
    std::vector<int32_t> local(model.positions.size(), -1);
    std::vector<size_t> inBatch; // the model vertices the open batch holds
    ModelBatch batch;
    const auto flush = [&] {
        if (!batch.indices.empty())
            model.drawBatches.push_back(std::move(batch));
        // A moved-from batch has unspecified contents, so it is replaced by a new one. Only the
        // entries listed in inBatch are then reset, which spares clearing the whole map for each
        // batch.
        batch = ModelBatch{};
        for (size_t index : inBatch)
            local[index] = -1;
        inBatch.clear();
    };
    // One or two indices left over at the end do not form a triangle and are ignored.
    for (size_t t = 0; t + 2 < model.indices.size(); t += 3) {
        const int32_t* corners = &model.indices[t];
        if (std::any_of(corners, corners + 3, [&](int32_t i) { return i < 0 || static_cast<size_t>(i) >= local.size(); }))
            continue;
        // Room for three new vertices is required even if the triangle would reuse some, so a
        // triangle is never split across batches.
        if (batch.vertices.size() + 3 > kBlockSize || batch.indices.size() + 3 > kBlockSize)
            flush();
        for (int c = 0; c < 3; ++c) {
            const auto index = static_cast<size_t>(corners[c]);
            const Float3 normal = CornerNormal(model, t, c, index);
            // The map remembers only the latest vertex made for a point. Corners with normals A,
            // B, A therefore produce three vertices, as the first A is no longer found.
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
    // Closes the last, partly filled batch; an empty one is not stored.
    flush();
}

void DrawLabels(RenderContext& ctx, const Model& model)
{
    const Settings& s = ctx.settings;
    const Matrix4x4 viewProjection = Multiply(ctx.transforms.ViewMatrix, ctx.transforms.ProjectionMatrix);
    // With row vectors the leftmost matrix applies first: object, then view and projection.
    // ObjectMatrix already contains the placement DrawModel added.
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
        // Multiplying before dividing keeps the ramp: vertex 50 of 100 gives 12750 / 100 = 127. As
        // i stays below count, the result is at most 254 and cannot carry out of the colour's low
        // byte.
        const auto red = static_cast<uint32_t>(255 * i / count);
        // Holds the longest 64-bit index, 20 digits, and its terminator.
        wchar_t number[24];
        const int length = std::swprintf(number, std::size(number), L"%zu", i);
        // Projected points are measured from the middle of the screen, so half the resolution is
        // added to get text coordinates.
        QueueText(ctx, ctx.text.ConsolasText, kLabelSize, static_cast<float>(s.ResolutionX / 2) + p.x + 1,
                  std::wstring_view(number, static_cast<size_t>(length)), static_cast<float>(s.ResolutionY / 2) + p.y + 1,
                  0xFF000000u + red, 0);
    }
}

} // namespace

void DrawModel(RenderContext& ctx, Model& model, bool labels)
{
    if (model.positions.empty() || !BindProgram(ctx.renderer, ctx.renderer.modelProgram))
        return;
    if (model.drawBatches.empty() && !model.indices.empty())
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
    // The point is treated as a row vector with a fourth component of 1, which adds the matrix's
    // last row.
    const float cx = p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0];
    const float cy = p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1];
    const float cz = p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2];
    // The result is in pixels from the screen's centre, with y growing downwards. For cx = cy =
    // 0.5, cz = 1 and a screen of 800 by 600, it is (200, -150).
    return {cx * width / 2.0f / cz, -cy * height / 2.0f / cz, cz};
}
