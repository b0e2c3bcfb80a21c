#pragma once

#include <optional>

#include <QString>

#include "tepali_core/sale/closed_sale.h"

namespace tepali {

/// What the sale screen says once it charged `sale`: "Pedido A-1 cobrado · Boleta B001-1 · Vuelto
/// S/ 11.00". `documentMessage` tells how the boleta or factura request ended; none when the
/// document is ready or there was no request.
QString soldMessage(const ClosedSale& sale, const std::optional<QString>& documentMessage);

/// The title of the sale's paper: the electronic document's kind and number ("Boleta B001-1") once
/// it has a number, else "Recibo " and the receipt number.
QString receiptPaperTitle(const ClosedSale& sale);

} // namespace tepali
