#pragma once

#include <array>
#include <optional>

#include <QList>
#include <QString>

#include "tepali_core/base/enum_table.h"
#include "tepali_core/base/json.h"

namespace tepali {

/// The document a sale asks for when it is charged.
enum class SaleDocumentKind { saleNote, boleta, factura };

template <> struct EnumTable<SaleDocumentKind> {
    static constexpr std::array entries{
        LabelledEntry<SaleDocumentKind>{SaleDocumentKind::saleNote, "nota_venta", "Nota de venta"},
        LabelledEntry<SaleDocumentKind>{SaleDocumentKind::boleta, "boleta", "Boleta"},
        LabelledEntry<SaleDocumentKind>{SaleDocumentKind::factura, "factura", "Factura"},
    };
};

/// The kind with exactly that code; a nota de venta for any other text and for none.
SaleDocumentKind saleDocumentKindFromCode(const std::optional<QString>& code);

/// Which sale documents the business issues.
class DocumentSettings {
public:
    DocumentSettings(bool boletaEnabled, bool facturaEnabled, SaleDocumentKind defaultDocument);

    bool boletaEnabled() const { return m_boletaEnabled; }
    bool facturaEnabled() const { return m_facturaEnabled; }
    /// The document the payment sheet preselects.
    SaleDocumentKind defaultDocument() const { return m_defaultDocument; }

    /// Nota de venta, then boleta and factura when enabled.
    QList<SaleDocumentKind> available() const;
    /// Boletas or facturas are enabled.
    bool emitsElectronic() const;

    /// From the mirrored business settings: a document is enabled only by the value true under
    /// "einvoice_boleta" / "einvoice_factura"; the default is a boleta only when "sale_document_default"
    /// is "boleta" and boletas are enabled, else a nota de venta. No settings object enables nothing.
    static DocumentSettings fromBusiness(const std::optional<Json>& settings);

private:
    bool m_boletaEnabled;
    bool m_facturaEnabled;
    SaleDocumentKind m_defaultDocument;
};

} // namespace tepali
