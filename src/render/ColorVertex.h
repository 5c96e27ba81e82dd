// ColorVertex and Rgba: the one vertex format of the engine's geometry, and
// a colour of four floats.
#pragma once

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

struct ColorVertex {
    float x, y, z;
    float r, g, b, a;
};
static_assert(sizeof(ColorVertex) == 28);

inline ColorVertex MakeVertex(float x, float y, float z, const Rgba& c)
{
    return {x, y, z, c.r, c.g, c.b, c.a};
}

inline constexpr Rgba kWhite{1, 1, 1, 1};
