// ModelFit: a model stood up in the game by its file's own axes and scaled
// to the player's height, or checked against the fixed rule.
//
// The fixed rule (ModelFit=0) draws a model with +Z up, +X forward, at
// 0.0016 m a unit. Fitting (ModelFit=1) turns the file's up axis to the
// model's +Z and its front axis to +X (FBX's defaults, Y up and Z front,
// where the file gives none), then scales it uniformly to the height asked,
// its lowest point at the origin (the body's bottom) and the middle of its
// footprint on the vertical axis through it.
#pragma once

#include "core/Matrix.h"

#include <string>

struct Model;
namespace Fbx {
struct Scene;
}

// The game's metres a unit under the fixed rule.
inline constexpr float kFixedModelScale = 0.0016f;
// Heights in the game the fixed rule is warned about, in metres.
inline constexpr float kSmallestModelHeight = 0.05f;
inline constexpr float kTallestModelHeight = 20.0f;

// The file's axis system: axis numbers 0 (X), 1 (Y), 2 (Z) with signs, and
// centimetres a unit.
struct AxisSystem {
    int up = 1, upSign = 1;
    int front = 2, frontSign = 1;
    double unitCentimetres = 1.0;
};

AxisSystem AxisSystemOf(const Fbx::Scene& scene);
// The model's height under the fixed rule, in metres (its extent along +Z).
float FixedRuleHeight(const Model& model);
// Sets the model's fit: the placement that stands it `height` metres tall;
// false (and none set) when it has no finite extent along its up axis.
// `description` says what was done, for the log.
bool FitModel(Model& model, const AxisSystem& axes, float height, std::string& description);
// Where the model stands in the game when its bottom is at `feet`: its fit
// (or the fixed rule), turned from the model's +Z up and +X forward to the
// game's +Y up and +Z forward, then placed by `feet`. The one placement
// every draw of a model uses.
Matrix4x4 StandingAt(const Model& model, const Matrix4x4& feet);
