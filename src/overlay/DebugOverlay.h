// DebugOverlay: what Debug adds over the scene. The physics view (F8): the
// world's wireframes, every entity's velocity lines and a red marker, and
// the player's contact normals. The pages (F6, F7 picks one): 0 the
// statistics panel in the bottom-right corner, 1 the input view.
#pragma once

#include <cstddef>
#include <cstdint>

struct InputState;
struct RenderContext;
struct UsageSampler;
struct WorldState;

// The debug-view toggles (F6, F7, F8), set at start-up when Debug is on.
struct DebugViews {
    bool overlayVisible = false;
    int overlayPage = 0;
    bool physicsViewVisible = false;
};

// The frame clock's figures as the statistics panel shows them.
struct FrameFigures {
    float fps = 0.0f;
    float maxFps = -1.0f;
    int framesInWindow = 0; // frames so far in this second
};

// The processor and memory readings the statistics panel takes and shows.
struct UsageReadings {
    UsageSampler& sampler;
    uint64_t& workingSetSize; // bytes, the last resident set read
};

// What the overlay shows besides the renderer's own records.
struct OverlaySources {
    WorldState& world;
    InputState& input;
    UsageReadings usage;
    FrameFigures frame;
};

// Everything drawn without depth test, after the console, before present.
void DrawDebugOverlay(RenderContext& ctx, const DebugViews& views, OverlaySources& sources);
// The statistics panel anchored on the bottom-right corner (R, T) in shape
// coordinates: entity count, frame rate and bar, processor graph and bar,
// processor, RAM and allocation lines. Takes a processor sample.
void DrawStatistics(RenderContext& ctx, UsageReadings usage, const FrameFigures& frame, size_t entityCount,
                    float right, float top);
