// RenderContext: what a draw may touch: the renderer's records, the
// transforms of the next draws, the text layers, the log for failures, and
// the settings that size the screen. The shell builds one over its own
// records; tests build one over a renderer of their own.
#pragma once

#include "config/Settings.h"
#include "core/Transforms.h"
#include "diagnostics/Diagnostics.h"
#include "render/RendererState.h"
#include "render/TextState.h"

struct RenderContext {
    RendererState& renderer;
    Transforms& transforms;
    TextState& text;
    Diagnostics& diagnostics;
    const Settings& settings;
};
