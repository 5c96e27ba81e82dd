// InputView: page 1 of the overlay. Flat diagrams of a keyboard (the seven
// bound movement and action keys coloured by their state), a mouse and the
// first game controller, and the mouse's accumulated motion. One diagram
// unit is 2200 pixels; each diagram has an origin in shape coordinates.
#pragma once

#include "core/Color.h"

struct ControllerSlot;
struct InputButton;
struct KeyboardState;
struct MouseState;
struct InputState;
struct RenderContext;

// Inactive dark grey, Up white, Pressed green, Held blue, Released red.
Rgba StateColour(const InputButton& button);
void DrawInputView(RenderContext& ctx, InputState& input);
void DrawKeyboardDiagram(RenderContext& ctx, KeyboardState& keyboard, float originX, float originY);
void DrawMouseDiagram(RenderContext& ctx, MouseState& mouse, float originX, float originY);
void DrawControllerDiagram(RenderContext& ctx, const ControllerSlot& pad, float originX, float originY);
