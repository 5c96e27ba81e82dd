// DebugOverlay: no sampler history and no overlay drawing yet.
#include "diagnostics/DebugOverlay.h"

HRESULT StartSampler(EngineContext&) { return S_OK; }
void DrawDebugOverlay(EngineContext&) {}
