#pragma once

#include <algorithm>

#include <QtGlobal>

namespace tepali::bench {

/// Whether this program's data follow the benchmarks' scale: it asked for it.
inline bool& scaleWasRead() {
    static bool read = false;
    return read;
}

/// How many times their usual size the benchmarks' data are built, from TEPALI_BENCH_SCALE (a whole
/// number, 1 when unset), so that `scripts/bench --scale 10` times the same work at ten times it.
inline int benchScale() {
    scaleWasRead() = true;
    static const int scale = std::max(1, qEnvironmentVariableIntValue("TEPALI_BENCH_SCALE"));
    return scale;
}

/// `size` at the benchmarks' scale.
inline int scaled(int size) {
    return size * benchScale();
}

} // namespace tepali::bench
