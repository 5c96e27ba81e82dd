// UsageSampler: the process's share of the machine's processor time, taken
// at most every 200 ms while the statistics page is drawn, with a history of
// the last 100 shares for its graph; and the process's memory figures.
//
// The readings come through `sources`, the platform's by default; tests put
// their own clock and counters there.
#pragma once

#include "platform/Platform.h"
#include "platform/StatusCodes.h"

#include <atomic>
#include <cstdint>
#include <vector>

struct UsageSources {
    bool (*systemTimes)(Platform::ProcessorTimes&) = &Platform::ReadSystemTimes;
    bool (*processTimes)(Platform::ProcessorTimes&) = &Platform::ReadProcessTimes;
    uint64_t (*tick)() = &Platform::TickMilliseconds;
    bool (*residentSet)(uint64_t&) = &Platform::ReadResidentSetBytes;
};

inline constexpr uint16_t kNoPercentage = 0xFFFF; // -1 read as signed
inline constexpr uint64_t kSampleIntervalMs = 200;

struct UsageSampler {
    uint64_t previousSystemKernel = 0; // 100 ns units, idle included
    uint64_t previousSystemUser = 0;
    uint64_t previousProcessKernel = 0;
    uint64_t previousProcessUser = 0;
    uint16_t lastPercentage = kNoPercentage;
    uint64_t lastSampleTick = 0; // ms; 0 until the first sample
    std::atomic<uint32_t> busyCount{0};
    uint8_t historyLength = 100;
    uint16_t clampedPercentage = 0;
    std::vector<int16_t> cpuHistory; // clamped percentages, oldest first
    UsageSources sources;
};

// Memory as the statistics page shows it.
struct MemoryFigures {
    double allocatedMB = 0;
    double totalGB = 0;
    double ramPercentage = 0;
};

// The history starts as 99 zero points.
void FillStartingHistory(UsageSampler& sampler);
// The start-up step: the starting history; no reading is taken yet. Always 0.
HRESULT StartSampler(UsageSampler& sampler);
// A new sample when more than 200 ms have passed since the last (or none was
// taken yet): its clamped share joins the history. A call that does not
// sample (too early, a failed read) leaves the history as it is; a nested
// call records the last share without measuring. Returns the last share.
uint16_t SampleCpu(UsageSampler& sampler);
// Reads the resident set into `workingSet` (kept as it was when the read
// fails) and derives the figures against the machine's total memory.
MemoryFigures ReadMemoryFigures(const UsageSampler& sampler, uint64_t& workingSet, uint64_t totalPhysicalMemory);
