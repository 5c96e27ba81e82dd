// Fuzz target: any bytes through the demo reader. Nothing may crash, read out
// of bounds or hang, and a demo it accepts holds only values playback can
// take: finite frame times within their bound, known update kinds and button
// states, motion within what the devices report, finite positions, short spawn ids.
#include "input/DemoFile.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Require(bool holds)
{
    if (!holds)
        std::abort();
}

void CheckFrame(const DemoFrame& frame)
{
    Require(std::isfinite(frame.dt) && frame.dt >= 0.0 && frame.dt <= kMaxDemoFrameTime);
    Require(frame.update <= DemoUpdate::Full);
    for (const auto button : kDemoButtons)
        Require(frame.input.*button <= ButtonState::Released);
    for (const DemoMotion& motion : kDemoMotions)
        Require(std::abs(frame.input.*motion.field) <= motion.bound);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Demo demo;
    std::string error;
    if (!ParseDemo({data, size}, demo, error)) {
        Require(!error.empty() && demo.frames.empty() && demo.events.empty());
        return 0;
    }
    Require(std::isfinite(demo.settings.mSensibility) && std::isfinite(demo.settings.xSensibility));
    for (const DemoFrame& frame : demo.frames)
        CheckFrame(frame);
    uint32_t previousFrame = 0;
    for (const DemoEvent& event : demo.events) {
        Require(event.frame >= previousFrame && event.frame <= demo.frames.size());
        Require(std::isfinite(event.x) && std::isfinite(event.y) && std::isfinite(event.z));
        Require(event.objectId.size() <= kMaxDemoObjectId);
        previousFrame = event.frame;
    }
    return 0;
}
