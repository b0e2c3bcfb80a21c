#pragma once

#include <algorithm>
#include <vector>

/// The slowest of a set of timings; 0 for none. A screen that stalls on one keystroke in ten shows
/// here and not in the median.
inline double worst(const std::vector<double>& values) {
    return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
}
