#pragma once

#include <QByteArray>

namespace tepali {

/// A black-and-white picture as the printer takes it: rows of dots packed eight to a byte, at most
/// 384 × 240 dots (the widest paper's dots by a logo's height).
class BitImage {
public:
    static constexpr int kMaxWidth = 384;
    static constexpr int kMaxHeight = 240;

    /// `bits` holds `height` rows of ceil(`width` / 8) bytes, the leftmost dot in the most significant bit,
    /// 1 for black. Raises an InvalidArgumentError when the size is outside 1..384 × 1..240, or when the
    /// bytes do not match the size.
    BitImage(int width, int height, QByteArray bits);

    int width() const { return m_width; }
    int height() const { return m_height; }
    const QByteArray& bits() const { return m_bits; }
    /// Bytes per row.
    int rowBytes() const { return rowBytesFor(m_width); }

    /// Whether the dot in column x and row y is black (0 ≤ x < width, 0 ≤ y < height).
    bool isDark(int x, int y) const;

    /// Bytes per row of an image `width` dots wide.
    static int rowBytesFor(int width) { return (width + 7) / 8; }
    /// Whether the size is within the limits and the bytes match it.
    static bool fits(int width, int height, qsizetype byteCount);

    bool operator==(const BitImage&) const = default;

private:
    int m_width;
    int m_height;
    QByteArray m_bits;
};

} // namespace tepali
