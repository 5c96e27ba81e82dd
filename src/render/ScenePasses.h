// ScenePasses: the grid, the scene's boxes with the character's model, and
// the exiting dim or pulsing "GAME PAUSED", drawn each frame between the
// update step and the draw step.
#pragma once

#include "core/ColorVertex.h"
#include "core/GameState.h"
#include "core/Matrix.h"
#include "core/SceneBox.h"

struct RenderContext;
struct Model;

struct ScreenPoint {
    float x = 0, y = 0; // shape coordinates: from the centre, y down
    float depth = 0;
};

// The character drawn over the boxes: its model placed by `placement`; no
// model, no character.
struct SceneModel {
    Model* model = nullptr;
    Matrix4x4 placement;
    bool labels = false; // every vertex marked and numbered
};

void GridPass(RenderContext& ctx);
// Every box of the list as an instance of one unit box, then the character.
void WorldPass(RenderContext& ctx, const SceneBoxList& boxes, const SceneModel& figure);
// The exiting dim or the pulsing "GAME PAUSED"; `pausePulse` advances with
// the frame time and rests at 0 while playing.
void GameStatePass(RenderContext& ctx, GameState state, double frameTime, double& pausePulse);

// A box of half extents (hx, hy, hz) centred on ObjectMatrix's origin, with
// its own buffer fills and draw: the reference the instanced boxes of
// WorldPass are checked and measured against.
void DrawBox(RenderContext& ctx, Float3 halfExtents, const Rgba& color, const Rgba& tint);
// The model placed by ObjectMatrix through the model program, in draws of at
// most 512 vertices and 512 indices; with labels, every vertex gets a marker
// and its number.
void DrawModel(RenderContext& ctx, Model& model, bool labels);
ScreenPoint ProjectToScreen(const Matrix4x4& viewProjection, Float3 point, float width, float height);
