/*
 * Builds the power and logarithm tables by doubling from 1 through all 255 non-zero elements.
 */
#include "tepali_core/qr/private/qr_galois.h"

namespace tepali::qr {

const Galois& Galois::shared() {
    static const Galois instance;
    return instance;
}

Galois::Galois() {
    int value = 1;
    for (int power = 0; power < 255; ++power) {
        m_exp[power] = static_cast<std::uint8_t>(value);
        m_log[value] = power;
        value <<= 1;
        if (value & 0x100) {
            // Brings the value back to eight bits: 0x80 doubled is 0x100, which becomes 0x1D.
            value ^= 0x11D;
        }
    }
    for (int power = 255; power < 512; ++power) {
        m_exp[power] = m_exp[power - 255];
    }
}

} // namespace tepali::qr
