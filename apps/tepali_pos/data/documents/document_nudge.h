#pragma once

#include <optional>

#include <QDateTime>
#include <QList>

#include "tepali_core/invoicing/einvoice.h"
#include "tepali_core/invoicing/sale_document.h"
#include "tepali_core/sale/closed_sale.h"

namespace tepali {

/// Whether a linked device, after an operations sync, calls the invoicing function to process the
/// business's pending documents. Documents still on their way make it urgent (at most once a minute);
/// a business that issues documents, or documents the back end may still move, are nudged every
/// quarter of an hour.
namespace DocumentNudge {

/// The sale's receipt was voided and the back end is still withdrawing the document: 24 hours while
/// the withdrawal waits (or has no state yet), one hour once it was sent.
bool voidOnItsWay(const ClosedSale& sale, const ElectronicDocument& document, const QDateTime& now);

/// Looks at today's sales and then the voided sales of the earlier sessions; `nudgedAt` is the last
/// call this device made, none before the first.
bool due(const QList<ClosedSale>& sales, const QList<PreviousCashSales>& previous,
         const DocumentSettings& settings, const QDateTime& now, const std::optional<QDateTime>& nudgedAt);

} // namespace DocumentNudge

} // namespace tepali
