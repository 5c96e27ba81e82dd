// Statistics: the panel of page 0, anchored on the bottom-right corner.
#include "overlay/DebugOverlay.h"

#include "diagnostics/UsageSampler.h"
#include "overlay/OverlayText.h"
#include "render/Batches.h"
#include "render/Shapes.h"

#include <cmath>

namespace {

// Draws the statistics panel as shapes and text over the same area. One processor sample is taken
// first, and the bar and the text line both show it. Shapes hang from the corner (right, top) in
// shape coordinates, with y growing downward, while text is placed from the top-left corner in
// back-buffer pixels; matching offsets such as 260 keep the two aligned.
constexpr Rgba kFrame{0, 0.73f, 0.73f, 1};
constexpr Rgba kShade{0, 0, 0, 0.2f};
constexpr Rgba kGraph{1, 0.06f, 0.6f, 1};
constexpr float kPanelLeft = 260;     // from the right edge
constexpr float kPanelWidth = 200;
// The panel's 200 pixels divided by 255 frames. The full bar below is this factor times 256.
constexpr float kPixelsPerFrame = 0.7843f;
constexpr float kFullFrameBar = 200.7808f;
constexpr float kPixelsPerPercent = 1.945f;
// Where 10, 30, 60, 100 and 200 frames end on the frame bar, from the right.
constexpr float kFrameMarks[] = {252.157f, 236.471f, 212.942f, 181.57f, 103.14f};

struct FrameBar {
    Rgba color;
    float end; // shape x, whole pixels
};

// Red to green up to 255 frames in the second, then green to blue at full length.
FrameBar FrameBarFor(double frames, float right)
{
    // 60 frames give red 0.76 and green 0.24, and with right at 960 the bar ends at 747.058, cut
    // to 747. From 256 frames on the length stays fixed and only the colour changes.
    if (frames < 256)
        return {{static_cast<float>((255 - frames) / 255), static_cast<float>(frames / 255), 0, 1},
                std::trunc(right - kPanelLeft + static_cast<float>(kPixelsPerFrame * frames))};
    return {{0, static_cast<float>((510 - frames) / 255), static_cast<float>((frames - 255) / 255), 1},
            std::trunc(right - kPanelLeft + kFullFrameBar)};
}

void DrawFrameBar(RenderContext& ctx, const FrameFigures& frame, float right, float top)
{
    ShaderProgram& plain = ctx.renderer.plainProgram;
    const float left = right - kPanelLeft;
    // The count covers the current second so far, so the bar grows during the second and then
    // starts again.
    const FrameBar bar = FrameBarFor(frame.framesInWindow, right);
    FillRect2D(ctx, kPanelWidth, 10, left, top - 174, plain, kShade, kWhite);
    // A rectangle's y is its bottom edge, while a line's is its middle: 5 pixels higher, this
    // 10-pixel line fills the shaded box exactly.
    DrawLine2D(ctx, 10, plain, left, top - 179, bar.end, top - 179, bar.color, bar.color, kWhite);
    DrawRect2D(ctx, kPanelWidth, 10, left, top - 174, 1, plain, kFrame, kWhite);
    for (float mark : kFrameMarks)
        DrawLine2D(ctx, 1, plain, right - mark, top - 174, right - mark, top - 184, kFrame, kFrame, kWhite);
}

// The history as one run of screen lines: 2 x step pixels per point, half a
// pixel per percent above the baseline.
void DrawProcessorGraph(RenderContext& ctx, const UsageSampler& sampler, float right, float top)
{
    const std::vector<int16_t>& history = sampler.cpuHistory;
    // Divides by the intervals between points, so a full history spans the panel's 200 pixels. A
    // length of 101 gives a step of 1, or 2 pixels per point; the length must be at least 2.
    const float step = 100.0f / static_cast<float>(sampler.historyLength - 1);
    const auto point = [&](size_t j) {
        const float x = right - kPanelLeft + 2.0f * static_cast<float>(j) * step;
        const float y = top - 110 - static_cast<float>(history[j]) / 2.0f;
        // The y is negated because line vertices count it upward. A reading of 50 lies 25 pixels
        // above the baseline.
        return MakeVertex(x, -y, 0, kGraph);
    };
    FillRect2D(ctx, kPanelWidth, 54, right - kPanelLeft, top - 108, ctx.renderer.plainProgram, kShade, kWhite);
    // Screen matrices here, unlike the physics view's world-space batch. The shade is drawn before
    // the batch and the frame after its flush, which puts the graph between them.
    BeginLines(ctx, ctx.transforms.WorldMatrix, ctx.transforms.ScreenViewMatrix, ctx.transforms.ScreenProjectionMatrix);
    // With fewer than two readings the loop adds no lines.
    for (size_t i = 1; i < history.size(); ++i)
        QueueLine(ctx, point(i - 1), point(i));
    FlushLines(ctx);
    DrawRect2D(ctx, kPanelWidth, 54, right - kPanelLeft, top - 108, 1, ctx.renderer.plainProgram, kFrame, kWhite);
}

void DrawProcessorBar(RenderContext& ctx, int16_t percentage, float right, float top)
{
    ShaderProgram& plain = ctx.renderer.plainProgram;
    const float left = right - kPanelLeft;
    FillRect2D(ctx, kPanelWidth, 10, left, top - 83, plain, kShade, kWhite);
    // The bar is 2 pixels long at 0 percent and 196.5 at 100, so it stays visible when idle and
    // inside the frame at full load.
    DrawLine2D(ctx, 10, plain, left, top - 88, right - 258 + kPixelsPerPercent * percentage, top - 88, kGraph, kGraph,
               kWhite);
    DrawRect2D(ctx, kPanelWidth, 10, left, top - 83, 1, plain, kFrame, kWhite);
}

} // namespace

void DrawStatistics(RenderContext& ctx, UsageReadings usage, const FrameFigures& frame, size_t entityCount,
                    float right, float top)
{
    const auto percentage = static_cast<int16_t>(SampleCpu(usage.sampler));
    const MemoryFigures memory =
        ReadMemoryFigures(usage.sampler, usage.workingSetSize, ctx.renderer.totalPhysicalMemory);
    DrawFrameBar(ctx, frame, right, top);
    DrawProcessorGraph(ctx, usage.sampler, right, top);
    DrawProcessorBar(ctx, percentage, right, top);

    // For text, the panel's left edge is the back buffer's width minus 260.
    const auto x = static_cast<float>(ctx.settings.ResolutionX);
    const auto y = static_cast<float>(ctx.settings.ResolutionY);
    QueueOverlayText(ctx, x - 260, y - 214, L"Total entities: %i", static_cast<int>(entityCount));
    QueueOverlayText(ctx, x - 260, y - 200, L"FPS: %.2f (%i)", static_cast<double>(frame.fps), frame.framesInWindow);
    QueueOverlayText(ctx, x - 125, y - 200, L"Max: %.2f", static_cast<double>(frame.maxFps));
    QueueOverlayText(ctx, x - 260, y - 78, L"CPU usage: %d%%", static_cast<int>(percentage));
    QueueOverlayText(ctx, x - 260, y - 64, L"RAM usage: %.2f%%", memory.ramPercentage);
    QueueOverlayText(ctx, x - 260, y - 50, L"Alloc.: %.3f MB / %.3f GB", memory.allocatedMB, memory.totalGB);
}
