#include "tepali_core/sale/ticket_merge.h"

#include <utility>

#include <QHash>
#include <QSet>

#include "tepali_core/base/ids.h"

namespace tepali {

namespace {

const TicketItem* mergeLineOf(const QList<TicketItem>& lines, const QString& lineId) {
    for (const TicketItem& line : lines) {
        if (line.id() == lineId) {
            return &line;
        }
    }
    return nullptr;
}

const TicketItem* mergeLineOf(const Ticket& ticket, const QString& lineId) {
    return mergeLineOf(ticket.items(), lineId);
}

/// Which lines of an account what a copy asks is measured against.
enum class HeldLines {
    /// An open account's sent and voided lines: a pending one is still the copy's to change.
    settled,
    /// Every line of an account that closed, whatever its state: it went with the account.
    every,
};

/// Whether the two lines hold the same dish, whatever their quantity and status.
bool sameDish(const TicketItem& a, const TicketItem& b) {
    return a.productId() == b.productId() && a.name() == b.name() && a.unitPrice() == b.unitPrice() &&
           a.selections() == b.selections() && a.note() == b.note();
}

/// What `edited` asks beyond `held`, a line of `account` (the account's lines), and beyond the lines
/// the account holds since that carry edits of it (a raise sent as its own line, and a raise of that):
/// each step leaves what is still asked to the next derived line, as long as the account holds that
/// line in a state `counted` counts. None when nothing more is asked or when `copy` holds the line
/// that would carry it, its own line for that edit.
std::optional<TicketItem> askedBeyondHeld(const QList<TicketItem>& account, const TicketItem& held,
                                          const TicketItem& edited, const Ticket& copy, HeldLines counted) {
    std::optional<TicketItem> beyond = editBeyondSent(held, edited);
    while (beyond && mergeLineOf(copy, beyond->id()) == nullptr) {
        const TicketItem* next = mergeLineOf(account, beyond->id());
        if (next == nullptr || (counted == HeldLines::settled && next->status() == ItemStatus::pending)) {
            return beyond;
        }
        beyond = editBeyondSent(*next, *beyond);
    }
    return std::nullopt;
}

/// What the pending lines of `copy` ask beyond every line of `account` (a closed account's), in the
/// copy's order: a line the account does not hold, whole; of a line it holds, what is asked beyond it
/// and beyond the lines that carry later edits of it.
QList<TicketItem> askedBeyondEvery(const QList<TicketItem>& account, const Ticket& copy) {
    QList<TicketItem> asked;
    for (const TicketItem& line : copy.pendingItems()) {
        const TicketItem* held = mergeLineOf(account, line.id());
        if (held == nullptr) {
            asked.append(line);
        } else if (const std::optional<TicketItem> beyond =
                       askedBeyondHeld(account, *held, line, copy, HeldLines::every)) {
            asked.append(*beyond);
        }
    }
    return asked;
}

} // namespace

QString editLineId(const QString& lineId) {
    return derivedUuid(lineId, QStringLiteral("ticket-line-edit"));
}

std::optional<TicketItem> editBeyondSent(const TicketItem& settled, const TicketItem& edited) {
    const bool same = sameDish(settled, edited);
    if (same && edited.quantity() <= settled.quantity()) {
        return std::nullopt;
    }
    TicketItem::Fields fields = edited.fields();
    fields.id = editLineId(settled.id());
    fields.quantity = same ? edited.quantity() - settled.quantity() : edited.quantity();
    fields.status = ItemStatus::pending;
    fields.sentAt = std::nullopt;
    fields.voidReason = std::nullopt;
    fields.voidedBy = std::nullopt;
    fields.voidedAt = std::nullopt;
    return TicketItem(std::move(fields));
}

Ticket appliedToStored(const Ticket& stored, const Ticket& copy) {
    Ticket::Fields fields = stored.fields();
    fields.items.clear();
    QSet<QString> settled;
    for (const TicketItem& line : stored.items()) {
        if (line.status() != ItemStatus::pending) {
            fields.items.append(line);
            settled.insert(line.id());
        }
    }
    for (const TicketItem& line : copy.items()) {
        if (line.status() != ItemStatus::pending) {
            continue;
        }
        if (!settled.contains(line.id())) {
            fields.items.append(line);
            continue;
        }
        // A copy taken before the send may carry an edit of the line made since.
        const TicketItem* sent = mergeLineOf(stored, line.id());
        if (const std::optional<TicketItem> beyond =
                askedBeyondHeld(stored.items(), *sent, line, copy, HeldLines::settled)) {
            fields.items.append(*beyond);
        }
    }
    fields.customerName = copy.customerName();
    return Ticket(std::move(fields));
}

MergedEdits mergedEdits(const Ticket& started, const Ticket& result, const Ticket& now) {
    Ticket::Fields fields = result.fields();
    if (now.customerName() != started.customerName()) {
        fields.customerName = now.customerName();
    }
    fields.items.clear();
    // What the ticket under edit asks beyond each line the action left sent or voided, by that line's
    // id; the line that carries it takes the place of a pending line the action brought with its id.
    QHash<QString, TicketItem> beyondOf;
    QSet<QString> carried;
    for (const TicketItem& line : result.items()) {
        const TicketItem* edited = mergeLineOf(now, line.id());
        if (line.status() == ItemStatus::pending || edited == nullptr ||
            edited->status() != ItemStatus::pending) {
            continue;
        }
        if (const std::optional<TicketItem> beyond =
                askedBeyondHeld(result.items(), line, *edited, now, HeldLines::settled)) {
            beyondOf.insert(line.id(), *beyond);
            carried.insert(beyond->id());
        }
    }
    QList<TicketItem> unkept;
    QList<TicketItem> apart;
    for (const TicketItem& line : result.items()) {
        const TicketItem* before = mergeLineOf(started, line.id());
        const TicketItem* edited = mergeLineOf(now, line.id());
        if (line.status() != ItemStatus::pending) {
            fields.items.append(line);
            const bool sentByAction = before != nullptr && before->status() == ItemStatus::pending;
            if (const auto beyond = beyondOf.constFind(line.id()); beyond != beyondOf.cend()) {
                fields.items.append(*beyond);
                if (!sameDish(line, *edited)) {
                    apart.append(line);
                }
            } else if (sentByAction &&
                       (edited == nullptr || (edited->status() == ItemStatus::pending && *edited != *before &&
                                              !editBeyondSent(line, *edited)))) {
                // Removed, or fewer of the dish, since the action sent it: only a void takes it back.
                unkept.append(line);
            }
            continue;
        }
        if (carried.contains(line.id())) {
            continue;
        }
        if (edited == nullptr) {
            // Removed since the action started, unless the action brought it.
            if (before == nullptr) {
                fields.items.append(line);
            }
            continue;
        }
        fields.items.append(before != nullptr && *edited == *before ? line : *edited);
    }
    for (const TicketItem& line : now.items()) {
        if (mergeLineOf(result, line.id()) != nullptr) {
            continue;
        }
        // A line the action dropped stays dropped, unless it was edited since.
        const TicketItem* before = mergeLineOf(started, line.id());
        if (before == nullptr || (line.status() == ItemStatus::pending && line != *before)) {
            fields.items.append(line);
        }
    }
    return {Ticket(std::move(fields)), unkept, apart};
}

QList<TicketItem> linesAddedSince(const Ticket& started, const Ticket& closed, const Ticket& now) {
    // What the action took: the account as it closed, and what its copy asked beyond it, which a
    // charge sold and a void dropped.
    QList<TicketItem> taken = closed.items();
    taken.append(askedBeyondEvery(closed.items(), started));
    return askedBeyondEvery(taken, now);
}

} // namespace tepali
