// DebugOverlay: what Debug adds over the scene. The physics view (F8): the
// world's wireframes, every entity's velocity lines and a red marker, and
// the player's contact normals. The pages (F6, F7 picks one): 0 the
// statistics panel in the bottom-right corner, 1 the input view.
#pragma once

#include "platform/StatusCodes.h"

struct EngineContext;
struct FrameClock;

// The processor history starts as 99 zero points; no reading is taken yet.
HRESULT StartSampler(EngineContext& ctx);
// Everything drawn without depth test, after the console, before present.
void DrawDebugOverlay(EngineContext& ctx, const FrameClock& clock);
// The statistics panel anchored on the bottom-right corner (R, T) in shape
// coordinates: entity count, frame rate and bar, processor graph and bar,
// processor, RAM and allocation lines. Takes a processor sample.
void DrawStatistics(EngineContext& ctx, const FrameClock& clock, float right, float top);
