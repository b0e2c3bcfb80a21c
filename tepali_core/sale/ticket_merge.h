#pragma once

#include <optional>

#include <QList>

#include "tepali_core/sale/ticket.h"

namespace tepali {

/// The id of the line that carries what was asked of the line `lineId` after it was sent: the same on
/// every copy that carries the edit, so that two copies make one line.
QString editLineId(const QString& lineId);

/// What `edited`, a pending copy of a line, asks beyond `settled`, the same line as the account keeps
/// it once sent or voided: more of the same dish leaves the added quantity to send; another dish (other
/// options, note or price) leaves the edited line whole. The answer is a pending line with the id
/// `editLineId`; none when nothing more is asked (what reached the kitchen is voided, never edited away).
std::optional<TicketItem> editBeyondSent(const TicketItem& settled, const TicketItem& edited);

/// The caller's copy of a ticket applied to the account as it is stored: what the kitchen already has
/// is decided by `stored`, whatever the copy says. The answer keeps the stored account's sent and
/// voided lines, number, opening, status, service mode and tables (those change only through a move);
/// it takes the copy's pending lines that the account has not sent, in the copy's order, what the copy
/// edited on a line the account sent since (`editBeyondSent`, less what the account sent since as
/// lines of their own), and the copy's customer name. Any two tickets give an answer.
Ticket appliedToStored(const Ticket& stored, const Ticket& copy);

/// The ticket under edit once an action on it ended, merged three ways.
struct MergedEdits {
    Ticket ticket;
    /// The lines edited since the action started that the action had sent as they were: fewer of a dish
    /// or a line removed, which only a void can take back.
    QList<TicketItem> unkept;
    /// The sent or voided lines whose dish was changed on the ticket under edit (other options, a note,
    /// a price): the changed dish stays pending as a line of its own, beside the one the kitchen has.
    QList<TicketItem> apart;
};

/// The three-way merge of the ticket under edit once an action on it ended: `result` is what the action
/// made of `started`, the copy it began from, and `now` the ticket under edit as it is. What was edited
/// on `now` since the action started stays: lines added, lines removed or changed while still pending,
/// what was asked beyond a line the action left sent or voided (`editBeyondSent`), the name. The rest is
/// the action's: its sent and voided lines above all, since what reached the kitchen can no longer be
/// edited away, and its mode and tables, those of the stored account. Any three tickets give an
/// answer: a line may be missing from any of them.
MergedEdits mergedEdits(const Ticket& started, const Ticket& result, const Ticket& now);

/// What `now`, the ticket under edit, asks beyond what an action that closed its account took:
/// `closed`, the account as the charge or the void closed it, every line of it whatever its state,
/// and what `started`, the copy the action began from, asked beyond it (a charge sold it, a void
/// dropped it). A line added since stays whole; of a line the action took, only what is asked beyond
/// it and beyond the lines it took that carry later edits of it (`editBeyondSent`), once. The lines
/// are pending, in the order of `now`, and name no line the account holds; none when nothing is
/// asked. Any three tickets give an answer.
QList<TicketItem> linesAddedSince(const Ticket& started, const Ticket& closed, const Ticket& now);

} // namespace tepali
