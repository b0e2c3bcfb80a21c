#include "apps/tepali_pos/data/pos_data.h"

#include <algorithm>
#include <utility>

#include "apps/tepali_pos/data/cash/pos_cash.h"

namespace tepali {

void PosData::restoreOperations(std::optional<CashSession> session, std::optional<ReceiptNumber> lastReceipt,
                                QList<Ticket> openTickets, QList<ClosedSale> sales,
                                const QList<KitchenOrder>& kitchenOrders) {
    m_cash->m_cashSession = std::move(session);
    _rememberKitchen(kitchenOrders);
    m_openTickets = std::move(openTickets);
    m_cash->m_sales = std::move(sales);
    m_cash->m_lastReceipt = std::move(lastReceipt);
    notifyChanged();
}

void PosData::applyRemoteOperations(std::optional<CashSession> session,
                                    const QList<KitchenOrder>& kitchenOrders,
                                    std::optional<ReceiptNumber> lastReceipt, QList<Ticket> openTickets,
                                    QList<ClosedSale> sales) {
    applyKitchenOrders(kitchenOrders);
    std::optional<Ticket> before;
    if (m_currentTicket) {
        const QString& id = m_currentTicket->id();
        const auto saved = std::find_if(m_openTickets.cbegin(), m_openTickets.cend(),
                                        [&id](const Ticket& open) { return open.id() == id; });
        if (saved != m_openTickets.cend()) {
            before = *saved;
        }
    }
    restoreOperations(std::move(session), PosCash::_newerReceipt(m_cash->lastReceipt(), lastReceipt),
                      std::move(openTickets), std::move(sales));
    if (!before) {
        return;
    }

    const QString& id = before->id();
    const auto after = std::find_if(m_openTickets.cbegin(), m_openTickets.cend(),
                                    [&id](const Ticket& open) { return open.id() == id; });
    QString notice;
    if (after == m_openTickets.cend()) {
        notice = QStringLiteral("La cuenta ") + before->orderNumber().value_or(QString()) +
                 QStringLiteral(" se cobró o se anuló en otro equipo");
        m_currentTicket.reset();
        m_readOnlyReason.reset();
    } else {
        const QStringList& oldTables = before->tableIds();
        const QStringList& newTables = after->tableIds();
        if (_sameItems(*before, *after) && before->needsReview() == after->needsReview() &&
            QSet<QString>(oldTables.cbegin(), oldTables.cend()) ==
                QSet<QString>(newTables.cbegin(), newTables.cend())) {
            return;
        }
        m_currentTicket = after->withPendingFrom(*m_currentTicket);
        notice = QStringLiteral("La cuenta ") + after->orderNumber().value_or(QString()) +
                 QStringLiteral(" cambió en otro equipo");
    }
    if (!m_disposed) {
        Q_EMIT currentTicketReplaced(notice);
    }
    notifyChanged();
}

void PosData::applyKitchenOrders(const QList<KitchenOrder>& orders) {
    const std::optional<QSet<QString>> screen =
        kitchenOutput() != QStringLiteral("printer") ? kitchenScreenCategories() : std::nullopt;
    bool anyChanged = false;
    QStringList ready;
    for (const KitchenOrder& incoming : orders) {
        const auto known = m_kitchenOrders.constFind(incoming.id());
        if (known == m_kitchenOrders.cend()) {
            m_kitchenOrders.insert(incoming.id(), incoming);
            anyChanged = true;
            continue;
        }
        const KitchenOrder merged = known->mergedWith(incoming);
        if (merged.sameAs(*known)) {
            continue;
        }
        const bool becameReady =
            merged.status() == KitchenStatus::ready && known->status() != KitchenStatus::ready;
        m_kitchenOrders.insert(merged.id(), merged);
        anyChanged = true;
        if (!becameReady || merged.deviceId() != deviceId()) {
            continue;
        }
        const std::optional<KitchenOrder> shown = merged.forScreen(screen);
        if (shown && !shown->activeItems().isEmpty()) {
            ready.append(QStringLiteral("Pedido ") + merged.orderNumber() + QStringLiteral(" · ") +
                         merged.label() + QStringLiteral(": listo en cocina"));
        }
    }
    if (!m_disposed) {
        for (const QString& notice : ready) {
            Q_EMIT kitchenNotice(notice);
        }
    }
    if (anyChanged) {
        notifyChanged();
    }
}

bool PosData::_sameItems(const Ticket& a, const Ticket& b) {
    return std::equal(a.items().cbegin(), a.items().cend(), b.items().cbegin(), b.items().cend(),
                      [](const TicketItem& x, const TicketItem& y) {
                          return x.id() == y.id() && x.status() == y.status();
                      });
}

} // namespace tepali
