// MapLimits: the range of every value a map gives an object, which is also
// what a save may hold of it. The map reader and the save reader both check
// against these, so a map that loads always saves and loads back.
#pragma once

#include <numbers>

// A closed range of a value, in the units the map file uses.
struct ValueRange {
    float low;
    float high;
    constexpr bool Holds(double value) const { return value >= low && value <= high; }
};

// Metres from the origin along each axis: positions, centres, heights.
inline constexpr ValueRange kCoordinateRange{-100000.0f, 100000.0f};
// Metres from the origin a body of a saved world may stand along each axis:
// the map's range with room for what moved past its edge (a camera behind a
// player at the edge, a cube pushed over it). A body further out (fallen
// for minutes) cannot be saved.
inline constexpr ValueRange kStandingRange{2 * kCoordinateRange.low, 2 * kCoordinateRange.high};
// Metres a second a jump pad throws at, along each axis.
inline constexpr ValueRange kThrowRange{-1000.0f, 1000.0f};
// A half extent or radius, in metres.
inline constexpr ValueRange kHalfExtentRange{0.001f, 1000.0f};
// Kilograms a dynamic object weighs (a still one's mass is 0). Anything
// lighter than a gram makes the physics divide by almost nothing: a body of
// 1e-40 kg turned NaN and took the player it fell on with it.
inline constexpr ValueRange kMassRange{0.001f, 100000.0f};
// Red, green, blue and alpha; over 1 brightens.
inline constexpr ValueRange kColourRange{0.0f, 4.0f};
// Metres a slide goes either side of its centre.
inline constexpr ValueRange kAmplitudeRange{-1000.0f, 1000.0f};
// Seconds a platform's turn or slide there and back takes.
inline constexpr ValueRange kPeriodRange{0.1f, 3600.0f};
// Degrees of a rotation or a platform's phase, as a map gives them.
inline constexpr ValueRange kDegreesRange{-360000.0f, 360000.0f};

// A phase in radians, as the world keeps it, from a map's degrees; the
// largest a save may hold is the map's largest.
constexpr double PhaseFromDegrees(float degrees)
{
    return degrees * (std::numbers::pi / 180.0);
}
inline constexpr double kMaxPhase = PhaseFromDegrees(kDegreesRange.high);
