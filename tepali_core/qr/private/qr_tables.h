#pragma once

#include <cstdint>
#include <span>

namespace tepali::qr {

// The figures of ISO/IEC 18004 for the only configuration the system encodes: byte mode,
// error correction level M, versions 1 to 10.

inline constexpr int minVersion = 1;
inline constexpr int maxVersion = 10;

/// How a version splits its codewords: `shortBlocks` blocks of `shortBlockData` data codewords,
/// then `longBlocks` blocks of one more, each followed by `eccPerBlock` error-correction codewords.
struct BlockLayout {
    int shortBlocks;
    int shortBlockData;
    int longBlocks;
    int eccPerBlock;

    int blockCount() const { return shortBlocks + longBlocks; }
    int dataCodewords() const { return shortBlocks * shortBlockData + longBlocks * (shortBlockData + 1); }
    int totalCodewords() const { return dataCodewords() + blockCount() * eccPerBlock; }
};

/// Modules on a side: 4 × version + 17.
constexpr int symbolSize(int version) {
    return 4 * version + 17;
}

const BlockLayout& blockLayout(int version);

/// The most bytes a version holds in byte mode at level M.
int byteCapacity(int version);

/// The smallest version that holds `byteCount` bytes; 0 when none up to version 10 does.
int versionFor(int byteCount);

/// Centres of the alignment patterns along each axis; empty for version 1.
std::span<const int> alignmentPositions(int version);

/// Zero bits that follow the last codeword.
int remainderBits(int version);

/// The 15 format bits for level M and `mask`, BCH-protected and XORed with 0x5412.
std::uint16_t formatBits(int mask);

/// The 18 version bits (versions 7 and up): the version and its BCH remainder under 0x1F25.
std::uint32_t versionBits(int version);

} // namespace tepali::qr
