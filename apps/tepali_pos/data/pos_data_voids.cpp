/*
 * Voids single lines or whole tickets that have been saved, and tells the kitchen about it. Each
 * public coroutine queues a run step, which checks the authorizer, works from the version in
 * m_openTickets, awaits persist and only then changes the open tickets and kitchen orders.
 * Afterwards the public method updates the current ticket through _afterTicketAction. Voiding the
 * last line of a ticket closes it in the same way as voiding the ticket itself.
 */
#include "apps/tepali_pos/data/pos_data.h"

#include <algorithm>
#include <utility>

#include <QPointer>

#include "apps/tepali_pos/data/pos_refusals.h"
#include "tepali_core/base/errors.h"

namespace tepali {

namespace {

QStringList itemIdsOf(const QList<TicketItem>& items) {
    QStringList ids;
    for (const TicketItem& item : items) {
        ids.append(item.id());
    }
    return ids;
}

} // namespace

// An empty result means the ticket has been closed because nothing was left on it; otherwise the
// result is the caller's ticket with the line voided.
QCoro::Task<std::optional<Ticket>> PosData::voidItem(Ticket ticket, QString itemId, PosWorker authorizer,
                                                     PosWorker worker, QString reason) {
    // Copied before the ticket is moved into the closure. An empty answer carries no id, so it
    // could not be taken from there later.
    const QString ticketId = ticket.id();
    const QPointer<PosData> self(this);
    auto task = _serialized(
        [this, ticket = std::move(ticket), itemId = std::move(itemId), authorizer = std::move(authorizer),
         worker = std::move(worker),
         reason = std::move(reason)]() { return runVoidItem(ticket, itemId, authorizer, worker, reason); });
    const std::optional<Ticket> answer = co_await std::move(task);
    if (self) {
        // An answer replaces the current ticket, and an empty one clears it and releases its lock.
        _afterTicketAction(ticketId, answer);
    }
    co_return answer;
}

QCoro::Task<Ticket> PosData::voidTicket(Ticket ticket, PosWorker authorizer, PosWorker worker,
                                        QString reason) {
    const QPointer<PosData> self(this);
    auto task = _serialized(
        [this, ticket = std::move(ticket), authorizer = std::move(authorizer), worker = std::move(worker),
         reason = std::move(reason)]() { return runVoidTicket(ticket, authorizer, worker, reason); });
    const Ticket voided = co_await std::move(task);
    if (self) {
        _afterTicketAction(voided.id(), std::nullopt);
    }
    co_return voided;
}

// The permission is asked of the authorizer, whose id goes on the voided line, while the worker's
// id goes into the persisted event. The two may be different people.
QCoro::Task<std::optional<Ticket>> PosData::runVoidItem(Ticket ticket, QString itemId, PosWorker authorizer,
                                                        PosWorker worker, QString reason) {
    _require(authorizer, Permission::ordersVoid, refusals::voidNotAllowed(authorizer.name()));
    const Ticket saved =
        savedVersionOf(ticket.id(), QStringLiteral("Solo se anulan productos de una cuenta guardada"));
    const QDateTime now = m_clock->now();
    // The void is applied twice: to the saved version, which is persisted, and to the caller's
    // version, which may hold unsaved lines and is returned.
    const Ticket savedWithVoid = saved.voidItem(itemId, now, authorizer.id(), reason);
    const Ticket answer = ticket.voidItem(itemId, now, authorizer.id(), reason);

    // Emptiness is judged on the caller's version. If the saved ticket has one sent line and the
    // caller has added a pending one, voiding the sent line must leave the ticket open for the
    // other.
    if (answer.isEmpty()) {
        // Starts again from the saved version, so that the chosen line is voided together with the
        // rest of the ticket at one time and for one reason.
        const Ticket voided = saved.voidTicket(now, authorizer.id(), reason);
        const QList<TicketItem> newlyVoided = _newlyVoided(saved, voided);
        const QStringList ids = itemIdsOf(newlyVoided);
        const QList<KitchenOrder> orders = _voidInKitchen(ticket.id(), ids);
        auto persisted =
            m_backend->persist(TicketVoided(voided, newlyVoided, worker.id(), now, itemId, orders));
        co_await std::move(persisted);
        if (disposed()) {
            co_return std::nullopt;
        }
        m_openTickets.removeIf([&ticket](const Ticket& open) { return open.id() == ticket.id(); });
        _afterKitchenVoid(orders, ids);
        notifyChanged();
        co_return std::nullopt;
    }

    // Taken from the version after the void, so that the event carries the line as voided.
    const auto line = std::find_if(savedWithVoid.items().cbegin(), savedWithVoid.items().cend(),
                                   [&itemId](const TicketItem& item) { return item.id() == itemId; });
    const QList<KitchenOrder> orders = _voidInKitchen(ticket.id(), {itemId});
    auto persisted = m_backend->persist(ItemVoided(savedWithVoid, *line, worker.id(), now, orders));
    co_await std::move(persisted);
    if (disposed()) {
        co_return answer;
    }
    for (Ticket& open : m_openTickets) {
        if (open.id() == saved.id()) {
            open = savedWithVoid;
            break;
        }
    }
    _afterKitchenVoid(orders, {itemId});
    notifyChanged();
    co_return answer;
}

// Passes no item id in the event, which tells it apart from a ticket closed by voiding its last
// line.
QCoro::Task<Ticket> PosData::runVoidTicket(Ticket ticket, PosWorker authorizer, PosWorker worker,
                                           QString reason) {
    _require(authorizer, Permission::ordersVoid, refusals::voidNotAllowed(authorizer.name()));
    const Ticket saved = savedVersionOf(
        ticket.id(), QStringLiteral("Esta cuenta no está guardada: vacía el ticket en su lugar"));
    const QDateTime now = m_clock->now();
    const Ticket voided = saved.voidTicket(now, authorizer.id(), reason);
    const QList<TicketItem> newlyVoided = _newlyVoided(saved, voided);
    const QStringList ids = itemIdsOf(newlyVoided);
    const QList<KitchenOrder> orders = _voidInKitchen(ticket.id(), ids);

    auto persisted =
        m_backend->persist(TicketVoided(voided, newlyVoided, worker.id(), now, std::nullopt, orders));
    co_await std::move(persisted);
    if (disposed()) {
        co_return voided;
    }
    m_openTickets.removeIf([&ticket](const Ticket& open) { return open.id() == ticket.id(); });
    _afterKitchenVoid(orders, ids);
    notifyChanged();
    co_return voided;
}

// Returns a copy, which stays valid across an await even if m_openTickets changes. The refusal
// text comes from the caller, because the advice differs between a line and a ticket.
Ticket PosData::savedVersionOf(const QString& ticketId, const QString& refusal) const {
    const auto stored = std::find_if(m_openTickets.cbegin(), m_openTickets.cend(),
                                     [&ticketId](const Ticket& open) { return open.id() == ticketId; });
    if (stored == m_openTickets.cend()) {
        throw PosActionException(refusal);
    }
    return *stored;
}

// Picks the lines that were sent before and returns them as they stand afterwards. With a sent, b
// pending and c already voided, only a is returned, so c is not reported to the kitchen a second
// time.
QList<TicketItem> PosData::_newlyVoided(const Ticket& before, const Ticket& after) {
    QSet<QString> sent;
    for (const TicketItem& item : before.items()) {
        if (item.status() == ItemStatus::sent) {
            sent.insert(item.id());
        }
    }
    QList<TicketItem> voided;
    for (const TicketItem& item : after.items()) {
        if (sent.contains(item.id())) {
            voided.append(item);
        }
    }
    return voided;
}

// Changes nothing in memory: it returns new versions of just those orders that the void alters,
// ready to be persisted with the ticket. _afterKitchenVoid stores them later.
QList<KitchenOrder> PosData::_voidInKitchen(const QString& ticketId, const QStringList& itemIds) const {
    const QSet<QString> ids(itemIds.cbegin(), itemIds.cend());
    QList<KitchenOrder> changed;
    for (const KitchenOrder& order : kitchenOrdersOf(ticketId)) {
        const KitchenOrder voided = order.voidItems(ids);
        if (voided != order) {
            changed.append(voided);
        }
    }
    return changed;
}

// To be called once the void is persisted, with the orders from _voidInKitchen and the same item
// ids. No changed orders means no announcement and no paper.
void PosData::_afterKitchenVoid(const QList<KitchenOrder>& orders, const QStringList& itemIds) {
    if (orders.isEmpty()) {
        return;
    }
    _rememberKitchen(orders);
    m_backend->kitchenOrdersChanged();
    if (isDemo()) {
        return;
    }
    const QSet<QString> voided(itemIds.cbegin(), itemIds.cend());
    // Each order prints only the voided lines it holds. If a, b and c are voided, with a and b in
    // one order and c in another, the first slip names a and b and the second names c.
    for (const KitchenOrder& order : orders) {
        QStringList carried;
        for (const KitchenItem& item : order.items()) {
            if (voided.contains(item.id())) {
                carried.append(item.id());
            }
        }
        if (!carried.isEmpty()) {
            m_backend->kitchenPrint(KitchenPrintKind::voided, order, carried);
        }
    }
}

} // namespace tepali
