// ScenePasses: the grid, the scene's boxes with the character's model, and
// the exiting dim or pulsing "GAME PAUSED", drawn each frame between the
// update step and the draw step.
#pragma once

#include "core/ColorVertex.h"
#include "core/GameState.h"
#include "core/Matrix.h"
#include "core/SceneBox.h"
#include "render/ModelDraw.h"

struct RenderContext;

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
