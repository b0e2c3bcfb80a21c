#pragma once

#include "tepali_core/sale/ticket.h"

namespace tepali {

/// The caller's copy of a ticket applied to the account as it is stored: what the kitchen already has
/// is decided by `stored`, whatever the copy says. The answer keeps the stored account's sent and
/// voided lines, number, opening and status; it takes the copy's pending lines that the account has
/// not sent, in the copy's order, and the copy's customer name. The copy's mode and tables count only
/// when the copy never saw the account saved (it has no order number): a saved account changes its
/// tables only through a move, so a copy that read them from the account may hold old ones.
Ticket appliedToStored(const Ticket& stored, const Ticket& copy);

/// The three-way merge of the ticket under edit once an action on it ended: `result` is what the action
/// made of `started`, the copy it began from, and `now` the ticket under edit as it is. What was edited
/// on `now` since the action started stays: lines added, lines removed or changed while still pending,
/// the name. The rest is the action's: its sent and voided lines above all, since what reached the
/// kitchen can no longer be edited away, and its mode and tables, those of the stored account.
Ticket mergedEdits(const Ticket& started, const Ticket& result, const Ticket& now);

} // namespace tepali
