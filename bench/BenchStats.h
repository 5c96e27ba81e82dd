// BenchStats: the figures the benchmark programs print.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// The value below which a share `p` (0 to 1) of the samples lie; p = 0.5 is
// the median.
inline double Percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(p * static_cast<double>(values.size() - 1))];
}
