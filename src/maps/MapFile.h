// MapFile: the text of a map file read into a WorldMap.
//
// The file is INI-like: a section per object, in the order the objects join
// the world, and "key = value" lines in it. Sections: [player] (position),
// [ground] (height), [static], [platform] and [dynamic] (shape, position,
// rotation, size, colour; a dynamic object's mass; a platform's motion,
// axis, centre, amplitude, period, phase). Blank lines and lines starting
// with ';' or '#' are comments, as is the rest of a value line after ';' or
// '#'. Names match without regard to case. An unknown key is a warning and
// is ignored; anything else wrong refuses the whole file with its line.
// README.md has the complete format with an example; MapLimits.h the range
// of every value.
#pragma once

#include "world/WorldMap.h"

#include <string>
#include <string_view>
#include <vector>

// The largest map file read.
inline constexpr size_t kMaxMapFileBytes = 16u << 20;
// The most warnings one map gives line by line; the rest are counted in one
// line, so a file of a million unknown keys neither floods the log nor
// stalls the game building them.
inline constexpr size_t kMaxMapWarnings = 100;

// Reads `text` (the file at `file`, named in every message) into `map`;
// warnings get "FILE line N: ..." each. False with `error` ("FILE line N:
// ..." or "FILE: ...") and `map` left as it was.
bool ParseMap(std::string_view text, const std::string& file, WorldMap& map, std::vector<std::string>& warnings,
              std::string& error);
