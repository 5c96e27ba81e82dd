// Shapes: flat rectangles, outlines, thick lines and ellipses on the screen
// plane, drawn at once with the program the caller bound.
//
// Shape coordinates are back-buffer pixels from the centre, y down; a
// rectangle is given by its bottom-left corner (x, y) and covers x to x + w
// and y - h to y.
#pragma once

#include "core/ColorVertex.h"

struct RenderContext;
struct ShaderProgram;

void FillRect2D(RenderContext& ctx, float width, float height, float x, float y, ShaderProgram& program,
                const Rgba& color, const Rgba& tint);
void DrawRect2D(RenderContext& ctx, float width, float height, float x, float y, float thickness,
                ShaderProgram& program, const Rgba& color, const Rgba& tint);
void DrawLine2D(RenderContext& ctx, float thickness, ShaderProgram& program, float x1, float y1, float x2, float y2,
                const Rgba& colorA, const Rgba& colorB, const Rgba& tint);
void FillEllipse2D(RenderContext& ctx, float radiusX, float radiusY, float x, float y, ShaderProgram& program,
                   const Rgba& color, const Rgba& tint);
