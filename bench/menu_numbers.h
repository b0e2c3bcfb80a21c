#pragma once

#include <QString>

namespace tepali::bench {

// The size of the busy restaurant's menu that the benchmarks share, and how its records are named.
constexpr int productCount = 2000;
constexpr int categoryCount = 40;
constexpr int modifiersPerProduct = 3;

inline QString numbered(const char* prefix, int number) {
    return QStringLiteral("%1-%2").arg(QString::fromUtf8(prefix)).arg(number, 5, 10, QChar(u'0'));
}

} // namespace tepali::bench
