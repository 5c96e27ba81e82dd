// Device: adapter enumeration, the graphics device with its targets and
// fixed states, and the frame bracket.
#pragma once

#include "platform/StatusCodes.h"

struct EngineContext;

// Logs the adapter, its video memory and the desktop's refresh rate.
HRESULT EnumerateHardware(EngineContext& ctx);
// The device on the main window: targets of ResolutionX x ResolutionY,
// depth on, culling, blending and the viewport bound.
HRESULT InitializeD3D11(EngineContext& ctx);
// Clears to (0, 0.2, 0.4, 0) and depth 1, binds the shared buffers.
void BeginFrame(EngineContext& ctx);
// Draws the frame's text, then presents.
void PresentFrame(EngineContext& ctx);
void CleanD3D11(EngineContext& ctx);
