// ModelDraw: the character's model drawn through the model program, with its
// vertices marked and numbered on request, and the projection of a point to
// the screen that the labels and the physics view use.
#pragma once

#include "core/Matrix.h"

struct RenderContext;
struct Model;

struct ScreenPoint {
    float x = 0, y = 0; // shape coordinates: from the centre, y down
    float depth = 0;
};

// The character drawn over the boxes: its model placed by `placement`
// (StandingAt, ModelFit.h); no model, no character.
struct SceneModel {
    Model* model = nullptr;
    Matrix4x4 placement;
    bool labels = false; // every vertex marked and numbered
};

// The model placed by ObjectMatrix (model coordinates to the world) through
// the model program, in draws of at
// most 512 vertices and 512 indices; with labels, every vertex gets a marker
// and its number.
void DrawModel(RenderContext& ctx, Model& model, bool labels);
ScreenPoint ProjectToScreen(const Matrix4x4& viewProjection, Float3 point, float width, float height);
