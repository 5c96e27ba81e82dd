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

#include "app/DemoState.h"

struct EngineContext;
struct Settings;
struct SpawnOrder;

// Registers record, stoprecord, playdemo, timedemo and stopdemo.
void RegisterDemoCommands(EngineContext& ctx);
// While recording, files a world change made outside the update (the reset
// key, a new camera target, a spawn); it is replayed before the next frame.
void RecordDemoEvent(DemoState& demos, const DemoEvent& event);
DemoEvent SpawnEvent(const SpawnOrder& order);
// This frame's live update: which part runs, with the device readings its
// command is built from.
DemoFrame LiveFrame(EngineContext& ctx, double dt);
// While recording, files the frame's update: which ran, with what input.
void RecordDemoFrame(EngineContext& ctx, const DemoFrame& frame);
// How many recorded frames play in this drawn frame of `frameTime` seconds:
// one for timedemo, else those the live clock has reached (at most
// kMaxDemoFramesPerDraw; past it the playback falls behind rather than races).
int DueDemoFrames(DemoState& demos, double frameTime);
// The next recorded frame, with the events filed before it applied to the
// world; the update builds its command from the frame's readings.
const DemoFrame& TakeDemoFrame(EngineContext& ctx);
// The settings the playing demo's updates read: the live ones as the demo
// started, with those the recording ran with in their place, as the demo's
// setting events change them. The live settings never change.
const Settings& PlaybackSettings(const EngineContext& ctx);
// Ends the playback once its last frame has played.
void EndPlaybackIfDone(EngineContext& ctx);
// Ends a recording with its end mark (quitting calls it too).
void StopRecording(EngineContext& ctx);
