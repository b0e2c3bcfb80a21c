/*
 * Turns the settings row of a business into the header fields, replacing a missing name with a
 * default and leaving other absent texts without a value.
 */
#include "tepali_core/printing/papers/receipt_header.h"

#include <utility>

#include "tepali_core/base/json_fields.h"

namespace tepali {
ReceiptHeader::ReceiptHeader(Fields fields)
    : m(std::move(fields)) {}

ReceiptHeader ReceiptHeader::fromBusiness(const Json& settings) {
    Fields fields;
    fields.name = lenientTrimmed(settings, "name").value_or(QStringLiteral("Negocio"));
    fields.legalName = lenientTrimmed(settings, "receipt_legal_name");
    fields.ruc = lenientTrimmed(settings, "receipt_ruc");
    fields.address = lenientTrimmed(settings, "receipt_address");
    fields.phone = lenientTrimmed(settings, "receipt_phone");
    fields.footer = lenientTrimmed(settings, "receipt_footer");
    // A missing or malformed logo just leaves the field empty, so bad logo data does not stop the
    // rest of the header from printing.
    if (settings.is_object()) {
        const auto logo = settings.find("receipt_logo");
        if (logo != settings.end()) {
            fields.logo = ReceiptLogo::fromJson(*logo);
        }
    }
    return ReceiptHeader(std::move(fields));
}

} // namespace tepali
