// CourseRuns: the course (world/Course.h) as the player sees it: a log line
// for each event in the forms a run can be read back by, the map's best time
// kept in Saves/NAME.best, and the head-up display of pickups and time.
#pragma once

#include <optional>
#include <string>

struct EngineContext;

inline constexpr const char* kBestTimeExtension = ".best";

// Logs the last update's course events; a finished run's time becomes the
// map's best when it is better (not while a demo plays).
void ReportCourse(EngineContext& ctx);
// The pickups taken of all and the run's time in the top-left corner, and
// the finish line, on maps that have pickups or a goal; the text of the
// message the player stands in, unless Subtitles=0.
void DrawCourseHud(EngineContext& ctx);
// The best time kept for the map named `map`; none when there is none or
// the file is not a time.
std::optional<double> ReadBestTime(const std::string& map);
