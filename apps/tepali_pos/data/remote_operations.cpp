/*
 * Merges the changed kitchen orders first, then swaps in the working set loaded after a sync, and
 * last compares the account under edit as it was stored before and after the swap. When that
 * account is gone, or its lines, tables or review mark differ, the editor gets a replacement
 * ticket that keeps what is still pending here, with a notice naming the order. An editor with no
 * ticket, or with one that has no stored open account, is left as it is.
 */
#include "apps/tepali_pos/data/remote_operations.h"

#include <algorithm>
#include <utility>

#include <QSet>

#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/data/kitchen/pos_kitchen.h"
#include "apps/tepali_pos/data/snapshot_takeover.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/data/tickets/ticket_editor.h"

namespace tepali {

RemoteOperations::RemoteOperations(PosCash& cash, PosTickets& tickets, PosKitchen& kitchen,
                                   SnapshotTakeover& takeover, std::function<void()> workingSetChanged)
    : m_cash(cash)
    , m_tickets(tickets)
    , m_kitchen(kitchen)
    , m_takeover(takeover)
    , m_workingSetChanged(std::move(workingSetChanged)) {}

void RemoteOperations::apply(std::optional<CashSession> session, const QList<KitchenOrder>& kitchenOrders,
                             std::optional<ReceiptNumber> lastReceipt, QList<Ticket> openTickets,
                             QList<ClosedSale> sales) {
    m_kitchen.applyKitchenOrders(kitchenOrders);
    TicketEditor& editor = m_tickets.editor();
    // Read before the takeover, because afterwards the open tickets are already the new ones and
    // there would be no old side to compare.
    std::optional<Ticket> before;
    if (editor.ticket()) {
        before = m_tickets.openTicket(editor.ticket()->id());
    }
    // The empty last argument stands for the kitchen orders, which were already merged above.
    m_takeover.takeOver(std::move(session), m_cash.receiptToKeep(lastReceipt), std::move(openTickets),
                        std::move(sales), {});
    if (!before) {
        return;
    }

    const std::optional<Ticket> after = m_tickets.openTicket(before->id());
    if (!after) {
        // What was added here since stays, pending, on a new ticket in the account's place.
        editor.replaceFromElsewhere(m_tickets.linesAddedSince(*before, *editor.ticket()),
                                    QStringLiteral("La cuenta ") + before->orderNumber().value_or(QString()) +
                                        QStringLiteral(" se cobró o se anuló en otro equipo"));
    } else {
        // Tables are compared as sets, so the same two tables listed in the other order count as
        // unchanged. Lines are compared in order, so two swapped lines do count as a change.
        const QStringList& oldTables = before->tableIds();
        const QStringList& newTables = after->tableIds();
        if (sameItems(*before, *after) && before->needsReview() == after->needsReview() &&
            QSet<QString>(oldTables.cbegin(), oldTables.cend()) ==
                QSet<QString>(newTables.cbegin(), newTables.cend())) {
            return;
        }
        editor.replaceFromElsewhere(after->withPendingFrom(*editor.ticket()),
                                    QStringLiteral("La cuenta ") + after->orderNumber().value_or(QString()) +
                                        QStringLiteral(" cambió en otro equipo"));
    }
    m_workingSetChanged();
}

bool RemoteOperations::sameItems(const Ticket& a, const Ticket& b) {
    return std::equal(a.items().cbegin(), a.items().cend(), b.items().cbegin(), b.items().cend(),
                      [](const TicketItem& x, const TicketItem& y) {
                          return x.id() == y.id() && x.status() == y.status();
                      });
}

} // namespace tepali
