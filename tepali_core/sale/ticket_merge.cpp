#include "tepali_core/sale/ticket_merge.h"

#include <utility>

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
        const std::optional<TicketItem> beyond = editBeyondSent(*mergeLineOf(stored, line.id()), line);
        if (beyond && !settled.contains(beyond->id()) && mergeLineOf(copy, beyond->id()) == nullptr) {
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
    QList<TicketItem> unkept;
    for (const TicketItem& line : result.items()) {
        const TicketItem* before = mergeLineOf(started, line.id());
        const TicketItem* edited = mergeLineOf(now, line.id());
        if (line.status() != ItemStatus::pending) {
            fields.items.append(line);
            // A line the action sent that was edited meanwhile keeps what was sent as sent.
            const bool sentByAction = before != nullptr && before->status() == ItemStatus::pending;
            const bool editedSince =
                edited == nullptr || (edited->status() == ItemStatus::pending && *edited != *before);
            if (!sentByAction || !editedSince) {
                continue;
            }
            const std::optional<TicketItem> beyond = edited ? editBeyondSent(line, *edited) : std::nullopt;
            if (!beyond) {
                unkept.append(line);
            } else if (mergeLineOf(result, beyond->id()) == nullptr &&
                       mergeLineOf(now, beyond->id()) == nullptr) {
                fields.items.append(*beyond);
            }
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
        if (mergeLineOf(result, line.id()) == nullptr && mergeLineOf(started, line.id()) == nullptr) {
            fields.items.append(line);
        }
    }
    return {Ticket(std::move(fields)), unkept};
}

} // namespace tepali
