// Float3: a 3-component float vector (points, directions, velocities) and
// the vector arithmetic the engine uses.
#pragma once

#include <cmath>

struct Float3 {
    float x = 0, y = 0, z = 0;
};

inline Float3 operator+(Float3 a, Float3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Float3 operator-(Float3 a, Float3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Float3 operator*(Float3 v, float s) { return {v.x * s, v.y * s, v.z * s}; }
inline Float3 operator*(float s, Float3 v) { return v * s; }

inline float Dot(Float3 a, Float3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

inline Float3 Cross(Float3 a, Float3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

inline float Length(Float3 v) { return std::sqrt(Dot(v, v)); }

// The unit vector along v; v itself when it has no length.
inline Float3 Normalize(Float3 v)
{
    const float length = Length(v);
    return length > 0.0f ? Float3{v.x / length, v.y / length, v.z / length} : v;
}

// False, and `unit` untouched, when v has no length (or is not finite):
// callers keep what they had instead of dividing by zero.
inline bool TryNormalize(Float3 v, Float3& unit)
{
    const float length = Length(v);
    if (!(length > 0.0f) || !std::isfinite(length))
        return false;
    unit = {v.x / length, v.y / length, v.z / length};
    return true;
}
