// InputView: page 1 of the overlay. Flat diagrams of a keyboard (the seven
// bound movement and action keys coloured by their state), a mouse and the
// first game controller, and the mouse's accumulated motion. One diagram
// unit is 2200 pixels; each diagram has an origin in shape coordinates.
#pragma once

#include "core/Color.h"

struct EngineContext;
struct InputButton;

// Inactive dark grey, Up white, Pressed green, Held blue, Released red.
Rgba StateColour(const InputButton& button);
void DrawInputView(EngineContext& ctx);
void DrawKeyboardDiagram(EngineContext& ctx, float originX, float originY);
void DrawMouseDiagram(EngineContext& ctx, float originX, float originY);
void DrawControllerDiagram(EngineContext& ctx, float originX, float originY);
