#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace tepali::qr {

/// A symbol under construction: module colours and, for every module, whether it belongs to a
/// function pattern (finder, separator, timing, alignment, format or version area), which takes no
/// data and is never masked. Each row is a bit set, bit j standing for column j.
class Matrix {
public:
    static constexpr int maxSize = 57;
    using Rows = std::array<std::uint64_t, maxSize>;

    /// An empty symbol of `version` (1 to 10) with its function patterns drawn and the format
    /// areas reserved.
    explicit Matrix(int version);

    int size() const { return m_size; }
    bool isDark(int row, int column) const { return (m_dark[row] >> column) & 1U; }
    bool isFunction(int row, int column) const { return (m_function[row] >> column) & 1U; }

    /// Fills the data modules with the codewords' bits, most significant first, in the zig-zag
    /// order; modules left over stay light.
    void placeData(std::span<const std::uint8_t> codewords);

    /// A copy with mask pattern `mask` (0 to 7) applied to the data modules and the matching format
    /// information written.
    Matrix masked(int mask) const;

    /// The penalty that decides between masks; lower is better.
    int penalty() const;

private:
    void setFunction(int row, int column, bool dark);
    void drawFinder(int centreRow, int centreColumn);
    void drawAlignment(int centreRow, int centreColumn);
    void drawFormat(std::uint16_t bits);
    void drawVersion(int version);

    int m_size;
    Rows m_dark{};
    Rows m_function{};
};

} // namespace tepali::qr
