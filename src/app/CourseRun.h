// CourseRun: what the display shows of the map's run beyond the course's own
// state (world/Course.h); filled by CourseRuns.
#pragma once

#include <string>

struct CourseRun {
    std::wstring finishLine; // "Finished in ..." once the goal is reached; empty before
};
