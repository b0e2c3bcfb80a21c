#include "tepali_core/sale/ticket_merge.h"

#include <utility>

#include <QSet>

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

} // namespace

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
        if (line.status() == ItemStatus::pending && !settled.contains(line.id())) {
            fields.items.append(line);
        }
    }
    fields.customerName = copy.customerName();
    if (!copy.orderNumber()) {
        fields.mode = copy.mode();
        fields.tableIds = copy.tableIds();
    }
    return Ticket(std::move(fields));
}

Ticket mergedEdits(const Ticket& started, const Ticket& result, const Ticket& now) {
    Ticket::Fields fields = result.fields();
    if (now.customerName() != started.customerName()) {
        fields.customerName = now.customerName();
    }
    fields.items.clear();
    for (const TicketItem& line : result.items()) {
        if (line.status() != ItemStatus::pending) {
            fields.items.append(line);
            continue;
        }
        const TicketItem* before = mergeLineOf(started, line.id());
        const TicketItem* edited = mergeLineOf(now, line.id());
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
    return Ticket(std::move(fields));
}

} // namespace tepali
