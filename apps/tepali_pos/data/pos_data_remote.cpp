/*
 * Replaces the working set (cash session, last receipt, open tickets, sales) with a given one and
 * carries the ticket under edit through a pull from other devices. A pull merges the kitchen
 * orders first, keeps the saved version of the ticket under edit, then swaps the rest through the
 * plain restore. Comparing that saved version with the pulled one decides whether the editor's
 * ticket is replaced.
 */
#include "apps/tepali_pos/data/pos_data.h"

#include <algorithm>
#include <utility>

#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/data/kitchen/pos_kitchen.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/data/tickets/ticket_editor.h"

namespace tepali {

void PosData::restoreOperations(std::optional<CashSession> session, std::optional<ReceiptNumber> lastReceipt,
                                QList<Ticket> openTickets, QList<ClosedSale> sales,
                                const QList<KitchenOrder>& kitchenOrders) {
    m_cash.m_cashSession = std::move(session);
    m_kitchen.rememberKitchen(kitchenOrders);
    m_tickets.m_openTickets.assign(std::move(openTickets));
    m_cash.m_sales = std::move(sales);
    m_cash.m_lastReceipt = std::move(lastReceipt);
    // Sent last, so listeners read the new cash, kitchen and tickets together, not half of a swap.
    notifyWorkingSetChanged();
}

void PosData::applyRemoteOperations(std::optional<CashSession> session,
                                    const QList<KitchenOrder>& kitchenOrders,
                                    std::optional<ReceiptNumber> lastReceipt, QList<Ticket> openTickets,
                                    QList<ClosedSale> sales) {
    m_kitchen.applyKitchenOrders(kitchenOrders);
    PosTickets& tickets = m_tickets;
    TicketEditor& editor = tickets.editor();
    // A copy, because restoring replaces the list that the found pointer leads into. It stays
    // empty for a ticket that was never saved, and the pull then leaves the editor alone.
    std::optional<Ticket> before;
    if (editor.ticket()) {
        const QString& id = editor.ticket()->id();
        if (const Ticket* saved = tickets.m_openTickets.find(id)) {
            before = *saved;
        }
    }
    // The newer receipt is worked out before the restore overwrites the held one: P01 5 here and
    // P01 3 pulled keeps 5.
    restoreOperations(std::move(session), PosCash::_newerReceipt(m_cash.lastReceipt(), lastReceipt),
                      std::move(openTickets), std::move(sales));
    if (!before) {
        return;
    }

    const QString& id = before->id();
    const Ticket* after = tickets.m_openTickets.find(id);
    if (after == nullptr) {
        editor._replace(std::nullopt, QStringLiteral("La cuenta ") +
                                          before->orderNumber().value_or(QString()) +
                                          QStringLiteral(" se cobró o se anuló en otro equipo"));
    } else {
        const QStringList& oldTables = before->tableIds();
        const QStringList& newTables = after->tableIds();
        // Saved is compared with saved, so lines added here and not yet saved don't count as a
        // change. Tables are compared as sets, so their order doesn't count either.
        if (_sameItems(*before, *after) && before->needsReview() == after->needsReview() &&
            QSet<QString>(oldTables.cbegin(), oldTables.cend()) ==
                QSet<QString>(newTables.cbegin(), newTables.cend())) {
            return;
        }
        editor._replace(after->withPendingFrom(*editor.ticket()),
                        QStringLiteral("La cuenta ") + after->orderNumber().value_or(QString()) +
                            QStringLiteral(" cambió en otro equipo"));
    }
    notifyWorkingSetChanged();
}

bool PosData::_sameItems(const Ticket& a, const Ticket& b) {
    // Passing both ends makes lists of different length unequal instead of reading past the
    // shorter one.
    return std::equal(a.items().cbegin(), a.items().cend(), b.items().cbegin(), b.items().cend(),
                      [](const TicketItem& x, const TicketItem& y) {
                          return x.id() == y.id() && x.status() == y.status();
                      });
}

} // namespace tepali
