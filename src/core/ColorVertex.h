// ColorVertex: the vertex format of the engine's geometry, position and
// colour, 28 bytes; ModelVertex: a model's, with its normal, 40 bytes.
#pragma once

#include "core/Color.h"

struct ColorVertex {
    float x, y, z;
    float r, g, b, a;
};
static_assert(sizeof(ColorVertex) == 28);

inline ColorVertex MakeVertex(float x, float y, float z, const Rgba& c)
{
    return {x, y, z, c.r, c.g, c.b, c.a};
}

// A normal of zero length means the model gave none: the face's own is used.
struct ModelVertex {
    float x, y, z;
    float r, g, b, a;
    float nx, ny, nz;
};
static_assert(sizeof(ModelVertex) == 40);
