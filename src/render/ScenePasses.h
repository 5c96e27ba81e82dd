// ScenePasses: the grid, every entity as a coloured box with the player's
// model, and the exiting dim or pulsing "GAME PAUSED", drawn each frame
// between the update step and the draw step.
#pragma once

#include "core/ColorVertex.h"
#include "core/Matrix.h"

struct EngineContext;
struct Model;

struct ScreenPoint {
    float x = 0, y = 0; // shape coordinates: from the centre, y down
    float depth = 0;
};

void GridPass(EngineContext& ctx);
void WorldPass(EngineContext& ctx);
void GameStatePass(EngineContext& ctx);

// A box of half extents (hx, hy, hz) centred on ObjectMatrix's origin, with
// its own buffer fills and draw: the reference the instanced boxes of
// WorldPass are checked and measured against.
void DrawBox(EngineContext& ctx, Float3 halfExtents, const Rgba& color, const Rgba& tint);
// The model placed by ObjectMatrix, in draws of at most 512 vertices and 512
// indices; with labels, every vertex gets a marker and its number.
void DrawModel(EngineContext& ctx, Model& model, bool labels);
ScreenPoint ProjectToScreen(const Matrix4x4& viewProjection, Float3 point, float width, float height);
