// Renderer: the graphics steps of start-up, of every frame and of shutdown.
//
// Until the graphics device lands these steps succeed without drawing, so the
// shell runs its full sequence in the same order.
#pragma once

#include "diagnostics/StatusCodes.h"

struct EngineContext;

HRESULT EnumerateHardware(EngineContext& ctx);
HRESULT InitializeD3D11(EngineContext& ctx);
HRESULT LoadShaders(EngineContext& ctx);
HRESULT LoadFonts(EngineContext& ctx);
HRESULT LoadStartingGraphics(EngineContext& ctx);

void BeginFrame(EngineContext& ctx);
void GridPass(EngineContext& ctx);
void WorldPass(EngineContext& ctx);
void GameStatePass(EngineContext& ctx);
void PresentFrame(EngineContext& ctx);
// The shared text-slot counter back to 0 at the end of the frame.
void ResetTextSlots(EngineContext& ctx);

void CleanD3D11(EngineContext& ctx);
// The font layer's share of releasing files at shutdown.
void ReleaseFonts(EngineContext& ctx);
