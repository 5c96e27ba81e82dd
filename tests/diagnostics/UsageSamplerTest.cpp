// The usage sampler driven by a hand clock and hand counters.
#include "diagnostics/UsageSampler.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// What the next readings return; the sources below read them.
struct Readings {
    uint64_t tick = 1000;
    Platform::ProcessorTimes system;
    Platform::ProcessorTimes process;
    bool countersWork = true;
    uint64_t resident = 0;
};
Readings readings;

bool SystemTimes(Platform::ProcessorTimes& t)
{
    t = readings.system;
    return readings.countersWork;
}
bool ProcessTimes(Platform::ProcessorTimes& t)
{
    t = readings.process;
    return readings.countersWork;
}
uint64_t Tick() { return readings.tick; }
bool Resident(uint64_t& bytes)
{
    bytes = readings.resident;
    return readings.countersWork;
}

class Sampler : public testing::Test {
protected:
    void SetUp() override
    {
        readings = Readings{};
        sampler.sources = {&SystemTimes, &ProcessTimes, &Tick, &Resident};
        FillStartingHistory(sampler);
    }

    // Moves the clock on by `ms`, the machine by `machine` and this process
    // by `used` (all split evenly between kernel and user), then samples.
    int16_t After(uint64_t ms, uint64_t machine, uint64_t used)
    {
        readings.tick += ms;
        readings.system.kernel += machine / 2;
        readings.system.user += machine - machine / 2;
        readings.process.kernel += used / 2;
        readings.process.user += used - used / 2;
        return static_cast<int16_t>(SampleCpu(sampler));
    }

    UsageSampler sampler;
};

} // namespace

TEST_F(Sampler, StartsWithNinetyNineZeroPointsAndNoShare)
{
    EXPECT_EQ(sampler.cpuHistory, std::vector<int16_t>(99, 0));
    EXPECT_EQ(sampler.historyLength, 100);
    // The first sample has nothing to compare with: -1, recorded as 0.
    EXPECT_EQ(After(0, 1000, 500), -1);
    EXPECT_EQ(sampler.cpuHistory.size(), 100u);
    EXPECT_EQ(sampler.cpuHistory.back(), 0);
    EXPECT_EQ(sampler.lastSampleTick, readings.tick);
}

TEST_F(Sampler, SharesOfTheMachineAreMeasuredOnlyAfterMoreThan200Ms)
{
    After(0, 0, 0);
    ASSERT_EQ(After(300, 1000, 400), 40); // a point that stands out among the zeros
    const struct {
        uint64_t ms, machine, used;
        int16_t expected;
    } steps[] = {
        {50, 1000, 250, 40},   // 50 ms: no new sample, the last share
        {50, 1000, 250, 40},   // 100
        {50, 1000, 250, 40},   // 150
        {50, 1000, 250, 40},   // 200: still not more than 200 ms
        {50, 1000, 250, 25},   // 250: 1250 of 5000 since the last sample
        {201, 3000, 2999, 99}, // truncated, not rounded
    };
    for (const auto& step : steps)
        EXPECT_EQ(After(step.ms, step.machine, step.used), step.expected) << "after " << step.ms << " ms";
    // Only the calls that measured added a point.
    EXPECT_EQ(sampler.cpuHistory.size(), 100u);
    const std::vector<int16_t> tail(sampler.cpuHistory.end() - 5, sampler.cpuHistory.end());
    EXPECT_EQ(tail, (std::vector<int16_t>{0, 0, 40, 25, 99}));
}

TEST_F(Sampler, ASharePastOneHundredIsKeptButGraphedAsOneHundred)
{
    After(0, 0, 0);
    EXPECT_EQ(After(300, 1000, 1500), 150);
    EXPECT_EQ(sampler.clampedPercentage, 100);
    EXPECT_EQ(sampler.cpuHistory.back(), 100);
}

TEST_F(Sampler, AFailingReadChangesNothingAndRepeatsTheLastShare)
{
    After(0, 0, 0);
    After(300, 1000, 400);
    const uint64_t tickBefore = sampler.lastSampleTick;
    readings.countersWork = false;
    EXPECT_EQ(After(300, 1000, 900), 40);
    EXPECT_EQ(sampler.lastSampleTick, tickBefore);
    EXPECT_EQ(sampler.cpuHistory.back(), 40);
    EXPECT_EQ(std::count(sampler.cpuHistory.begin(), sampler.cpuHistory.end(), 40), 1) << "the failed call added a point";
    readings.countersWork = true;
    EXPECT_EQ(After(300, 0, 0), 90); // 900 of 1000 since the last good sample
}

TEST_F(Sampler, AnIdleMachineKeepsTheLastShare)
{
    After(0, 0, 0);
    After(300, 1000, 300);
    EXPECT_EQ(After(300, 0, 0), 30);
}

TEST_F(Sampler, HistoryNeverPassesItsLength)
{
    for (int i = 0; i < 250; ++i)
        After(300, 1000, static_cast<uint64_t>(i % 100) * 10);
    EXPECT_EQ(sampler.cpuHistory.size(), 100u);
    EXPECT_EQ(sampler.cpuHistory.back(), 49); // the last call used 490 of 1000
}

TEST_F(Sampler, MemoryFiguresAgainstTheMachineAndKeptWhenTheReadFails)
{
    uint64_t workingSet = 0;
    readings.resident = 64ull << 20;
    const MemoryFigures figures = ReadMemoryFigures(sampler, workingSet, 16ull << 30);
    EXPECT_EQ(workingSet, 64ull << 20);
    EXPECT_DOUBLE_EQ(figures.allocatedMB, 64.0);
    EXPECT_DOUBLE_EQ(figures.totalGB, 16.0);
    EXPECT_DOUBLE_EQ(figures.ramPercentage, 64.0 / 16384.0 * 100.0);
    readings.countersWork = false;
    EXPECT_DOUBLE_EQ(ReadMemoryFigures(sampler, workingSet, 16ull << 30).allocatedMB, 64.0);
}

TEST(ProcUsage, RealCountersAdvanceWithWork)
{
    Platform::ProcessorTimes system, before, after;
    uint64_t resident = 0;
    ASSERT_TRUE(Platform::ReadSystemTimes(system));
    ASSERT_TRUE(Platform::ReadProcessTimes(before));
    volatile uint64_t sink = 0;
    for (uint64_t i = 0; i < 200'000'000 && after.user + after.kernel <= before.user + before.kernel; ++i) {
        sink = sink + i;
        if (i % 1'000'000 == 0) {
            ASSERT_TRUE(Platform::ReadProcessTimes(after));
        }
    }
    EXPECT_GT(after.user + after.kernel, before.user + before.kernel);
    EXPECT_GT(system.kernel, 0u); // idle time is counted here
    ASSERT_TRUE(Platform::ReadResidentSetBytes(resident));
    EXPECT_GT(resident, 1u << 20);
    EXPECT_GT(Platform::TickMilliseconds(), 0u);
}
