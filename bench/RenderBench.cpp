// veltrane-bench-render: milliseconds per frame at 1280x720, offscreen, for
// 1, 100, 1000 and 10000 boxes drawn three ways: one draw per box (fill the
// vertex buffer, fill the constants, one indexed draw: DrawBox), the scene's
// batch (QueueBox: one instanced draw per full instance buffer), and a bare
// instanced draw whose shader places the boxes itself, the limit on this
// machine:
//   boxes=N spec_ms=S [p10 p90] batched_ms=B [p10 p90] instanced_ms=I [p10 p90] ratio=B/I
// Medians of 31 frames each, the three ways taken in turn frame by frame so
// that the machine's load falls on all alike. Run it from anywhere: it reads
// the shaders from the repository's data folder.
#include "app/Engine.h"
#include "platform/Graphics.h"
#include "render/RenderStartup.h"
#include "render/Batches.h"
#include "render/Device.h"
#include "render/GpuBuffers.h"
#include "render/ScenePasses.h"
#include "render/ShaderPrograms.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <vector>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr float kGridSpan = 8.0f;
constexpr float kDepth = 10.0f;
constexpr int kFrames = 31;
constexpr int kWarmUpFrames = 2;
constexpr Rgba kActiveColor{0.9f, 1.1f, 2.0f, 1.0f};

// The same placement as the CPU loop: instance i in a square grid 10 units
// ahead, every box drawn with the instance's offset.
constexpr const char* kInstancedSource = R"(
layout(std140) uniform SceneConstants { mat4 world; mat4 view; mat4 projection; vec4 tint; };
uniform int columns;
#ifdef VERTEX_STAGE
in vec3 POSITION;
in vec4 COLOR;
out vec4 vertexColor;
void VShader()
{
    float spacing = 8.0 / float(columns);
    vec3 offset = vec3(-4.0 + (float(gl_InstanceID % columns) + 0.5) * spacing,
                       -4.0 + (float(gl_InstanceID / columns) + 0.5) * spacing, 10.0);
    gl_Position = vec4(POSITION + offset, 1.0) * world * view * projection;
    vec4 color = COLOR * tint;
    vertexColor = vec4(color.rgb / max(max(color.r, color.g), max(color.b, 1.0)), 1.0);
}
#endif
#ifdef PIXEL_STAGE
in vec4 vertexColor;
out vec4 pixelColor;
void PShader() { pixelColor = vertexColor; }
#endif
)";

struct Grid {
    int columns;
    float spacing;
    float halfExtent;
};

Grid GridFor(int boxes)
{
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(boxes))));
    const float spacing = kGridSpan / static_cast<float>(columns);
    return {columns, spacing, spacing * 0.35f};
}

struct Spread {
    double median, p10, p90;
};

Spread SpreadOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const auto at = [&](double q) { return values[static_cast<size_t>(q * static_cast<double>(values.size() - 1))]; };
    return {at(0.5), at(0.1), at(0.9)};
}

template <typename Draw>
double FrameMs(RenderContext& ctx, Draw draw)
{
    const auto start = std::chrono::steady_clock::now();
    BeginFrame(ctx);
    draw();
    Platform::WaitForGpu();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

Matrix4x4 GridPlacement(const Grid& grid, int i)
{
    Matrix4x4 placement = Matrix4x4::Identity();
    placement.m[3][0] = -kGridSpan / 2 + (static_cast<float>(i % grid.columns) + 0.5f) * grid.spacing;
    placement.m[3][1] = -kGridSpan / 2 + (static_cast<float>(i / grid.columns) + 0.5f) * grid.spacing;
    placement.m[3][2] = kDepth;
    return placement;
}

void DrawBoxesOneByOne(RenderContext& ctx, int boxes)
{
    const Grid grid = GridFor(boxes);
    BindProgram(ctx.renderer, ctx.renderer.testProgram);
    for (int i = 0; i < boxes; ++i) {
        ctx.transforms.ObjectMatrix = GridPlacement(grid, i);
        DrawBox(ctx, {grid.halfExtent, grid.halfExtent, grid.halfExtent}, kActiveColor, kWhite);
    }
}

void DrawBoxesBatched(RenderContext& ctx, int boxes)
{
    const Grid grid = GridFor(boxes);
    BeginBoxes(ctx);
    for (int i = 0; i < boxes; ++i)
        QueueBox(ctx, GridPlacement(grid, i), {grid.halfExtent, grid.halfExtent, grid.halfExtent}, kActiveColor);
    FlushBoxes(ctx);
}

bool BuildInstancedProgram(ShaderProgram& program)
{
    std::string messages;
    return !FAILED(Platform::CompileShader(Platform::ShaderStage::Vertex, kInstancedSource, program.vertexShader, messages)) &&
           !FAILED(Platform::CompileShader(Platform::ShaderStage::Pixel, kInstancedSource, program.pixelShader, messages)) &&
           !FAILED(Platform::LinkProgram(program.vertexShader, program.pixelShader, program.program, messages)) &&
           !FAILED(Platform::CreateInputLayout(program.vertexShader, program.inputLayout)) &&
           !FAILED(Platform::CreateBuffer(Platform::BufferBinding::Vertex, 8 * sizeof(ColorVertex), program.vertexBuffer));
}

void DrawBoxesInstanced(RenderContext& ctx, ShaderProgram& program, int boxes)
{
    const Grid grid = GridFor(boxes);
    BindProgram(ctx.renderer, program);
    Platform::SetProgramInt(program.program, "columns", grid.columns);
    ctx.transforms.ObjectMatrix = Matrix4x4::Identity();
    // One box at the origin; the shader moves each instance to its place.
    const float h = grid.halfExtent;
    const ColorVertex vertices[] = {
        MakeVertex(-h, -h, -h, kActiveColor), MakeVertex(h, -h, -h, kActiveColor), MakeVertex(h, h, -h, kActiveColor),
        MakeVertex(-h, h, -h, kActiveColor),  MakeVertex(-h, -h, h, kActiveColor), MakeVertex(h, -h, h, kActiveColor),
        MakeVertex(h, h, h, kActiveColor),    MakeVertex(-h, h, h, kActiveColor)};
    FillBuffer(ctx.diagnostics, program.vertexBuffer, vertices, sizeof vertices);
    FillBuffer(ctx.diagnostics, ctx.renderer.SharedIndexBuffer, kBoxIndices.data(), sizeof kBoxIndices);
    SetTransforms(ctx.renderer, ctx.diagnostics, ctx.transforms.ObjectMatrix, ctx.transforms.ViewMatrix, ctx.transforms.ProjectionMatrix, kWhite);
    Platform::DrawIndexedInstanced(Platform::Topology::Triangles, 36, static_cast<uint32_t>(boxes));
}

bool StartRenderer(EngineContext& ctx)
{
    Settings& s = ctx.settings;
    s.WindowWidth = s.ResolutionX = kWidth;
    s.WindowHeight = s.ResolutionY = kHeight;
    s.aspectRatio = static_cast<float>(kWidth) / static_cast<float>(kHeight);
    CreateMainWindow(ctx);
    return !FAILED(EnumerateHardware(ctx.render, ctx.mainWindow)) && !FAILED(InitializeD3D11(ctx.render, ctx.mainWindow)) &&
           !FAILED(LoadShaders(ctx.render)) && !FAILED(LoadStartingGraphics(ctx.render));
}

} // namespace

int main()
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::filesystem::current_path(VELTRANE_DATA_DIR);
    static EngineContext ctx;
    ShaderProgram instanced;
    if (!StartRenderer(ctx) || !BuildInstancedProgram(instanced)) {
        std::fprintf(stderr, "veltrane-bench-render: the renderer did not start\n");
        return 1;
    }
    instanced.loaded = true;
    instanced.stride = sizeof(ColorVertex);
    for (int boxes : {1, 100, 1000, 10000}) {
        std::vector<double> spec, batched, bare;
        for (int frame = 0; frame < kFrames + kWarmUpFrames; ++frame) {
            RenderContext& render = ctx.render;
            const double specMs = FrameMs(render, [&] { DrawBoxesOneByOne(render, boxes); });
            const double batchedMs = FrameMs(render, [&] { DrawBoxesBatched(render, boxes); });
            const double bareMs = FrameMs(render, [&] { DrawBoxesInstanced(render, instanced, boxes); });
            if (frame < kWarmUpFrames) // the first frames warm the driver up
                continue;
            spec.push_back(specMs);
            batched.push_back(batchedMs);
            bare.push_back(bareMs);
        }
        const Spread s = SpreadOf(spec), b = SpreadOf(batched), i = SpreadOf(bare);
        std::printf("boxes=%d spec_ms=%.3f [%.3f %.3f] batched_ms=%.3f [%.3f %.3f] instanced_ms=%.3f [%.3f %.3f] ratio=%.2f\n",
                    boxes, s.median, s.p10, s.p90, b.median, b.p10, b.p90, i.median, i.p10, i.p90, b.median / i.median);
        std::fflush(stdout);
    }
    CleanD3D11(ctx.render, ctx.mainWindow);
    return 0;
}
