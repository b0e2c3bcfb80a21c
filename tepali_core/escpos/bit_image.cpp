/*
 * Holds a one-bit image as packed rows. The constructor throws on a size or byte count that fits
 * would refuse, so callers can ask fits first, and isDark relies on that agreement to find a dot.
 */
#include "tepali_core/escpos/bit_image.h"

#include <utility>

#include "tepali_core/base/errors.h"

namespace tepali {

BitImage::BitImage(int width, int height, QByteArray bits)
    : m_width(width)
    , m_height(height)
    , m_bits(std::move(bits)) {
    if (width < 1 || width > kMaxWidth || height < 1 || height > kMaxHeight) {
        throw InvalidArgumentError(QStringLiteral("La imagen debe medir hasta 384 × 240 puntos"));
    }
    // Tests m_bits because the parameter was moved from above.
    if (m_bits.size() != qsizetype(height) * rowBytes()) {
        throw InvalidArgumentError(QStringLiteral("Los puntos de la imagen no corresponden a su tamaño"));
    }
}

bool BitImage::fits(int width, int height, qsizetype byteCount) {
    return width >= 1 && width <= kMaxWidth && height >= 1 && height <= kMaxHeight &&
           byteCount == qsizetype(height) * rowBytesFor(width);
}

bool BitImage::isDark(int x, int y) const {
    const auto byte = quint8(m_bits.at(qsizetype(rowBytes()) * y + x / 8));
    // The leftmost dot is the highest bit: x = 10 reads bit 5 of the row's second byte. x and y
    // must lie inside the image.
    return (byte >> (7 - x % 8)) & 1;
}

} // namespace tepali
