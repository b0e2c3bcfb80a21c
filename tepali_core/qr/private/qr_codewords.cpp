/*
 * Turns a byte string into the codeword sequence that a QR symbol carries. The bit stream is
 * written and padded to the version's data capacity, then cut into consecutive blocks. Each block
 * gets its remainder from one generator polynomial common to all of them, and finally the blocks
 * are read out in turn, one codeword from each.
 */
#include "tepali_core/qr/private/qr_codewords.h"

#include <algorithm>
#include <utility>

#include "tepali_core/qr/private/qr_galois.h"
#include "tepali_core/qr/private/qr_tables.h"

namespace tepali::qr {
namespace {

class BitWriter {
public:
    explicit BitWriter(int capacityBytes) { m_bytes.reserve(capacityBytes); }

    // Writes the lowest bitCount bits, highest first, opening a new zero byte at each boundary.
    // Mode 0100 in 4 bits and then 5 in 8 bits give 0x40 0x50.
    void append(std::uint32_t value, int bitCount) {
        for (int i = bitCount - 1; i >= 0; --i) {
            if (m_bits % 8 == 0) {
                m_bytes.push_back(0);
            }
            if ((value >> i) & 1U) {
                m_bytes.back() |= static_cast<std::uint8_t>(0x80U >> (m_bits % 8));
            }
            ++m_bits;
        }
    }

    int bitCount() const { return m_bits; }
    // Moves the bytes out but leaves the bit count as it was, so this must be the last call on a
    // writer.
    Codewords take() { return std::move(m_bytes); }

private:
    Codewords m_bytes;
    int m_bits = 0;
};

// Mode, count, the bytes, terminator, bit padding and the alternating pad codewords.
Codewords dataCodewords(const QByteArray& bytes, int version) {
    const int capacity = blockLayout(version).dataCodewords();
    const int capacityBits = 8 * capacity;
    BitWriter writer(capacity);
    writer.append(0b0100, 4);
    // The count field widens to 16 bits from version 10 on.
    writer.append(static_cast<std::uint32_t>(bytes.size()), version <= 9 ? 8 : 16);
    for (const char byte : bytes) {
        writer.append(static_cast<std::uint8_t>(byte), 8);
    }
    // The 4 mode bits leave the stream half a byte past a boundary, whatever the count width, so
    // for bytes that fit the four terminator bits complete that byte.
    writer.append(0, std::min(4, capacityBits - writer.bitCount()));
    writer.append(0, (8 - writer.bitCount() % 8) % 8);
    Codewords codewords = writer.take();
    // The XOR swaps the two pad values: 0xEC, 0x11, 0xEC and so on until the capacity is full.
    for (std::uint8_t pad = 0xEC; std::ssize(codewords) < capacity; pad ^= 0xEC ^ 0x11) {
        codewords.push_back(pad);
    }
    return codewords;
}

// The generator (x − α⁰)(x − α¹)…(x − α^(e−1)) without its leading 1, highest power first.
Codewords generatorPolynomial(int degree) {
    const Galois& field = Galois::shared();
    Codewords result(degree, 0);
    // Starts as the constant 1 and is multiplied by one factor per round. For degree 2 it goes
    // from 0 1 to 1 1 and then to 3 2, which stands for x² + 3x + 2.
    result[degree - 1] = 1;
    std::uint8_t root = 1;
    for (int i = 0; i < degree; ++i) {
        for (int j = 0; j < degree; ++j) {
            result[j] = field.multiply(result[j], root);
            if (j + 1 < degree) {
                // Ascending j matters: the neighbour still holds its value from the previous
                // round.
                result[j] ^= result[j + 1];
            }
        }
        root = field.multiply(root, 2);
    }
    return result;
}

// The remainder of the block times x^e divided by the generator.
void appendRemainder(const std::uint8_t* block, int length, const Codewords& generator, std::uint8_t* out) {
    const Galois& field = Galois::shared();
    const int degree = static_cast<int>(generator.size());
    std::fill(out, out + degree, 0);
    for (int i = 0; i < length; ++i) {
        // Long division as a shift register: the leading remainder byte joins the next data byte,
        // the rest moves up one place, and the generator times that factor is added.
        const std::uint8_t factor = block[i] ^ out[0];
        std::copy(out + 1, out + degree, out);
        out[degree - 1] = 0;
        if (factor != 0) {
            const int logFactor = field.log(factor);
            for (int j = 0; j < degree; ++j) {
                // Zero has no logarithm, hence this test and the one on the factor.
                if (generator[j] != 0) {
                    // Two logarithms add up to at most 254 + 254 = 508, inside the 512-entry
                    // table.
                    out[j] ^= field.exp(field.log(generator[j]) + logFactor);
                }
            }
        }
    }
}

} // namespace

Codewords symbolCodewords(const QByteArray& bytes, int version) {
    const Codewords data = dataCodewords(bytes, version);
    const BlockLayout& layout = blockLayout(version);
    const int blocks = layout.blockCount();
    const int ecc = layout.eccPerBlock;
    const Codewords generator = generatorPolynomial(ecc);

    std::vector<int> starts(blocks);
    std::vector<int> lengths(blocks);
    Codewords eccBytes(static_cast<std::size_t>(blocks) * ecc);
    int start = 0;
    for (int b = 0; b < blocks; ++b) {
        starts[b] = start;
        // Short blocks come first; each later one holds one data codeword more.
        lengths[b] = layout.shortBlockData + (b < layout.shortBlocks ? 0 : 1);
        appendRemainder(data.data() + start, lengths[b], generator, eccBytes.data() + b * ecc);
        start += lengths[b];
    }

    Codewords result;
    result.reserve(layout.totalCodewords());
    // The bound is inclusive for the long blocks' extra codeword. Blocks a b c and d e f g come
    // out as a d b e c f g.
    for (int i = 0; i <= layout.shortBlockData; ++i) {
        for (int b = 0; b < blocks; ++b) {
            if (i < lengths[b]) {
                result.push_back(data[starts[b] + i]);
            }
        }
    }
    // Needs no length test, since every block has the same number of correction codewords.
    for (int i = 0; i < ecc; ++i) {
        for (int b = 0; b < blocks; ++b) {
            result.push_back(eccBytes[b * ecc + i]);
        }
    }
    return result;
}

} // namespace tepali::qr
