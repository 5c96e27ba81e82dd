// RenderStartup: the start-up steps that load what the renderer draws with,
// in the order start-up runs them after the device and the fonts.
#pragma once

#include "platform/StatusCodes.h"

struct RenderContext;

// The programs main, test, model and plain from Shaders/<name>.glsl, the
// batch programs and, with ShadKind on, the shadow program and map; logs
// the map's size.
HRESULT LoadShaders(RenderContext& ctx);
// The scene constants and shared index buffers, bound, and the starting
// transforms.
HRESULT LoadStartingGraphics(RenderContext& ctx);
