// StartMap: the name of the map the game starts on (Maps/start.map), which
// the built-in starting scene carries too and first-version demos play on.
#pragma once

inline constexpr const char* kStartMapName = "start";
