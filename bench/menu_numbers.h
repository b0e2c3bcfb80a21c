#pragma once

#include <QString>

#include "bench/scale.h"

namespace tepali::bench {

// The size of the busy restaurant's menu that the benchmarks share (its dishes times the benchmarks'
// scale), and how its records are named.
inline const int productCount = scaled(2000);
constexpr int categoryCount = 40;
constexpr int modifiersPerProduct = 3;

inline QString numbered(const char* prefix, int number) {
    return QStringLiteral("%1-%2").arg(QString::fromUtf8(prefix)).arg(number, 5, 10, QChar(u'0'));
}

} // namespace tepali::bench
