// FrameClock: the duration of the last frame and the frames per second.
//
// TickClock runs once per frame, first thing in the update step. The tick
// counter is a monotonic wall clock in whole milliseconds since the process
// started; tests swap `tickSource` to drive the clock by hand.
#pragma once

#include <cstdint>

struct FrameClock {
    double previousTicks = 0.0;
    double currentTicks = 0.0;
    double frameTime = 0.0; // seconds, always a whole number of milliseconds
    double ticksPerSecond = 1000.0;
    double windowStart = 0.0;
    int framesInWindow = 0;
    float fps = 0.0f;
    float maxFps = -1.0f;
    uint32_t (*tickSource)() = nullptr; // null: the platform's millisecond clock
};

void TickClock(FrameClock& clock);
