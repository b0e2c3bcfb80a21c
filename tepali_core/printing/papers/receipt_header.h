#pragma once

#include <optional>

#include <QString>

#include "tepali_core/base/json.h"
#include "tepali_core/printing/papers/receipt_logo.h"

namespace tepali {

/// What the business prints at the top of its sale papers.
class ReceiptHeader {
public:
    struct Fields {
        /// Never empty.
        QString name{};
        std::optional<QString> legalName{};
        std::optional<QString> ruc{};
        std::optional<QString> address{};
        std::optional<QString> phone{};
        std::optional<QString> footer{};
        std::optional<ReceiptLogo> logo{};

        bool operator==(const Fields&) const = default;
    };

    explicit ReceiptHeader(Fields fields);

    /// From the business's row of the mirrored "businesses" table: "name" ("Negocio" when blank),
    /// "receipt_legal_name", "receipt_ruc", "receipt_address", "receipt_phone", "receipt_footer" as
    /// trimmed texts (blank or not a text gives none) and "receipt_logo".
    static ReceiptHeader fromBusiness(const Json& settings);

    const QString& name() const { return m.name; }
    const std::optional<QString>& legalName() const { return m.legalName; }
    const std::optional<QString>& ruc() const { return m.ruc; }
    const std::optional<QString>& address() const { return m.address; }
    const std::optional<QString>& phone() const { return m.phone; }
    const std::optional<QString>& footer() const { return m.footer; }
    const std::optional<ReceiptLogo>& logo() const { return m.logo; }

    bool operator==(const ReceiptHeader&) const = default;

private:
    Fields m;
};

} // namespace tepali
