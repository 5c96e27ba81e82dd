// LineQueue: the console lines waiting for the frame's command phase, typed
// or read from scripts (`exec`, autoexec.cfg), with the limits that keep any
// script from stalling the game.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// What a script may hold, checked before any of its lines runs: its size,
// its lines (comments too) and one line's characters; how deep scripts may
// exec each other; and how many lines scripts may queue for one typed line,
// so that scripts that exec each other end.
inline constexpr uintmax_t kMaxScriptBytes = uintmax_t{1} << 20;
inline constexpr size_t kMaxScriptLines = 65536;
inline constexpr size_t kMaxScriptLineLength = 4096;
inline constexpr int kMaxScriptDepth = 16;
inline constexpr size_t kMaxScriptLinesPerTypedLine = 100000;
inline constexpr const char* kScriptFolder = "Scripts";
inline constexpr const char* kAutoexecPath = "autoexec.cfg";

// A line waiting for the command phase: typed (depth 0, echoed when it
// runs) or read from a script (its nesting depth).
struct SubmittedLine {
    std::wstring text;
    int scriptDepth = 0;
};

struct LineQueue {
    std::vector<SubmittedLine> submitted; // entered, waiting for the command phase
    size_t nextSubmitted = 0;             // the first of them not run yet
    int runningScriptDepth = 0;           // of the line being run
    size_t scriptLinesQueued = 0;         // by scripts since the last typed line ran

    // Queues the lines of the script at `path` to run next, in order, one
    // deeper than the line running; false with the reason (a missing or
    // unreadable file, one past the limits above, scripts nested too deep)
    // and nothing queued.
    bool QueueScript(const std::filesystem::path& path, std::wstring& reason);
};
