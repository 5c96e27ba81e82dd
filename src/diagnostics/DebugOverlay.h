// DebugOverlay: the usage sampler's start and the overlay drawn with Debug on.
#pragma once

#include "platform/StatusCodes.h"

struct EngineContext;

// Prepares the processor-usage history; no reading is taken yet.
HRESULT StartSampler(EngineContext& ctx);
void DrawDebugOverlay(EngineContext& ctx);
