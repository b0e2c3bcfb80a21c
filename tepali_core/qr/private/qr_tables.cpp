/*
 * Supplies the per-version figures a QR encoder works from: block layouts, byte capacities,
 * alignment centres, trailing bits and the format and version fields. The arrays hold version 1 at
 * index 0, so the lookups need a version from 1 to 10. versionFor derives that version from a byte
 * count, and its result 0 must be caught before it reaches a lookup.
 */
#include "tepali_core/qr/private/qr_tables.h"

#include <array>

namespace tepali::qr {
namespace {

constexpr std::array<BlockLayout, maxVersion> layouts{{
    {1, 16, 0, 10},
    {1, 28, 0, 16},
    {1, 44, 0, 26},
    {2, 32, 0, 18},
    {2, 43, 0, 24},
    {4, 27, 0, 16},
    {4, 31, 0, 18},
    {2, 38, 2, 22},
    {3, 36, 2, 22},
    {4, 43, 1, 26},
}};

constexpr std::array<std::array<int, 3>, maxVersion> alignments{{
    {},
    {6, 18},
    {6, 22},
    {6, 26},
    {6, 30},
    {6, 34},
    {6, 22, 38},
    {6, 24, 42},
    {6, 26, 46},
    {6, 28, 50},
}};

int countBits(int version) {
    return version <= 9 ? 8 : 16;
}

} // namespace

const BlockLayout& blockLayout(int version) {
    return layouts[version - 1];
}

int byteCapacity(int version) {
    // The 4 mode bits and the count field come off first: version 10 gives (1728 - 4 - 16) / 8 =
    // 213, dropping the half byte left over.
    return (8 * blockLayout(version).dataCodewords() - 4 - countBits(version)) / 8;
}

int versionFor(int byteCount) {
    for (int version = minVersion; version <= maxVersion; ++version) {
        if (8 * blockLayout(version).dataCodewords() >= 8 * byteCount + 4 + countBits(version)) {
            return version;
        }
    }
    return 0;
}

std::span<const int> alignmentPositions(int version) {
    // The span's length hides the zeros that pad the shorter rows.
    const int count = version == 1 ? 0 : (version < 7 ? 2 : 3);
    return std::span<const int>(alignments[version - 1].data(), count);
}

int remainderBits(int version) {
    return (version >= 2 && version <= 6) ? 7 : 0;
}

std::uint16_t formatBits(int mask) {
    const int data = mask; // level M is 00 in the two high bits
    int remainder = data;
    for (int i = 0; i < 10; ++i) {
        // A 1 in the top bit brings in the generator by XOR. Mask 1 leaves 0x137, so the result is
        // 0x537 ^ 0x5412 = 0x5125.
        remainder = (remainder << 1) ^ ((remainder >> 9) * 0x537);
    }
    return static_cast<std::uint16_t>(((data << 10) | remainder) ^ 0x5412);
}

std::uint32_t versionBits(int version) {
    int remainder = version;
    for (int i = 0; i < 12; ++i) {
        remainder = (remainder << 1) ^ ((remainder >> 11) * 0x1F25);
    }
    return static_cast<std::uint32_t>((version << 12) | remainder);
}

} // namespace tepali::qr
