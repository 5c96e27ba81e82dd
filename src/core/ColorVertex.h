// ColorVertex: the one vertex format of the engine's geometry, position and
// colour, 28 bytes.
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
