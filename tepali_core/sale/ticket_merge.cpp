#include "tepali_core/sale/ticket_merge.h"

#include <utility>

#include <QHash>
#include <QSet>

#include "tepali_core/base/ids.h"

namespace tepali {

namespace {

const TicketItem* mergeLineOf(const Ticket& ticket, const QString& lineId) {
    for (const TicketItem& line : ticket.items()) {
        if (line.id() == lineId) {
            return &line;
        }
    }
    return nullptr;
}

/// Whether the two lines hold the same dish, whatever their quantity and status.
bool sameDish(const TicketItem& a, const TicketItem& b) {
    return a.productId() == b.productId() && a.name() == b.name() && a.unitPrice() == b.unitPrice() &&
           a.selections() == b.selections() && a.note() == b.note();
}

/// What `edited` asks beyond `settled`, a line `account` holds sent or voided, and beyond the lines the
/// account settled since that carry edits of it (a raise sent as its own line, and a raise of that):
/// each step leaves what is still asked to the next derived line. None when nothing more is asked or
/// when `copy` holds the line that would carry it, its own line for that edit.
std::optional<TicketItem> askedBeyondSettled(const Ticket& account, const TicketItem& settled,
                                             const TicketItem& edited, const Ticket& copy) {
    std::optional<TicketItem> beyond = editBeyondSent(settled, edited);
    while (beyond && mergeLineOf(copy, beyond->id()) == nullptr) {
        const TicketItem* next = mergeLineOf(account, beyond->id());
        if (next == nullptr || next->status() == ItemStatus::pending) {
            return beyond;
        }
        beyond = editBeyondSent(*next, *beyond);
    }
    return std::nullopt;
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
        if (const std::optional<TicketItem> beyond = askedBeyondSettled(stored, *sent, line, copy)) {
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
        if (const std::optional<TicketItem> beyond = askedBeyondSettled(result, line, *edited, now)) {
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

} // namespace tepali
