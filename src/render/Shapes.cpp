// Shapes: each is one indexed draw in the screen plane, its triangles
// clockwise on the screen.
#include "render/Shapes.h"

#include "render/RenderContext.h"
#include "render/GpuBuffers.h"

#include <array>
#include <cmath>
#include <numbers>

namespace {

// Draws flat shapes at once: a fill or a line becomes a few vertices in the shape's own space plus
// an index table fixed at compile time, and DrawScreenGeometry uploads both and issues the draw.
// An outline goes through DrawLine2D four times, so it makes four draws. Callers give y down while
// the geometry is built with y up, so y is negated on the way: in the world matrix, or for a line
// before its angle is taken.
constexpr int kRimSegments = 40;
constexpr std::array<uint32_t, 6> kRectIndices{0, 2, 1, 0, 3, 2};
constexpr std::array<uint32_t, 6> kLineIndices{0, 3, 2, 0, 1, 3};

// A fan around vertex 0, the centre, with the rim from vertex 1 on. The loop writes i, i + 1, 0: i
// = 1 fills places 0 to 2 with 1, 2, 0, and i = 39 fills 114 to 116 with 39, 40, 0. The last
// triangle, 40, 1, 0, closes the rim.
constexpr auto EllipseIndices()
{
    std::array<uint32_t, 3 * kRimSegments> indices{};
    for (uint32_t i = 1; i < kRimSegments; ++i) {
        indices[3 * (i - 1)] = i;
        indices[3 * (i - 1) + 1] = i + 1;
        indices[3 * (i - 1) + 2] = 0;
    }
    indices[3 * (kRimSegments - 1)] = kRimSegments;
    indices[3 * (kRimSegments - 1) + 1] = 1;
    indices[3 * (kRimSegments - 1) + 2] = 0;
    return indices;
}

constexpr auto kEllipseIndices = EllipseIndices();

// Fills the program's vertex buffer and the shared index buffer, sets the
// screen transforms and draws the triangle list.
template <size_t VertexCount, size_t IndexCount>
void DrawScreenGeometry(RenderContext& ctx, ShaderProgram& program, const std::array<ColorVertex, VertexCount>& vertices,
                        const std::array<uint32_t, IndexCount>& indices, const Matrix4x4& world, const Rgba& tint)
{
    FillBuffer(ctx.diagnostics, program.vertexBuffer, vertices.data(), sizeof vertices);
    FillBuffer(ctx.diagnostics, ctx.renderer.SharedIndexBuffer, indices.data(), sizeof indices);
    SetTransforms(ctx.renderer, ctx.diagnostics, world, ctx.transforms.ScreenViewMatrix, ctx.transforms.ScreenProjectionMatrix, tint);
    Platform::DrawIndexed(Platform::Topology::Triangles, IndexCount);
}

} // namespace

void FillRect2D(RenderContext& ctx, float width, float height, float x, float y, ShaderProgram& program,
                const Rgba& color, const Rgba& tint)
{
    const std::array<ColorVertex, 4> vertices{MakeVertex(0, 0, 0, color), MakeVertex(width, 0, 0, color),
                                              MakeVertex(width, height, 0, color), MakeVertex(0, height, 0, color)};
    // The corners rise from y = 0, so moving by -y puts the bottom edge at y: height 20 at y = 30
    // spans -30 to -10 with y up, which is 10 to 30 with y down.
    DrawScreenGeometry(ctx, program, vertices, kRectIndices, Translation(x, -y, 0), tint);
}

void DrawRect2D(RenderContext& ctx, float width, float height, float x, float y, float thickness,
                ShaderProgram& program, const Rgba& color, const Rgba& tint)
{
    // Each line is centred on its edge and runs half a thickness past both ends to fill the
    // corners: a 100 by 50 outline 4 thick measures 104 by 54 outside.
    const float half = thickness / 2.0f;
    DrawLine2D(ctx, thickness, program, x - half, y, x + width + half, y, color, color, tint);
    DrawLine2D(ctx, thickness, program, x + width, y + half, x + width, y - height - half, color, color, tint);
    DrawLine2D(ctx, thickness, program, x + width + half, y - height, x - half, y - height, color, color, tint);
    DrawLine2D(ctx, thickness, program, x, y + half, x, y - height - half, color, color, tint);
}

void DrawLine2D(RenderContext& ctx, float thickness, ShaderProgram& program, float x1, float y1, float x2, float y2,
                const Rgba& colorA, const Rgba& colorB, const Rgba& tint)
{
    // Flipped before the angle is measured: (0, 0) to (30, 40) becomes (30, -40), length 50 at
    // about -53 degrees, down on the screen. Equal ends give a quad without area.
    y1 = -y1;
    y2 = -y2;
    const float length = std::hypot(x2 - x1, y2 - y1);
    const float angle = std::atan2(y2 - y1, x2 - x1);
    const float half = thickness / 2.0f;
    const std::array<ColorVertex, 4> vertices{MakeVertex(0, -half, 0, colorA), MakeVertex(0, half, 0, colorA),
                                              MakeVertex(length, -half, 0, colorB), MakeVertex(length, half, 0, colorB)};
    DrawScreenGeometry(ctx, program, vertices, kLineIndices, Multiply(RotationZ(angle), Translation(x1, y1, 0)), tint);
}

void FillEllipse2D(RenderContext& ctx, float radiusX, float radiusY, float x, float y, ShaderProgram& program,
                   const Rgba& color, const Rgba& tint)
{
    std::array<ColorVertex, kRimSegments + 2> vertices;
    vertices[0] = MakeVertex(0, 0, 0, color);
    for (int i = 0; i <= kRimSegments; ++i) {
        // One step is pi / 20, or 9 degrees, on a unit circle; the world matrix scales it to the
        // radii.
        const float q = static_cast<float>(i) * std::numbers::pi_v<float> / (kRimSegments / 2);
        vertices[static_cast<size_t>(i) + 1] = MakeVertex(std::cos(q), std::sin(q), 0, color);
    }
    // Mirrored in x so the rim's triangles stay clockwise on the screen.
    const Matrix4x4 world = Multiply(Scaling(-radiusX, radiusY, 1), Translation(x, -y, 0));
    DrawScreenGeometry(ctx, program, vertices, kEllipseIndices, world, tint);
}
