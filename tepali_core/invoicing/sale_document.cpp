/*
 * Decides which documents a business can give for a sale and which one is proposed first.
 * fromBusiness reads the switches from the settings JSON, and available and emitsElectronic answer
 * from the stored switches. The sale note is the fallback throughout and needs no switch.
 */
#include "tepali_core/invoicing/sale_document.h"

#include "tepali_core/base/json_fields.h"

namespace tepali {

SaleDocumentKind saleDocumentKindFromCode(const std::optional<QString>& code) {
    if (!code) {
        return SaleDocumentKind::saleNote;
    }
    return tryFromCode<SaleDocumentKind>(*code).value_or(SaleDocumentKind::saleNote);
}

DocumentSettings::DocumentSettings(bool boletaEnabled, bool facturaEnabled, SaleDocumentKind defaultDocument)
    : m_boletaEnabled(boletaEnabled)
    , m_facturaEnabled(facturaEnabled)
    , m_defaultDocument(defaultDocument) {}

// The sale note is put in first, so the list is never empty.
QList<SaleDocumentKind> DocumentSettings::available() const {
    QList<SaleDocumentKind> kinds{SaleDocumentKind::saleNote};
    if (m_boletaEnabled) {
        kinds.append(SaleDocumentKind::boleta);
    }
    if (m_facturaEnabled) {
        kinds.append(SaleDocumentKind::factura);
    }
    return kinds;
}

bool DocumentSettings::emitsElectronic() const {
    return m_boletaEnabled || m_facturaEnabled;
}

DocumentSettings DocumentSettings::fromBusiness(const std::optional<Json>& settings) {
    if (!settings || !settings->is_object()) {
        return DocumentSettings(false, false, SaleDocumentKind::saleNote);
    }
    // A missing switch compares unequal to true and counts as off.
    const bool boleta = optionalBool(*settings, "einvoice_boleta") == true;
    const bool factura = optionalBool(*settings, "einvoice_factura") == true;
    const auto wanted = settings->find("sale_document_default");
    // With "boleta" as the wanted default but its switch off, the result is the sale note, so the
    // default is always among the available kinds. A wanted "factura" also gives the sale note.
    const bool boletaByDefault =
        boleta && wanted != settings->end() && wanted->is_string() && wanted->get<std::string>() == "boleta";
    return DocumentSettings(boleta, factura,
                            boletaByDefault ? SaleDocumentKind::boleta : SaleDocumentKind::saleNote);
}

} // namespace tepali
