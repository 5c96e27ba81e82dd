// Rgba: a colour of four floats, red, green, blue and alpha, each 0 to 1 for
// display (the scene's tints may go above 1).
#pragma once

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

inline constexpr Rgba kWhite{1, 1, 1, 1};
