#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include <QString>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/signin/pos_worker.h"
#include "tepali_core/sale/closed_sale.h"
#include "tepali_core/sale/ticket.h"

class QWidget;

namespace tepali {

class PosData;

/// How long a charge waits for its boleta or factura before it goes on without it.
inline constexpr std::chrono::milliseconds kDocumentWait{15000};

/// What the sale screen lends the charge road.
struct ChargeRoadHooks {
    /// Raises the screen's busy flag (true) while the model closes the sale, and lowers it (false)
    /// afterwards; called only while the screen is there.
    std::function<void(bool)> setBusy;
    /// The payment sheet edited the take-away name of the ticket with that id (none removes it); the
    /// name stays on the ticket under edit even when the charge is cancelled.
    std::function<void(QString, std::optional<QString>)> setCustomerName;
    /// The model closed the sale: the screen leaves the ticket for a new empty one of the same mode,
    /// before the document request and the printing; called only while the screen is there.
    std::function<void()> leaveTicket;
    /// The longest wait for the boleta or factura.
    std::chrono::milliseconds documentWait = kDocumentWait;
};

/// How the request for a sale's boleta or factura ended: the sale to go on with and what to tell
/// when the document is not ready to print.
struct DocumentOutcome {
    ClosedSale sale;
    std::optional<QString> message;
};

/// Charges `ticket`, the ticket under edit that the screen (`screen`) may change now and that has
/// lines, for `worker`: the right to charge, an open cash session, the payment sheet, the sale
/// through the model, its boleta or factura, the sold message and the receipt. Each refusal is shown
/// as a floating message and ends the road. Until the payment sheet answers, every step after a wait is
/// skipped once `screen` is gone; from the cashier's charge on, the road goes on and tells on the
/// window `screen` was on, whoever is signed in by then.
QCoro::Task<> chargeTicket(QWidget* screen, PosData& data, Ticket ticket, PosWorker worker,
                           ChargeRoadHooks hooks);

/// Asks the model for the boleta or factura of a sale just closed, under "Emitiendo la boleta…",
/// waiting at most `wait`; the request goes on past the wait, and its late answer reaches only the
/// model. A failed or late request never undoes the sale: it only chooses the message.
QCoro::Task<DocumentOutcome> issueSaleDocuments(QWidget* screen, PosData& data, ClosedSale sale,
                                                std::chrono::milliseconds wait);

} // namespace tepali
