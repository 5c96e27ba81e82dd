// DemoState: the record of the demo being recorded or played (Demos.h has
// the operations on it).
#pragma once

#include "config/Settings.h"
#include "input/DemoFile.h"

#include <chrono>
#include <string>

// The most recorded frames one drawn frame plays to catch up with the
// recorded clock; past it the playback runs behind.
inline constexpr int kMaxDemoFramesPerDraw = 8;
// The most events a demo may file before one frame: far more than keys can
// type in a frame, few enough that a frame of them passes in a moment.
inline constexpr size_t kMaxDemoEventsPerFrame = 64;

enum class DemoMode { Idle, Recording, Playing };

struct DemoState {
    DemoMode mode = DemoMode::Idle;
    std::wstring path; // the file being recorded or played, as logged
    DemoWriter writer;
    size_t eventsBeforeFrame = 0; // filed since the last recorded frame
    Demo demo; // the one being played
    size_t nextFrame = 0;
    size_t nextEvent = 0;
    bool timed = false;          // timedemo: one recorded frame per drawn frame
    double recordedSeconds = 0.0; // recorded frame time played so far
    double liveSeconds = 0.0;     // live frame time since the playback began
    std::chrono::steady_clock::time_point started;
    Settings settings; // what the update reads while a demo plays: the demo's, as its events change them
};
