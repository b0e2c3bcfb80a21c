/*
 * Holds the known kitchen orders by id, beside an index of their ids by ticket, and updates both
 * through keep(). Changes made elsewhere enter through applyKitchenOrders, which raises notices
 * and `changed()`; rememberKitchen merges without a signal, and _rememberChanged adds the call to
 * the back end. A void takes two steps: _voidInKitchen works out the changed orders without
 * storing them, then _afterKitchenVoid stores them and queues their papers.
 */
#include "apps/tepali_pos/data/kitchen/pos_kitchen.h"

#include <algorithm>
#include <utility>

#include <QSet>

#include "apps/tepali_pos/data/business/business_backend.h"
#include "apps/tepali_pos/data/context/model_context.h"

namespace tepali {

PosKitchen::PosKitchen(ModelContext& context, BusinessBackend& business, KitchenBackend& backend)
    : m_context(context)
    , m_business(business)
    , m_backend(backend) {}

void PosKitchen::notifyChanged() {
    if (!m_context.disposed()) {
        Q_EMIT changed();
    }
}

// A new id is filed under its ticket, while a known id with the same ticket leaves the index
// alone, so later copies never list an order twice.
void PosKitchen::keep(const KitchenOrder& order) {
    const auto known = m_kitchenOrders.constFind(order.id());
    if (known == m_kitchenOrders.cend()) {
        m_orderIdsByTicket[order.ticketId()].append(order.id());
    } else if (known->ticketId() != order.ticketId()) {
        // The old ticket comes from the stored copy, so the refiling has to happen before the
        // insert below replaces that copy.
        QStringList& filed = m_orderIdsByTicket[known->ticketId()];
        filed.removeOne(order.id());
        // An emptied list is dropped, so a ticket whose last order moved away has no entry and
        // kitchenStatusOf returns early for it.
        if (filed.isEmpty()) {
            m_orderIdsByTicket.remove(known->ticketId());
        }
        m_orderIdsByTicket[order.ticketId()].append(order.id());
    }
    m_kitchenOrders.insert(order.id(), order);
}

QList<KitchenOrder> PosKitchen::kitchenOrdersOf(const QString& ticketId) const {
    QList<KitchenOrder> orders;
    const auto filed = m_orderIdsByTicket.constFind(ticketId);
    if (filed != m_orderIdsByTicket.cend()) {
        orders.reserve(filed->size());
        for (const QString& id : *filed) {
            // Dereferenced unchecked because keep() stores every id it files and no order is ever
            // removed from the map; a future removal must clear the index as well.
            orders.append(*m_kitchenOrders.constFind(id));
        }
    }
    // Ties broken by id, so that the order never depends on how the map happens to iterate.
    std::sort(orders.begin(), orders.end(), [](const KitchenOrder& a, const KitchenOrder& b) {
        return a.sentAt() != b.sentAt() ? a.sentAt() < b.sentAt() : a.id() < b.id();
    });
    return orders;
}

std::optional<KitchenStatus> PosKitchen::kitchenStatusOf(const QString& ticketId) const {
    // A change round asks this of every open ticket. The summary does not depend on the orders'
    // order, so the orders are read where they are filed, unsorted, and a ticket without any asks
    // the back end nothing.
    const auto filed = m_orderIdsByTicket.constFind(ticketId);
    if (filed == m_orderIdsByTicket.cend()) {
        return std::nullopt;
    }
    // With "printer" no category filter applies and whole orders count; any other output narrows
    // each order to the display's categories, and an order with nothing to show is skipped.
    const std::optional<QSet<QString>> screen =
        kitchenOutput() != QStringLiteral("printer") ? kitchenScreenCategories() : std::nullopt;
    QList<KitchenOrder> handled;
    handled.reserve(filed->size());
    for (const QString& id : *filed) {
        if (std::optional<KitchenOrder> shown = m_kitchenOrders.constFind(id)->forScreen(screen)) {
            handled.append(std::move(*shown));
        }
    }
    return KitchenOrder::summarize(handled);
}

void PosKitchen::applyKitchenOrders(const QList<KitchenOrder>& orders) {
    const std::optional<QSet<QString>> screen =
        kitchenOutput() != QStringLiteral("printer") ? kitchenScreenCategories() : std::nullopt;
    bool anyChanged = false;
    QStringList ready;
    for (const KitchenOrder& incoming : orders) {
        const auto known = m_kitchenOrders.constFind(incoming.id());
        if (known == m_kitchenOrders.cend()) {
            keep(incoming);
            anyChanged = true;
            continue;
        }
        // A pulled working set repeats every order known: merging an identical copy changes nothing
        // and would cost a copy of each.
        if (incoming == *known) {
            continue;
        }
        const KitchenOrder merged = known->mergedWith(incoming);
        // A merge that leaves the known order the same is not stored and does not count towards
        // `changed()`.
        if (merged.sameAs(*known)) {
            continue;
        }
        // Compared before keep(), which replaces the stored order `known` points to. Only the step
        // into ready counts: pending to ready qualifies, ready to ready does not.
        const bool becameReady =
            merged.status() == KitchenStatus::ready && known->status() != KitchenStatus::ready;
        keep(merged);
        anyChanged = true;
        if (!becameReady || merged.deviceId() != m_business.deviceId()) {
            continue;
        }
        const std::optional<KitchenOrder> shown = merged.forScreen(screen);
        // No notice goes out when the display handles none of the order's active lines.
        if (shown && !shown->activeItems().isEmpty()) {
            ready.append(QStringLiteral("Pedido ") + merged.orderNumber() + QStringLiteral(" · ") +
                         merged.label() + QStringLiteral(": listo en cocina"));
        }
    }
    // Notices wait until the whole batch is merged, so a listener that reads the orders finds all
    // of them up to date.
    if (!m_context.disposed()) {
        for (const QString& notice : ready) {
            Q_EMIT kitchenNotice(notice);
        }
    }
    if (anyChanged) {
        notifyChanged();
    }
}

void PosKitchen::rememberKitchen(const QList<KitchenOrder>& orders) {
    for (const KitchenOrder& order : orders) {
        const auto known = m_kitchenOrders.constFind(order.id());
        // The lookup runs afresh for each order, so a second copy of one id in the same list
        // merges with the first.
        keep(known == m_kitchenOrders.cend() ? order : known->mergedWith(order));
    }
}

void PosKitchen::_rememberChanged(const QList<KitchenOrder>& orders) {
    if (orders.isEmpty()) {
        return;
    }
    rememberKitchen(orders);
    m_backend.kitchenOrdersChanged();
}

void PosKitchen::afterKitchenSend(const std::optional<KitchenOrder>& order) {
    if (!order) {
        return;
    }
    _rememberChanged({*order});
    // The demonstration still remembers the order and tells the back end, but queues no paper.
    if (!m_business.isDemo()) {
        m_backend.kitchenPrint(KitchenPrintKind::order, *order, {});
    }
}

QList<KitchenOrder> PosKitchen::_voidInKitchen(const QString& ticketId, const QStringList& itemIds) const {
    const QSet<QString> ids(itemIds.cbegin(), itemIds.cend());
    QList<KitchenOrder> changed;
    for (const KitchenOrder& order : kitchenOrdersOf(ticketId)) {
        const KitchenOrder voided = order.voidItems(ids);
        // Orders that the void leaves equal are left out, so an empty result makes
        // _afterKitchenVoid do nothing.
        if (voided != order) {
            changed.append(voided);
        }
    }
    return changed;
}

void PosKitchen::_afterKitchenVoid(const QList<KitchenOrder>& orders, const QStringList& itemIds) {
    if (orders.isEmpty()) {
        return;
    }
    _rememberChanged(orders);
    if (m_business.isDemo()) {
        return;
    }
    const QSet<QString> voided(itemIds.cbegin(), itemIds.cend());
    for (const KitchenOrder& order : orders) {
        QStringList carried;
        for (const KitchenItem& item : order.items()) {
            // Each paper names only the lines its own order holds: voiding l1 and l3 gives an
            // order with l1 and l2 a paper for l1 alone.
            if (voided.contains(item.id())) {
                carried.append(item.id());
            }
        }
        if (!carried.isEmpty()) {
            m_backend.kitchenPrint(KitchenPrintKind::voided, order, carried);
        }
    }
}

} // namespace tepali
