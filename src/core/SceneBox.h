// SceneBox: one box the world pass draws: where it stands, its half extents
// and its colour. The game fills a list of them each frame; the renderer
// draws the list without knowing what the boxes are.
#pragma once

#include "core/Color.h"
#include "core/Matrix.h"

#include <vector>

struct SceneBox {
    Matrix4x4 world;
    Float3 halfExtents;
    Rgba color;
};

using SceneBoxList = std::vector<SceneBox>;
