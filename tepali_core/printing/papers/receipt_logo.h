#pragma once

#include <optional>

#include <QByteArray>

#include "tepali_core/base/json.h"
#include "tepali_core/escpos/bit_image.h"

namespace tepali {

/// The business's logo printed at the head of receipts, as stored in the receipt settings.
class ReceiptLogo : public BitImage {
public:
    /// Raises an InvalidArgumentError naming the logo when the size is outside 1..384 × 1..240, or when
    /// the bytes do not match the size.
    ReceiptLogo(int width, int height, QByteArray bits);

    /// {"width", "height", "bits" in standard Base64}.
    Json toJson() const;
    /// The logo from that object or from a text holding it; no value for anything malformed.
    static std::optional<ReceiptLogo> fromJson(const Json& value);

    bool operator==(const ReceiptLogo&) const = default;

private:
    static BitImage checked(int width, int height, QByteArray bits);
};

} // namespace tepali
