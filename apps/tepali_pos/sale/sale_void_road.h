#pragma once

#include <functional>
#include <optional>

#include <QString>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/signin/pos_worker.h"
#include "tepali_core/sale/ticket.h"

class QWidget;

namespace tepali {

class PosData;

/// What the sale screen lends the void roads.
struct VoidRoadHooks {
    /// Raises the screen's busy flag (true) while the model voids, and lowers it (false) afterwards
    /// while the screen is still there.
    std::function<void(bool)> setBusy;
    /// The business's kitchen display is in use (its link is connected, searching, unreachable or
    /// of another version): the notes say that the display strikes the lines out.
    bool kitchenScreen = false;
};

/// What the sale screen does once a void road ended.
struct VoidOutcome {
    enum class Next {
        /// The ticket under edit stays: the road was cancelled or refused.
        keep,
        /// `ticket`, the model's answer, becomes the ticket under edit.
        replace,
        /// The whole account was voided and its tables freed: the screen leaves the ticket for a new
        /// empty dine-in ticket without tables.
        leave,
    };
    Next next = Next::keep;
    std::optional<Ticket> ticket;
    /// What the screen shows once it applied `next`; none when the road was cancelled.
    std::optional<QString> message;
};

/// Voids the sent line `itemId` of the saved `ticket`, the ticket under edit that the screen
/// (`screen`) may change now: the reason ("Anular producto"), the authorisation of a worker who may
/// void ("anular productos", a supervisor's PIN when `worker` may not) and the void through the
/// model. Nothing happens when the ticket has no line with that id.
QCoro::Task<VoidOutcome> voidTicketLine(QWidget* screen, PosData& data, Ticket ticket, QString itemId,
                                        PosWorker worker, VoidRoadHooks hooks);

/// Voids the whole saved `ticket` ("Anular cuenta"): its sent lines are voided, its unsaved ones
/// dropped and its tables freed. The summary shows the model's saved version, so lines not saved
/// yet are neither counted nor totalled. Nothing happens for a ticket the model does not hold open.
QCoro::Task<VoidOutcome> voidWholeTicket(QWidget* screen, PosData& data, Ticket ticket, PosWorker worker,
                                         VoidRoadHooks hooks);

} // namespace tepali
