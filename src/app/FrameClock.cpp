// FrameClock: frame time and one-second frames-per-second windows.
#include "app/FrameClock.h"

#include "platform/Platform.h"

#include <cmath>

namespace {

double ReadTicks(const FrameClock& clock)
{
    return clock.tickSource != nullptr ? clock.tickSource() : Platform::MillisecondsSinceStart();
}

// Closes the current frames-per-second window at its one-second boundary; the
// fraction of the last frame that lies past the boundary is not counted. A
// frame that spans whole windows (a stall) starts the next window at the
// last boundary it passed: the seconds it swallowed had no frames to count,
// and a window is never closed by a frame that began after it.
void CloseWindow(FrameClock& clock, int frames, double boundary, double elapsed)
{
    clock.framesInWindow = 0;
    clock.windowStart = boundary + std::floor((clock.currentTicks - boundary) / clock.ticksPerSecond) * clock.ticksPerSecond;
    // The frame began before the boundary, so it is longer than its part
    // past it and the count stays above frames - 1.
    const float pastBoundary = static_cast<float>((clock.currentTicks - boundary) / elapsed);
    clock.fps = static_cast<float>(frames) - pastBoundary;
    if (clock.fps > clock.maxFps)
        clock.maxFps = clock.fps;
}

} // namespace

void TickClock(FrameClock& clock)
{
    clock.previousTicks = clock.currentTicks;
    clock.currentTicks = ReadTicks(clock);
    const double elapsed = clock.currentTicks - clock.previousTicks;
    clock.frameTime = std::abs(std::trunc(elapsed)) / clock.ticksPerSecond;

    const int frames = ++clock.framesInWindow;
    const double boundary = clock.windowStart + clock.ticksPerSecond;
    if (clock.currentTicks < boundary)
        return;
    CloseWindow(clock, frames, boundary, elapsed);
}
