#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/signin/pos_worker.h"
#include "tepali_core/cash/cash_movement.h"
#include "tepali_core/cash/cash_report.h"
#include "tepali_core/cash/cash_session.h"

class QWidget;

namespace tepali {

class PosData;

// The cash flows the shift screen runs and the sale screen reuses. Each asks through dialogs over
// `context`'s window, changes nothing itself but through the model, shows its outcome or the
// model's refusal as a floating message, and skips every later step once `context` is no longer shown.

/// True when a cash session is open once it ends: at once when one is; else the opening flow for a
/// worker who may open the cash; else the alert "La caja está cerrada" and false.
QCoro::Task<bool> ensureCashOpen(QWidget* context, PosData& data, PosWorker worker);

/// Asks the opening cash and opens the session ("Caja abierta con S/ 50.00"); true when the cash
/// ends up open, also when another device had opened it already.
QCoro::Task<bool> openCashWithDialog(QWidget* context, PosData& data, PosWorker worker);

/// Asks an amount and its reason and puts that cash in or takes it out ("Salida registrada: …").
QCoro::Task<> moveCashWithDialog(QWidget* context, PosData& data, PosWorker worker, CashMovementKind kind);

/// The close: the count against the expected cash of `session`, the signature, the close itself
/// ("Caja cerrada · Cuadra") and, where receipts print, the offer to print it. Without a signature
/// the session stays open.
QCoro::Task<> closeCashWithDialog(QWidget* context, PosData& data, PosWorker worker, CashSession session);

/// The sentences of the close dialog's note with `openTickets` tickets still open.
QString closeNote(int openTickets);

} // namespace tepali
