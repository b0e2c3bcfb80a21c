/*
 * Draws a QR symbol and scores it, with each row packed into a 64-bit word so that masking and
 * most scoring work on whole rows. The constructor marks the function modules, which data
 * placement and masking then leave alone. The order is construct, place the data once, take a
 * masked copy per pattern and compare their penalties. Only a masked copy carries real format
 * bits.
 */
#include "tepali_core/qr/private/qr_matrix.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "tepali_core/qr/private/qr_tables.h"

namespace tepali::qr {
namespace {

using Rows = Matrix::Rows;

// Here i is the row and j the column; a true answer means the module is flipped.
bool maskHolds(int mask, int i, int j) {
    switch (mask) {
    case 0:
        return (i + j) % 2 == 0;
    case 1:
        return i % 2 == 0;
    case 2:
        return j % 3 == 0;
    case 3:
        return (i + j) % 3 == 0;
    case 4:
        return (i / 2 + j / 3) % 2 == 0;
    case 5:
        // The sum is zero only when both remainders are, that is when i × j is a multiple of 6.
        return (i * j) % 2 + (i * j) % 3 == 0;
    case 6:
        return ((i * j) % 2 + (i * j) % 3) % 2 == 0;
    default:
        return ((i + j) % 2 + (i * j) % 3) % 2 == 0;
    }
}

// The mask conditions depend on the row and column only, so one table of the largest size
// serves every version.
const std::array<Rows, 8>& maskPatterns() {
    static const std::array<Rows, 8> patterns = [] {
        std::array<Rows, 8> result{};
        for (int mask = 0; mask < 8; ++mask) {
            for (int i = 0; i < Matrix::maxSize; ++i) {
                for (int j = 0; j < Matrix::maxSize; ++j) {
                    if (maskHolds(mask, i, j)) {
                        result[mask][i] |= std::uint64_t{1} << j;
                    }
                }
            }
        }
        return result;
    }();
    return patterns;
}

// Positions j (0 ≤ j ≤ size − 11) where the 11 modules from j on read `pattern`, bit k of the
// pattern being the module k places along.
std::uint64_t windowsReading(std::uint64_t line, int size, unsigned pattern) {
    // Size 21 gives 11 low bits, for the start positions 0 to 10; the last window covers modules
    // 10 to 20.
    std::uint64_t matches = (std::uint64_t{1} << (size - 10)) - 1;
    for (int k = 0; k < 11; ++k) {
        // Each step keeps the positions whose module k places along has the wanted colour. The
        // complement also sets bits past the edge, which the starting value has already ruled out.
        matches &= ((pattern >> k) & 1U) ? (line >> k) : ~(line >> k);
    }
    return matches;
}

// Runs of five or more modules of one colour, and windows that look like a finder pattern.
int linePenalty(std::uint64_t line, int size) {
    int total = 0;
    // A set bit j marks a change of colour between modules j and j + 1.
    std::uint64_t changes = (line ^ (line >> 1)) & ((std::uint64_t{1} << (size - 1)) - 1);
    int runStart = 0;
    while (runStart < size) {
        // With no change left the run reaches the edge; the zero case is tested apart because
        // countr_zero would answer 64.
        const int runEnd = changes == 0 ? size : std::countr_zero(changes) + 1;
        if (runEnd - runStart >= 5) {
            // A run of 5 costs 3 and each further module 1, so a run of 7 costs 5.
            total += runEnd - runStart - 2;
        }
        runStart = runEnd;
        // Drops the lowest set bit, the change just used; zero stays zero.
        changes &= changes - 1;
    }
    // Dark, light, dark ×3, light, dark, light ×4 reads 0x05D; the same read backwards 0x5D0.
    total += 40 * (std::popcount(windowsReading(line, size, 0x05D)) +
                   std::popcount(windowsReading(line, size, 0x5D0)));
    return total;
}

} // namespace

Matrix::Matrix(int version)
    : m_size(symbolSize(version)) {
    // Finders go first so that the loop below can skip alignment centres that fall on them. The
    // timing lines must come after that loop: from version 7 on some alignment centres lie on row
    // or column 6 and would be skipped as already taken. Where the two overlap, their colours
    // agree.
    drawFinder(3, 3);
    drawFinder(3, m_size - 4);
    drawFinder(m_size - 4, 3);

    const std::span<const int> positions = alignmentPositions(version);
    for (const int row : positions) {
        for (const int column : positions) {
            if (!isFunction(row, column)) {
                drawAlignment(row, column);
            }
        }
    }

    for (int i = 8; i < m_size - 8; ++i) {
        setFunction(6, i, i % 2 == 0);
        setFunction(i, 6, i % 2 == 0);
    }
    // The format strip in this column starts one row lower, at m_size − 7, so it does not
    // overwrite this dark module.
    setFunction(m_size - 8, 8, true);
    // Zero bits only reserve the area, which has to happen before data is placed; masked() writes
    // the real ones.
    drawFormat(0);
    drawVersion(version);
}

void Matrix::setFunction(int row, int column, bool dark) {
    const std::uint64_t bit = std::uint64_t{1} << column;
    m_function[row] |= bit;
    m_dark[row] = dark ? (m_dark[row] | bit) : (m_dark[row] & ~bit);
}

// The 7 × 7 finder with its light separator: rings at distance 2 and 4 from the centre are light.
void Matrix::drawFinder(int centreRow, int centreColumn) {
    for (int dy = -4; dy <= 4; ++dy) {
        for (int dx = -4; dx <= 4; ++dx) {
            const int row = centreRow + dy;
            const int column = centreColumn + dx;
            // Clips the separator where it leaves the symbol: around centre (3, 3), row and column
            // −1 are dropped.
            if (row >= 0 && row < m_size && column >= 0 && column < m_size) {
                const int distance = std::max(std::abs(dx), std::abs(dy));
                setFunction(row, column, distance != 2 && distance != 4);
            }
        }
    }
}

void Matrix::drawAlignment(int centreRow, int centreColumn) {
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            setFunction(centreRow + dy, centreColumn + dx, std::max(std::abs(dx), std::abs(dy)) != 1);
        }
    }
}

// Writes the 15 format bits twice, bit 0 being the least significant. The first copy bends around
// the top left finder, the second is split between the other two.
void Matrix::drawFormat(std::uint16_t bits) {
    const auto bit = [bits](int i) { return ((bits >> i) & 1U) != 0; };
    for (int i = 0; i <= 5; ++i) {
        setFunction(i, 8, bit(i));
    }
    // Row 6 is skipped here, and column 6 after bit 8, because the timing lines run there.
    setFunction(7, 8, bit(6));
    setFunction(8, 8, bit(7));
    setFunction(8, 7, bit(8));
    for (int i = 9; i <= 14; ++i) {
        setFunction(8, 14 - i, bit(i));
    }
    for (int i = 0; i <= 7; ++i) {
        setFunction(8, m_size - 1 - i, bit(i));
    }
    for (int i = 8; i <= 14; ++i) {
        // At size 21, bits 8 to 14 go down rows 14 to 20.
        setFunction(m_size - 15 + i, 8, bit(i));
    }
}

void Matrix::drawVersion(int version) {
    if (version < 7) {
        return;
    }
    const std::uint32_t bits = versionBits(version);
    for (int i = 0; i < 18; ++i) {
        const bool dark = ((bits >> i) & 1U) != 0;
        // Two mirrored 3 × 6 blocks beside the finders. At size 45, bit 4 lands on row 34 + 1 =
        // 35, column 1, and on row 1, column 35.
        const int a = m_size - 11 + i % 3;
        const int b = i / 3;
        setFunction(a, b, dark);
        setFunction(b, a, dark);
    }
}

void Matrix::placeData(std::span<const std::uint8_t> codewords) {
    const std::size_t bitCount = codewords.size() * 8;
    std::size_t next = 0;
    for (int right = m_size - 1; right >= 1; right -= 2) {
        // Column 6 is all function modules, so the pairs shift left by one and go on as 5 and 4, 3
        // and 2, 1 and 0.
        if (right == 6) {
            right = 5;
        }
        // Directions alternate, starting upward. At size 21, right = 20 gives 21 & 2 = 0, upward,
        // and right = 18 gives 19 & 2 = 2, downward; the shift from 6 to 5 keeps the alternation.
        const bool upward = ((right + 1) & 2) == 0;
        for (int step = 0; step < m_size; ++step) {
            const int row = upward ? m_size - 1 - step : step;
            for (int column = right; column >= right - 1; --column) {
                if (isFunction(row, column)) {
                    continue;
                }
                // Only ever darkens modules, so the data area must still be light when this is
                // called.
                if (next < bitCount && ((codewords[next / 8] >> (7 - next % 8)) & 1U)) {
                    m_dark[row] |= std::uint64_t{1} << column;
                }
                ++next;
            }
        }
    }
}

Matrix Matrix::masked(int mask) const {
    Matrix result = *this;
    const Rows& pattern = maskPatterns()[mask];
    // Sizes stay at 57 or below, so the shift is within the 64-bit word.
    const std::uint64_t inside = (std::uint64_t{1} << m_size) - 1;
    for (int row = 0; row < m_size; ++row) {
        // The pattern table is as wide as the largest symbol; without the last term, stray bits
        // beyond a smaller one would be counted as dark by penalty().
        result.m_dark[row] ^= pattern[row] & ~m_function[row] & inside;
    }
    result.drawFormat(formatBits(mask));
    return result;
}

int Matrix::penalty() const {
    const std::uint64_t full = (std::uint64_t{1} << m_size) - 1;
    // The transposed symbol, filled from the rows' dark bits, lets the same line scoring serve
    // columns.
    Rows columns{};
    int total = 0;
    int dark = 0;
    for (int row = 0; row < m_size; ++row) {
        const std::uint64_t line = m_dark[row];
        total += linePenalty(line, m_size);
        dark += std::popcount(line);
        for (std::uint64_t rest = line; rest != 0; rest &= rest - 1) {
            columns[std::countr_zero(rest)] |= std::uint64_t{1} << row;
        }
        if (row + 1 < m_size) {
            const std::uint64_t below = m_dark[row + 1];
            const std::uint64_t sameVertically = ~(line ^ below);
            const std::uint64_t sameHorizontally = ~(line ^ (line >> 1));
            // Bit j stands for a one-coloured 2 × 2 square with its upper left corner in column j.
            // The last term stops at size − 2, where a right neighbour still exists. Overlapping
            // squares all count, so a 3 × 3 block costs 4 × 3 = 12.
            const std::uint64_t squares =
                sameVertically & (sameVertically >> 1) & sameHorizontally & (full >> 1);
            total += 3 * std::popcount(squares);
        }
    }
    for (int column = 0; column < m_size; ++column) {
        total += linePenalty(columns[column], m_size);
    }
    const int modules = m_size * m_size;
    // The distance from half dark in steps of 5 %, rounded up. At size 21 with 250 of 441 dark it
    // is (590 + 440) / 441 = 2, which costs 10; anything from 45 % to 55 % costs nothing.
    const int k = (std::abs(20 * dark - 10 * modules) + modules - 1) / modules;
    if (k > 1) {
        total += 10 * (k - 1);
    }
    return total;
}

} // namespace tepali::qr
