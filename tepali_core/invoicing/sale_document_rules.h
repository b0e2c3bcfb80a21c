#pragma once

#include <optional>

#include <QString>

#include "tepali_core/invoicing/customer.h"
#include "tepali_core/base/money.h"
#include "tepali_core/invoicing/sale_document.h"

namespace tepali {

/// Which sale document a sale may carry.
namespace SaleDocumentRules {

/// Why a boleta or factura cannot be issued for `customer` and the amount `net`, or no value when it can;
/// a nota de venta always can. The first that applies: no amount, the customer's document, the
/// customer's name, a factura without a RUC, a factura without address, a boleta above S/ 700 without
/// customer.
std::optional<QString> problem(const std::optional<CustomerSnapshot>& customer, SaleDocumentKind kind,
                               Money net);

} // namespace SaleDocumentRules

} // namespace tepali
