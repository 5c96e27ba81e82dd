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
// fraction of the last frame that lies past the boundary is not counted.
void CloseWindow(FrameClock& clock, int frames, double boundary, double elapsed)
{
    clock.framesInWindow = 0;
    clock.windowStart = boundary;
    // A zero-length frame can only close a window while the windows catch up
    // after a stall; it then counts whole.
    const float pastBoundary = elapsed != 0.0 ? static_cast<float>((clock.currentTicks - boundary) / elapsed) : 0.0f;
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
