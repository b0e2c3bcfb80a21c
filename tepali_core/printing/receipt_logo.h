#pragma once

#include <optional>

#include <QByteArray>

#include "tepali_core/json.h"

namespace tepali {

/// A small black-and-white picture printed on papers: the business's logo, or a close signature.
class ReceiptLogo {
public:
    static constexpr int kMaxWidth = 384;
    static constexpr int kMaxHeight = 240;

    /// `bits` holds `height` rows of ceil(`width` / 8) bytes, the leftmost dot in the most significant bit,
    /// 1 for black. Raises an InvalidArgumentError when the size is outside 1..384 × 1..240, or when the
    /// bytes do not match the size.
    ReceiptLogo(int width, int height, QByteArray bits);

    int width() const { return m_width; }
    int height() const { return m_height; }
    const QByteArray& bits() const { return m_bits; }
    /// Bytes per row.
    int rowBytes() const { return (m_width + 7) / 8; }

    /// Whether the dot in column x and row y is black (0 ≤ x < width, 0 ≤ y < height).
    bool isDark(int x, int y) const;

    /// {"width", "height", "bits" in standard Base64}.
    Json toJson() const;
    /// The logo from that object or from a text holding it; no value for anything malformed.
    static std::optional<ReceiptLogo> fromJson(const Json& value);

    bool operator==(const ReceiptLogo&) const = default;

private:
    int m_width;
    int m_height;
    QByteArray m_bits;
};

} // namespace tepali
