// LineKind: the colour code every logged or console text carries; the
// console stores it as a "&#0k" prefix and draws each kind in its colour.
#pragma once

#include <cstdint>

enum class LineKind : uint8_t {
    Progress = 0,
    Completion = 1,
    Error = 2,
    Warning = 3,
    Hardware = 4,
    Notable = 5,
};
