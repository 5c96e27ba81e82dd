// ProcUsage: processor and memory figures from /proc and getrusage. Files are
// read with read(2) into stack buffers, so a sample allocates nothing.
#include "platform/Platform.h"

#include <cinttypes>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

namespace Platform {
namespace {

constexpr uint64_t kHundredNsPerSecond = 10'000'000;

// The start of a small /proc file as a terminated string; false when the
// file cannot be opened or read.
template <size_t Size>
bool ReadProcFile(const char* path, char (&text)[Size])
{
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const ssize_t length = read(fd, text, Size - 1);
    close(fd);
    if (length <= 0)
        return false;
    text[length] = '\0';
    return true;
}

uint64_t FromTimeval(const timeval& t)
{
    return static_cast<uint64_t>(t.tv_sec) * kHundredNsPerSecond + static_cast<uint64_t>(t.tv_usec) * 10;
}

} // namespace

bool ReadSystemTimes(ProcessorTimes& times)
{
    char text[512];
    uint64_t user = 0, nice = 0, system = 0, idle = 0, iowait = 0, irq = 0, softirq = 0, steal = 0;
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    // Kernels before 2.6.11 list fewer columns; the first four always exist.
    if (ticksPerSecond <= 0 || !ReadProcFile("/proc/stat", text) ||
        std::sscanf(text, "cpu %" SCNu64 " %" SCNu64 " %" SCNu64 " %" SCNu64 " %" SCNu64 " %" SCNu64 " %" SCNu64
                          " %" SCNu64,
                    &user, &nice, &system, &idle, &iowait, &irq, &softirq, &steal) < 4)
        return false;
    const uint64_t scale = kHundredNsPerSecond / static_cast<uint64_t>(ticksPerSecond);
    times.kernel = (system + idle + iowait + irq + softirq + steal) * scale;
    times.user = (user + nice) * scale;
    return true;
}

bool ReadProcessTimes(ProcessorTimes& times)
{
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0)
        return false;
    times.kernel = FromTimeval(usage.ru_stime);
    times.user = FromTimeval(usage.ru_utime);
    return true;
}

uint64_t TickMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000 + static_cast<uint64_t>(now.tv_nsec) / 1'000'000;
}

bool ReadResidentSetBytes(uint64_t& bytes)
{
    char text[128];
    uint64_t size = 0, resident = 0;
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pageSize <= 0 || !ReadProcFile("/proc/self/statm", text) ||
        std::sscanf(text, "%" SCNu64 " %" SCNu64, &size, &resident) != 2)
        return false;
    bytes = resident * static_cast<uint64_t>(pageSize);
    return true;
}

void ReturnFreedMemory()
{
    malloc_trim(0);
}

void PreferLargePages(void* data, size_t bytes)
{
    // madvise takes whole pages: the pages inside the block.
    const auto pageSize = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t first = (reinterpret_cast<uintptr_t>(data) + pageSize - 1) & ~(pageSize - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(pageSize - 1);
    if (end > first)
        madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

} // namespace Platform
