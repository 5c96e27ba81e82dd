// BoxInstance: one box of an instanced draw, as the box program reads it:
// its world matrix (stored transposed, like the scene constants), its half
// extents and its colour. 96 bytes.
#pragma once

#include "core/Color.h"
#include "core/Matrix.h"

struct BoxInstance {
    Matrix4x4 world; // transposed
    Float3 halfExtents;
    float unused = 0;
    Rgba color;
};
static_assert(sizeof(BoxInstance) == 96);
