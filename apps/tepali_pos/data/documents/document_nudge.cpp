/*
 * Decides whether enough time has passed since the last call to the invoicing function, given what
 * the sales still need. `due` weighs today's sales and then the voided ones of earlier sessions
 * into one `Need`, and the stronger need picks the interval. Nothing is remembered between calls:
 * the caller passes the current time and the time of its last call.
 */
#include "apps/tepali_pos/data/documents/document_nudge.h"

namespace tepali::DocumentNudge {

namespace {

// Intervals are exceeded, not reached: a call exactly 60'000 ms ago is not yet due again, one
// 61'000 ms ago is.
constexpr qint64 kUrgentEveryMs = 60'000;
constexpr qint64 kNormalEveryMs = 900'000;
constexpr qint64 kWaitingVoidMs = 86'400'000;
constexpr qint64 kSentVoidMs = 3'600'000;

// Weighing only ever turns these flags on, so the order of the sales does not change the result.
struct Need {
    bool urgent = false;
    bool normal = false;
};

/// What one candidate sale adds to the need.
void weigh(const ClosedSale& sale, const QDateTime& now, Need& need) {
    // A sale with a current document is a boleta or factura whatever it asked for; one without is
    // a nota de venta exactly when it asked for one.
    const std::optional<ElectronicDocument> document = sale.currentDocument();
    if (!document) {
        need.urgent = need.urgent || sale.receipt().saleDocument() != SaleDocumentKind::saleNote;
        return;
    }
    if (document->status() == ElectronicDocumentStatus::pending) {
        need.urgent = true;
        return;
    }
    using Status = ElectronicDocumentStatus;
    switch (document->status()) {
    case Status::readyToSend:
    case Status::sending:
    case Status::ticketPending:
    case Status::submissionUnknown:
    case Status::voidPending:
        // A document still moving is urgent only during a recent withdrawal; otherwise the slower
        // interval is enough.
        if (voidOnItsWay(sale, *document, now)) {
            need.urgent = true;
        } else {
            need.normal = true;
        }
        return;
    case Status::accepted:
    case Status::observed:
        if (voidOnItsWay(sale, *document, now)) {
            need.urgent = true;
        } else if (document->voidState() == u"waiting" || document->voidState() == u"sent") {
            need.normal = true;
        }
        return;
    // Other statuses, such as rejected, add no need of their own.
    default:
        return;
    }
}

} // namespace

bool voidOnItsWay(const ClosedSale& sale, const ElectronicDocument& document, const QDateTime& now) {
    const std::optional<QDateTime>& voidedAt = sale.receipt().voidedAt();
    if (sale.receipt().status() != ReceiptStatus::voided || !voidedAt) {
        return false;
    }
    // With a waiting withdrawal, 23 hours give 82'800'000 ms and count; 25 hours give 90'000'000
    // ms and do not.
    const qint64 age = voidedAt->msecsTo(now);
    const std::optional<QString>& state = document.voidState();
    if (!state || *state == u"waiting") {
        return age <= kWaitingVoidMs;
    }
    return *state == u"sent" && age <= kSentVoidMs;
}

bool due(const QList<ClosedSale>& sales, const QList<PreviousCashSales>& previous,
         const DocumentSettings& settings, const QDateTime& now, const std::optional<QDateTime>& nudgedAt) {
    // A business that issues documents starts with the normal need, even without sales.
    Need need{.urgent = false, .normal = settings.emitsElectronic()};
    for (const ClosedSale& sale : sales) {
        weigh(sale, now, need);
        if (need.urgent) {
            break;
        }
    }
    for (const PreviousCashSales& entry : previous) {
        for (const ClosedSale& sale : entry.sales) {
            if (need.urgent) {
                break;
            }
            // Sales of earlier sessions that were not voided are passed over, even without a
            // document.
            if (sale.receipt().status() == ReceiptStatus::voided) {
                weigh(sale, now, need);
            }
        }
    }
    const std::optional<qint64> elapsed =
        nudgedAt ? std::optional<qint64>(nudgedAt->msecsTo(now)) : std::nullopt;
    if (need.urgent) {
        return !elapsed || *elapsed > kUrgentEveryMs;
    }
    return need.normal && (!elapsed || *elapsed > kNormalEveryMs);
}

} // namespace tepali::DocumentNudge
