#pragma once

#include <optional>

#include <QString>

#include "apps/tepali_pos/data/signin/pos_worker.h"
#include "tepali_core/invoicing/einvoice.h"
#include "tepali_core/sale/closed_sale.h"

namespace tepali {

/// What the receipts screen hands over to void a charged sale.
struct VoidRequest {
    ClosedSale sale;
    /// On whose authority: the worker himself or a supervisor.
    PosWorker authoriser;
    /// How its electronic document is undone; none means a credit note for a boleta or factura.
    std::optional<FiscalVoidMode> mode{};
    PosWorker worker;
    QString reason;
};

} // namespace tepali
