// FrameClock driven by a hand-set tick counter.
#include "app/FrameClock.h"

#include <gtest/gtest.h>

namespace {

uint32_t fakeTicks = 0;
uint32_t FakeTicks() { return fakeTicks; }

FrameClock ClockAt(uint32_t ticks)
{
    fakeTicks = ticks;
    FrameClock clock;
    clock.tickSource = &FakeTicks;
    return clock;
}

void TickAt(FrameClock& clock, uint32_t ticks)
{
    fakeTicks = ticks;
    TickClock(clock);
}

TEST(FrameClock, FirstFrameMeasuresFromProcessStart)
{
    FrameClock clock = ClockAt(0);
    TickAt(clock, 2500);
    EXPECT_DOUBLE_EQ(clock.frameTime, 2.5);
}

TEST(FrameClock, TwoTicksInOneMillisecondGiveZero)
{
    FrameClock clock = ClockAt(0);
    TickAt(clock, 40);
    TickAt(clock, 40);
    EXPECT_DOUBLE_EQ(clock.frameTime, 0.0);
}

TEST(FrameClock, SteadyTenMillisecondFramesGiveOneHundredFps)
{
    FrameClock clock = ClockAt(0);
    for (uint32_t frame = 1; frame <= 99; ++frame) {
        TickAt(clock, frame * 10);
        EXPECT_EQ(clock.framesInWindow, static_cast<int>(frame));
    }
    EXPECT_FLOAT_EQ(clock.fps, 0.0f);
    TickAt(clock, 1000);
    EXPECT_EQ(clock.framesInWindow, 0);
    EXPECT_FLOAT_EQ(clock.fps, 100.0f);
    EXPECT_FLOAT_EQ(clock.maxFps, 100.0f);
    EXPECT_DOUBLE_EQ(clock.windowStart, 1000.0);
    TickAt(clock, 1010);
    EXPECT_EQ(clock.framesInWindow, 1);
    EXPECT_DOUBLE_EQ(clock.frameTime, 0.01);
}

TEST(FrameClock, FractionOfTheFramePastTheBoundaryIsNotCounted)
{
    FrameClock clock = ClockAt(0);
    TickAt(clock, 900);
    TickAt(clock, 1100); // half of this 200-tick frame lies past the boundary
    EXPECT_FLOAT_EQ(clock.fps, 1.5f);
    EXPECT_DOUBLE_EQ(clock.windowStart, 1000.0);
}

// A stall of several seconds closes one window, with the share of its long
// frame that fell inside it; the next window starts at the last boundary the
// stall passed, and no later frame reads a negative rate.
TEST(FrameClock, AStallClosesOneWindowAndNoRateIsNegative)
{
    FrameClock clock = ClockAt(0);
    TickAt(clock, 3500);
    EXPECT_DOUBLE_EQ(clock.windowStart, 3000.0);
    EXPECT_FLOAT_EQ(clock.fps, 1.0f - 2500.0f / 3500.0f);
    for (int ticks = 3510; ticks <= 5000; ticks += 10) {
        TickAt(clock, ticks);
        ASSERT_GE(clock.fps, 0.0f) << ticks;
    }
    EXPECT_DOUBLE_EQ(clock.windowStart, 5000.0);
    EXPECT_FLOAT_EQ(clock.fps, 100.0f); // [4000, 5000): a hundred 10 ms frames
    EXPECT_FLOAT_EQ(clock.maxFps, 100.0f);
}

// Stalls of every length around the window's second, after frames of every
// phase: the rate shown is never negative.
TEST(FrameClock, RateAfterAnyStallIsNeverNegative)
{
    for (int stall = 900; stall <= 4100; stall += 50) {
        for (int phase = 0; phase < 1000; phase += 125) {
            FrameClock clock = ClockAt(0);
            TickAt(clock, static_cast<uint32_t>(phase));
            TickAt(clock, static_cast<uint32_t>(phase + stall));
            for (int i = 1; i <= 300; ++i) {
                TickAt(clock, static_cast<uint32_t>(phase + stall + 7 * i));
                ASSERT_GE(clock.fps, 0.0f) << "stall " << stall << " phase " << phase << " frame " << i;
            }
        }
    }
}

TEST(FrameClock, DefaultSourceIsTheMonotonicClock)
{
    FrameClock clock;
    TickClock(clock);
    const double first = clock.currentTicks;
    TickClock(clock);
    EXPECT_GE(clock.currentTicks, first);
    EXPECT_GE(clock.frameTime, 0.0);
}

} // namespace
