/*
 * Judges whether a sale may carry the requested document through a chain of early returns, where
 * the first broken rule supplies the Spanish text. The order matters: a nota de venta leaves
 * before any other check, and the later checks can rely on an amount of at least one cent.
 */
#include "tepali_core/invoicing/sale_document_rules.h"

namespace tepali::SaleDocumentRules {
namespace {

// Above this a boleta must name its customer.
constexpr Money kAnonymousBoletaLimit(70000);

} // namespace

std::optional<QString> problem(const std::optional<CustomerSnapshot>& customer, SaleDocumentKind kind,
                               Money net) {
    if (kind == SaleDocumentKind::saleNote) {
        return std::nullopt;
    }
    if (net < Money(1)) {
        return QStringLiteral("Una venta sin monto no lleva boleta ni factura");
    }
    if (customer) {
        // Applies to boletas as well: a customer is optional there, but one that is given must
        // have an acceptable document.
        if (auto documentProblem = problemWith(customer->docType(), customer->docNumber())) {
            return documentProblem;
        }
        if (customer->name().trimmed().isEmpty()) {
            return QStringLiteral("Falta el nombre del cliente");
        }
    }
    if (kind == SaleDocumentKind::factura) {
        if (!customer || customer->docType() != CustomerDocType::ruc) {
            return QStringLiteral("La factura necesita el RUC del cliente");
        }
        if (!customer->address() || customer->address()->trimmed().isEmpty()) {
            return QStringLiteral("La factura necesita la dirección del cliente");
        }
    }
    // The limit itself passes: 70000 is S/ 700.00 and needs no customer, while 70001 does.
    if (kind == SaleDocumentKind::boleta && !customer && net > kAnonymousBoletaLimit) {
        return QStringLiteral("Una boleta de más de S/ 700 necesita el documento del cliente");
    }
    return std::nullopt;
}

} // namespace tepali::SaleDocumentRules
