#include "tepali_core/printing/papers/receipt_header.h"

#include <utility>

#include "tepali_core/base/order_json.h"

namespace tepali {
ReceiptHeader::ReceiptHeader(Fields fields)
    : m(std::move(fields)) {}

ReceiptHeader ReceiptHeader::fromBusiness(const Json& settings) {
    const auto trimmed = order_json::lenientTrimmed;
    Fields fields;
    fields.name = trimmed(settings, "name").value_or(QStringLiteral("Negocio"));
    fields.legalName = trimmed(settings, "receipt_legal_name");
    fields.ruc = trimmed(settings, "receipt_ruc");
    fields.address = trimmed(settings, "receipt_address");
    fields.phone = trimmed(settings, "receipt_phone");
    fields.footer = trimmed(settings, "receipt_footer");
    if (settings.is_object()) {
        const auto logo = settings.find("receipt_logo");
        if (logo != settings.end()) {
            fields.logo = ReceiptLogo::fromJson(*logo);
        }
    }
    return ReceiptHeader(std::move(fields));
}

} // namespace tepali
