// Screenshot: what is on screen (the colour target at the engine's
// resolution, overlay and console included) saved as a PNG file in the
// Screenshots folder of the working folder, named by date and time. The
// pixels are read when the frame is drawn; the encoding and the write run on
// a worker thread, and the result is logged once it is done.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

struct Diagnostics;
struct RenderContext;

inline constexpr const char* kScreenshotFolder = "Screenshots";
// Saves still being written at once: a request past it is refused.
inline constexpr size_t kMaxPendingScreenshots = 8;

// Where a save went, or why it failed.
struct ScreenshotResult {
    bool saved = false;
    std::string path;   // the file written
    std::string reason; // when not saved
};

struct ScreenshotState {
    bool requested = false;
    std::vector<std::future<ScreenshotResult>> pending;
};

// Takes the screenshot at the end of the next drawn frame.
void RequestScreenshot(ScreenshotState& state);
// After the frame's last draw, before it is presented: reads the colour
// target and starts saving it when one was requested.
void CaptureRequestedScreenshot(RenderContext& ctx, ScreenshotState& state);
// Logs the saves that have finished; with `wait`, waits for all first.
void ReportScreenshots(Diagnostics& diagnostics, ScreenshotState& state, bool wait);

// The RGBA rows (top first) as a PNG file in `folder`, named after `time`
// ("YYYY-MM-DD_HH-MM-SS.png", then "_2", "_3" ... so that no file is ever
// overwritten); the folder is made when missing.
ScreenshotResult SavePng(const std::filesystem::path& folder, std::vector<uint8_t> rgba, int width, int height,
                         std::time_t time);
