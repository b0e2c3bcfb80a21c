#pragma once

#include <array>
#include <cstdint>

namespace tepali::qr {

/// Arithmetic of GF(256) over the primitive polynomial 0x11D with generator 2, as QR codes use it.
/// Built once at first use and shared for the rest of the run.
class Galois {
public:
    static const Galois& shared();

    /// 2 raised to `power`, for 0 ≤ power < 512 (the table repeats after 255 so that a sum of two
    /// logarithms needs no reduction).
    std::uint8_t exp(int power) const { return m_exp[power]; }

    /// The logarithm of a non-zero element.
    int log(std::uint8_t value) const { return m_log[value]; }

    std::uint8_t multiply(std::uint8_t a, std::uint8_t b) const {
        return (a == 0 || b == 0) ? 0 : m_exp[m_log[a] + m_log[b]];
    }

private:
    Galois();

    std::array<std::uint8_t, 512> m_exp{};
    std::array<int, 256> m_log{};
};

} // namespace tepali::qr
