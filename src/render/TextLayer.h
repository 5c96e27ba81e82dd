// TextLayer: the fonts and the text drawn over each frame.
//
// Until the text layer lands no font is loaded and no text is drawn.
#pragma once

#include "platform/StatusCodes.h"

struct EngineContext;

HRESULT LoadFonts(EngineContext& ctx);
// Empties the text queued for the frame.
void StartTextFrame(EngineContext& ctx);
// Draws the frame's text over everything.
void FinishTextFrame(EngineContext& ctx);
// The shared text-slot counter back to 0 at the end of the frame.
void ResetTextSlots(EngineContext& ctx);
void ReleaseFonts(EngineContext& ctx);
