// Device: adapter enumeration, the graphics device with its targets and
// fixed states, and the frame bracket.
#pragma once

#include "platform/Platform.h"
#include "platform/StatusCodes.h"
#include "render/Screenshot.h"

struct RenderContext;

// Logs the adapter, its video memory and the desktop's refresh rate.
HRESULT EnumerateHardware(RenderContext& ctx, Platform::Window* window);
// The device on the main window: targets of ResolutionX x ResolutionY,
// depth on, culling, blending and the viewport bound.
HRESULT InitializeD3D11(RenderContext& ctx, Platform::Window* window);
// Clears to (0, 0.2, 0.4, 0) and depth 1, binds the shared buffers.
void BeginFrame(RenderContext& ctx);
// Draws the frame's text, takes a requested screenshot, then presents.
void PresentFrame(RenderContext& ctx, ScreenshotState& screenshots);
void CleanD3D11(RenderContext& ctx, Platform::Window* window);
