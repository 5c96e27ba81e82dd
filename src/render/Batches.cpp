// Batches: the instanced box draw and the gathered line draw.
#include "render/Batches.h"

#include "render/RenderContext.h"
#include "render/GpuBuffers.h"
#include "diagnostics/FailureReport.h"
#include "render/ShaderPrograms.h"

#include <array>

namespace {

// Boxes and lines wait in CPU vectors until a flush copies them with FillBuffer and draws the
// whole batch in one call. For boxes, the begin step binds a program and writes the view and
// projection, and FlushBoxes draws with whatever program is then current. For lines, the begin
// step only stores the transforms, and FlushLines binds the line program, applies them and binds
// the earlier program back, so lines can be queued while something else draws. The plain program
// must be loaded before the batch programs, and a run of either kind needs a final flush for its
// last partial batch.
constexpr uint32_t kColorVertexStride = sizeof(ColorVertex);

// The corner order is what kBoxIndices counts on: index 6, for example, is (1, 1, 1). Reordering
// one without the other breaks the faces.
constexpr std::array<Float3, 8> kUnitBox{{{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                          {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}}};

bool LoadBoxProgram(RenderContext& ctx)
{
    // The instance buffer is made before the program because LoadInstancedBoxProgram attaches it
    // to the program's input layout.
    BoxBatch& boxes = ctx.renderer.boxes;
    if (!CheckStep(ctx.diagnostics,
                   Platform::CreateBuffer(Platform::BufferBinding::Vertex, kBoxInstanceCapacity * sizeof(BoxInstance),
                                          boxes.instanceBuffer),
                   Messages::kShaderVertexBuffer) ||
        !LoadInstancedBoxProgram(ctx, boxes.program, L"boxes"))
        return false;
    // QueueBox flushes at this same count and clear() keeps the storage, so queueing does not
    // reallocate.
    boxes.pending.reserve(kBoxInstanceCapacity);
    return true;
}

// The plain program's shaders with a layout and a vertex buffer of their own,
// large enough for a whole batch of lines.
bool LoadLineProgram(RenderContext& ctx)
{
    // The shaders and the linked program are shared with plain, while the layout and the buffer
    // belong to the lines. The layout is created from the copied vertex shader, so plain has to be
    // loaded by now.
    const ShaderProgram& plain = ctx.renderer.plainProgram;
    ShaderProgram& program = ctx.renderer.lines.program;
    program.vertexShader = plain.vertexShader;
    program.pixelShader = plain.pixelShader;
    program.program = plain.program;
    if (!CheckStep(ctx.diagnostics, Platform::CreateInputLayout(program.vertexShader, program.inputLayout),
                   Messages::kInputLayout) ||
        !CheckStep(ctx.diagnostics,
                   Platform::CreateBuffer(Platform::BufferBinding::Vertex, kColorVertexStride * kLineVertexCapacity,
                                          program.vertexBuffer),
                   Messages::kShaderVertexBuffer))
        return false;
    program.stride = kColorVertexStride;
    program.capacity = kLineVertexCapacity;
    // Set only after every step has succeeded. BeginLines and QueueLine test this flag, so a
    // failed load leaves lines dropped instead of drawn from missing buffers.
    program.loaded = true;
    ctx.renderer.lines.pending.reserve(kLineVertexCapacity);
    return true;
}

} // namespace

bool LoadInstancedBoxProgram(RenderContext& ctx, ShaderProgram& program, const std::wstring& name)
{
    if (!LoadShaderProgram(ctx, program, kColorVertexStride, kBoxIndices.size(), name))
        return false;
    // The indices are expanded into 36 separate vertices because FlushBoxes draws without an index
    // buffer. For i = 1 the index is 3, so the corner is (-1, 1, -1).
    std::array<ColorVertex, kBoxIndices.size()> corners;
    for (size_t i = 0; i < corners.size(); ++i) {
        const Float3& p = kUnitBox[kBoxIndices[i]];
        corners[i] = MakeVertex(p.x, p.y, p.z, kWhite);
    }
    if (FAILED(FillBuffer(ctx.diagnostics, program.vertexBuffer, corners.data(), sizeof corners)))
        return false;
    // Each instanced program has its own layout but reads the same instance buffer, so one queue
    // serves both the normal and the shadow pass.
    Platform::AttachInstanceBuffer(program.inputLayout, ctx.renderer.boxes.instanceBuffer);
    return true;
}

bool LoadBatchPrograms(RenderContext& ctx)
{
    return LoadBoxProgram(ctx) && LoadLineProgram(ctx);
}

bool BeginBoxes(RenderContext& ctx)
{
    return BeginBoxesWith(ctx, ctx.renderer.boxes.program, ctx.transforms.ViewMatrix, ctx.transforms.ProjectionMatrix);
}

bool BeginBoxesWith(RenderContext& ctx, ShaderProgram& program, const Matrix4x4& view, const Matrix4x4& projection)
{
    RendererState& r = ctx.renderer;
    if (!BindProgram(r, program))
        return false;
    // Boxes left unflushed from an earlier run are dropped here, so flush before beginning again.
    // The world matrix passed below is only the scene's; each box brings its own in its instance.
    r.boxes.pending.clear();
    SetTransforms(r, ctx.diagnostics, ctx.transforms.WorldMatrix, view, projection, kWhite);
    return true;
}

void QueueBox(RenderContext& ctx, const Matrix4x4& world, Float3 halfExtents, const Rgba& color)
{
    std::vector<BoxInstance>& pending = ctx.renderer.boxes.pending;
    // The matrix is transposed here as SetTransforms does for the scene constants. The 0.0f fills
    // the slot between the half extents and the colour.
    pending.push_back({Transpose(world), halfExtents, 0.0f, color});
    // The 1024th box triggers the draw and leaves the queue empty. Since this can happen on any
    // call, the program from BeginBoxes must stay current while boxes are queued.
    if (pending.size() == kBoxInstanceCapacity)
        FlushBoxes(ctx);
}

void FlushBoxes(RenderContext& ctx)
{
    BoxBatch& boxes = ctx.renderer.boxes;
    if (boxes.pending.empty())
        return;
    const auto count = static_cast<uint32_t>(boxes.pending.size());
    const HRESULT filled = FillBuffer(ctx.diagnostics, boxes.instanceBuffer, boxes.pending.data(), count * sizeof(BoxInstance));
    // Cleared even when the fill failed: that batch is lost, but the queue cannot pass the
    // capacity, where the equality test in QueueBox would no longer match.
    boxes.pending.clear();
    if (!FAILED(filled))
        Platform::DrawInstanced(Platform::Topology::Triangles, kBoxIndices.size(), count);
}

bool BeginLines(RenderContext& ctx, const Matrix4x4& world, const Matrix4x4& view, const Matrix4x4& projection)
{
    LineBatch& lines = ctx.renderer.lines;
    // Nothing is bound yet. The matrices are kept until the flush because other draws may rewrite
    // the scene constants in the meantime.
    lines.pending.clear();
    lines.world = world;
    lines.view = view;
    lines.projection = projection;
    return lines.program.loaded;
}

void QueueLine(RenderContext& ctx, const ColorVertex& from, const ColorVertex& to)
{
    std::vector<ColorVertex>& pending = ctx.renderer.lines.pending;
    // Without this test the vertices would pile up, since a flush that cannot bind the program
    // returns before it clears them.
    if (!ctx.renderer.lines.program.loaded)
        return;
    pending.push_back(from);
    pending.push_back(to);
    // Vertices arrive in pairs, so the flush comes at exactly 16384 vertices, or 8192 lines, and
    // no line is split between two batches.
    if (pending.size() + 2 > kLineVertexCapacity)
        FlushLines(ctx);
}

void FlushLines(RenderContext& ctx)
{
    RendererState& r = ctx.renderer;
    LineBatch& lines = r.lines;
    // Read before BindProgram replaces it. Only the program is put back at the end: the scene
    // constants still hold the line transforms, so the caller sets its own again before its next
    // draw.
    ShaderProgram* previous = r.CurrentProgram;
    if (lines.pending.empty() || !BindProgram(r, lines.program))
        return;
    const auto count = static_cast<uint32_t>(lines.pending.size());
    const HRESULT filled = FillBuffer(ctx.diagnostics, lines.program.vertexBuffer, lines.pending.data(),
                                      count * sizeof(ColorVertex));
    lines.pending.clear();
    if (!FAILED(filled) &&
        !FAILED(SetTransforms(r, ctx.diagnostics, lines.world, lines.view, lines.projection, kWhite)))
        Platform::Draw(Platform::Topology::Lines, count);
    // Whoever queued the lines goes on drawing with its own program.
    if (previous != nullptr)
        BindProgram(r, *previous);
}

void DrawWorldLine(RenderContext& ctx, const ColorVertex& from, const ColorVertex& to)
{
    // Needs a current program whose vertices are ColorVertex. The two vertices replace what its
    // vertex buffer held, so anything uploaded there earlier must already be drawn.
    RendererState& r = ctx.renderer;
    const ColorVertex vertices[] = {from, to};
    FillBuffer(ctx.diagnostics, r.CurrentProgram->vertexBuffer, vertices, sizeof vertices);
    SetTransforms(r, ctx.diagnostics, ctx.transforms.WorldMatrix, ctx.transforms.ViewMatrix, ctx.transforms.ProjectionMatrix, kWhite);
    Platform::Draw(Platform::Topology::Lines, 2);
}
