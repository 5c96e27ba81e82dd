// CourseRun: what the display shows of the map's run beyond the course's own
// state (world/Course.h); filled by CourseRuns.
#pragma once

#include <cstdint>
#include <string>

struct CourseVolume;

struct CourseRun {
    std::wstring finishLine; // "Finished in ..." once the goal is reached; empty before
    // The message shown (in the world of that generation) and its text,
    // made again only when another shows.
    const CourseVolume* message = nullptr;
    uint64_t messageWorld = 0;
    std::wstring messageText;
};
