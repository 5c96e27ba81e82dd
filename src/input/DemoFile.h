// DemoFile: a recorded run and its file.
//
// A demo holds what a run's updates read, frame by frame: the frame time,
// which update ran, and the device readings its player command was built
// from (the movement and camera buttons, mouse and first-controller motion). Between frames come the events that
// changed the world outside the update (a scene reset, a new camera target,
// a spawn, a setting changed in the console), each applied before the frame
// it precedes. The header carries a
// version, the settings that shape the run and the map it starts on.
//
// The file is little-endian: "VELTDEMO", the version, the settings (the
// map's name, then the u64 hash of its objects), then
// tagged records ('F' a frame, 'E' an event) and an end mark ('Z' with the
// frame and event counts). A file without its end mark, with a count that
// disagrees, or with any value out of its range is refused whole.
#pragma once

#include "core/FileWrite.h"
#include "core/StartMap.h"
#include "input/PlayerCommand.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Version 3 adds a hash of the objects the run starts from; version 2
// names the map the run starts on; version 1 runs start on the start map.
inline constexpr uint32_t kDemoVersion = 3;
inline constexpr uint32_t kFirstHashedDemoVersion = 3;
inline constexpr uint32_t kFirstDemoVersion = 1;
inline constexpr const char* kDemoFolder = "Demos";
// The largest demo file read: about a million frames.
inline constexpr uint64_t kMaxDemoFileBytes = 64ull << 20;
// The longest spawn id an event carries.
inline constexpr size_t kMaxDemoObjectId = 64;
// The longest frame a demo may hold, in seconds.
inline constexpr double kMaxDemoFrameTime = 10.0;
// The largest mouse motion of one frame, in counts: what 32-bit raw motion can
// report. Stick deflections lie within [-1, 1] like the filtered ones.
inline constexpr float kMaxDemoMouseMotion = 2147483648.0f;

// Which update a frame ran: none (the console over a paused game), the
// camera alone (paused), or player, world and camera (playing).
enum class DemoUpdate : uint8_t { None = 0, CameraOnly = 1, Full = 2 };

// A frame's readings in the file's order, and the largest magnitude of each
// motion a file may hold.
inline constexpr ButtonState CommandInput::*kDemoButtons[] = {
    &CommandInput::forward,        &CommandInput::backward,      &CommandInput::left,       &CommandInput::right,
    &CommandInput::sprint,         &CommandInput::jump,          &CommandInput::mouseRight, &CommandInput::mouseMiddle,
    &CommandInput::padLeftTrigger, &CommandInput::padRightStick, &CommandInput::padA,       &CommandInput::padB,
};
struct DemoMotion {
    float CommandInput::*field;
    float bound;
};
inline constexpr DemoMotion kDemoMotions[] = {
    {&CommandInput::mouseX, kMaxDemoMouseMotion}, {&CommandInput::mouseY, kMaxDemoMouseMotion},
    {&CommandInput::wheel, kMaxDemoMouseMotion},  {&CommandInput::padLeftX, 1.0f},
    {&CommandInput::padLeftY, 1.0f},              {&CommandInput::padRightX, 1.0f},
    {&CommandInput::padRightY, 1.0f},
};

struct DemoFrame {
    double dt = 0.0; // seconds the update advanced the world
    DemoUpdate update = DemoUpdate::None;
    bool controlEnabled = false; // the player and camera took input (console closed)
    // The readings the update's command was built from: the file holds
    // those of kDemoButtons and kDemoMotions; the action key is not in this
    // version's files and plays back unpressed.
    CommandInput input;
};

enum class DemoEventKind : uint8_t { Reset = 1, CameraTarget = 2, Spawn = 3, Setting = 4 };

struct DemoEvent {
    DemoEventKind kind = DemoEventKind::Reset;
    uint32_t frame = 0;   // applied before this frame's update
    int32_t value = 0;    // the camera target's index, or the spawn's quantity
    float x = 0.0f, y = 0.0f, z = 0.0f; // where a spawn starts
    std::string objectId; // a spawn's id, or a setting's "NAME=VALUE"; UTF-8
};

struct DemoSettings {
    float mSensibility = 0.0f;
    float xSensibility = 0.0f;
    bool invertMouseX = false, invertMouseY = false;
    bool invertControllerX = false, invertControllerY = false;
    bool cameraWobble = false;
    int32_t cameraTarget = 0; // the camera's target index when the run began
    // The ten action bindings in their configuration order, for the record.
    std::array<int32_t, 10> bindings{};
    std::string mapName = kStartMapName; // the map the run starts on
    // The hash of the map the run started from (MapHash); none
    // in files before version 3.
    std::optional<uint64_t> mapHash;
};

struct Demo {
    DemoSettings settings;
    std::vector<DemoFrame> frames;
    std::vector<DemoEvent> events; // in order of their frame
};

// The demo in `bytes`; false with `error` saying what is wrong, `demo` then
// left as it was.
bool ParseDemo(std::span<const uint8_t> bytes, Demo& demo, std::string& error);

// Streams a recording to its file: the header at Open, a record per frame and
// event, the end mark at Finish. Writes are buffered; a failed write is
// reported by the next frame and by Finish.
class DemoWriter {
public:
    DemoWriter() = default;
    DemoWriter(const DemoWriter&) = delete;
    DemoWriter& operator=(const DemoWriter&) = delete;

    // Starts the recording for `path` in its temporary file (FileWrite.h);
    // false with `error`. The file never grows past `maxBytes`, so that it can
    // be read back.
    bool Open(const std::string& path, const DemoSettings& settings, std::string& error,
              uint64_t maxBytes = kMaxDemoFileBytes);
    bool IsOpen() const { return file.IsOpen(); }
    // An event that would not fit with the end mark is not written, and the
    // next frame reports the file full.
    void WriteEvent(const DemoEvent& event);
    // False once a write has failed, or when the frame (or an event before
    // it) and the end mark would not fit in the file's largest size; what did
    // not fit is not written.
    bool WriteFrame(const DemoFrame& frame, std::string& error);
    // Writes the end mark and moves the file over `path`; false with `error`
    // when anything was not written (`path` is then left as it was).
    bool Finish(std::string& error);
    uint32_t FrameCount() const { return frames; }

private:
    void Put(const std::string& bytes);
    bool Fits(size_t bytes) const; // with the end mark after it

    PendingFile file; // an unfinished recording is removed with it
    std::string record; // one record's bytes, reused
    uint32_t frames = 0;
    uint32_t events = 0;
    uint64_t written = 0;
    uint64_t maxBytes = 0;
    bool full = false; // a record did not fit: nothing more is written
};
