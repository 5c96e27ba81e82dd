// Demos: recording a run of the game and playing it back.
//
// `record NAME` restarts the world and streams every frame's update input
// and every world-changing event into Demos/NAME.vdemo until `stoprecord` or
// the end of the program. `playdemo NAME` restarts the world and feeds the
// recorded frames to the update in place of live input and the clock, paced
// to the recorded frame times; `timedemo NAME` feeds one recorded frame per
// drawn frame, as fast as the machine draws, and reports the rate. The same
// build ends a playback with every body exactly where the recording left it.
#pragma once

#include "console/DevConsole.h"
#include "input/DemoFile.h"
#include "input/InputIntake.h"

#include <chrono>
#include <string>

struct EngineContext;

inline constexpr const char* kDemoFolder = "Demos";
// The most recorded frames one drawn frame plays to catch up with the
// recorded clock; past it the playback runs behind.
inline constexpr int kMaxDemoFramesPerDraw = 8;

enum class DemoMode { Idle, Recording, Playing };

struct DemoState {
    DemoMode mode = DemoMode::Idle;
    std::wstring path; // the file being recorded or played, as logged
    DemoWriter writer;
    Demo demo; // the one being played
    size_t nextFrame = 0;
    size_t nextEvent = 0;
    bool timed = false;          // timedemo: one recorded frame per drawn frame
    double recordedSeconds = 0.0; // recorded frame time played so far
    double liveSeconds = 0.0;     // live frame time since the playback began
    std::chrono::steady_clock::time_point started;
    InputState input; // what the update reads while a demo plays
};

// Carries out a demo command typed in the console.
void RunDemoCommand(EngineContext& ctx, const DemoRequest& request);
// While recording, files a world change made outside the update (the reset
// key, a new camera target, a spawn); it is replayed before the next frame.
void RecordDemoEvent(DemoState& demos, const DemoEvent& event);
DemoEvent SpawnEvent(const SpawnOrder& order);
// This frame's live update: which part runs, with the input it reads.
DemoFrame LiveFrame(EngineContext& ctx, double dt);
// While recording, files the frame's update: which ran, with what input.
void RecordDemoFrame(EngineContext& ctx, const DemoFrame& frame);
// Plays the recorded frames due in this drawn frame; ends the playback after
// the last.
void PlayDemoFrames(EngineContext& ctx);
// Ends a recording with its end mark (quitting calls it too).
void StopRecording(EngineContext& ctx);
