// UsageSampler: processor share from cumulative time counters, and memory.
#include "diagnostics/UsageSampler.h"

namespace {

// Works out the process's share of processor time from the differences between successive
// cumulative counters, and its memory figures from the resident set. SampleCpu decides whether a
// reading is due, TakeSample measures and moves the baseline, and Record clamps the share into the
// history. The first reading only sets the baseline, because a share needs two.
constexpr uint16_t kFullShare = 100;

// Steps 3 and 4 of a sample: read both counters and, when an earlier sample
// exists, the share of the machine's time this process used since then.
// False, with nothing changed, when a counter cannot be read.
bool TakeSample(UsageSampler& sampler, uint64_t tick)
{
    Platform::ProcessorTimes system, process;
    // Both counters are read before anything is stored, so a failure keeps the old baseline whole.
    if (!sampler.sources.systemTimes(system) || !sampler.sources.processTimes(process))
        return false;
    if (sampler.lastSampleTick != 0) {
        // Kernel time includes idle time, so kernel plus user is all the machine's time.
        const uint64_t machine = (system.kernel + system.user) - (sampler.previousSystemKernel + sampler.previousSystemUser);
        // With no machine time elapsed the last share stays, which also avoids dividing by zero.
        if (machine != 0) {
            const uint64_t used = (process.kernel + process.user) - (sampler.previousProcessKernel + sampler.previousProcessUser);
            // For 50 units used out of 400 the share is 12.5, stored as 12 because the cast drops
            // the fraction.
            const double share = static_cast<double>(used) * 100.0 / static_cast<double>(machine);
            sampler.lastPercentage = static_cast<uint16_t>(static_cast<int64_t>(share));
        }
    }
    sampler.previousSystemKernel = system.kernel;
    sampler.previousSystemUser = system.user;
    sampler.previousProcessKernel = process.kernel;
    sampler.previousProcessUser = process.user;
    sampler.lastSampleTick = tick;
    return true;
}

uint16_t Clamp(uint16_t percentage)
{
    // kNoPercentage reads as -1 here, so the first sample enters the history as 0.
    if (static_cast<int16_t>(percentage) < 0)
        return 0;
    return percentage > kFullShare ? kFullShare : percentage;
}

void Record(UsageSampler& sampler, uint16_t percentage)
{
    sampler.clampedPercentage = Clamp(percentage);
    sampler.cpuHistory.push_back(static_cast<int16_t>(sampler.clampedPercentage));
    // The new point goes in before the oldest leaves, hence the one extra place
    // FillStartingHistory reserves.
    if (sampler.cpuHistory.size() > sampler.historyLength)
        sampler.cpuHistory.erase(sampler.cpuHistory.begin());
}

} // namespace

void FillStartingHistory(UsageSampler& sampler)
{
    sampler.historyLength = 100;
    sampler.cpuHistory.reserve(sampler.historyLength + 1u);
    sampler.cpuHistory.insert(sampler.cpuHistory.end(), 99, 0);
    // Trims from the front when the history already held points: a second call on 99 points makes
    // 198 and leaves 100.
    while (sampler.cpuHistory.size() > sampler.historyLength)
        sampler.cpuHistory.erase(sampler.cpuHistory.begin());
}

HRESULT StartSampler(UsageSampler& sampler)
{
    FillStartingHistory(sampler);
    return S_OK;
}

uint16_t SampleCpu(UsageSampler& sampler)
{
    uint16_t last = sampler.lastPercentage;
    // A nested call records the last share without measuring.
    if (sampler.busyCount.fetch_add(1) == 0) {
        const uint64_t tick = sampler.sources.tick();
        // The comparison is strict, so a call exactly 200 ms after the last sample is still too
        // early.
        const bool due = sampler.lastSampleTick == 0 || tick - sampler.lastSampleTick > kSampleIntervalMs;
        if (!due || !TakeSample(sampler, tick)) {
            // This early return has to undo the increment too, or later calls would all count as
            // nested and stop measuring.
            sampler.busyCount.fetch_sub(1);
            return last;
        }
        last = sampler.lastPercentage;
    }
    sampler.busyCount.fetch_sub(1);
    Record(sampler, last);
    return last;
}

MemoryFigures ReadMemoryFigures(const UsageSampler& sampler, uint64_t& workingSet, uint64_t totalPhysicalMemory)
{
    uint64_t resident = 0;
    // The read goes into a local, so a failure leaves the caller's figure alone.
    if (sampler.sources.residentSet(resident))
        workingSet = resident;
    MemoryFigures figures;
    figures.allocatedMB = static_cast<double>(workingSet) / (1024.0 * 1024.0);
    figures.totalGB = static_cast<double>(totalPhysicalMemory) / (1024.0 * 1024.0 * 1024.0);
    // An unknown total of 0 gives 0 percent instead of a division by zero; 512 MB of 8 GB gives
    // 6.25.
    figures.ramPercentage = totalPhysicalMemory != 0
                                ? static_cast<double>(workingSet) / static_cast<double>(totalPhysicalMemory) * 100.0
                                : 0.0;
    return figures;
}
