/*
 * Voids one line of an account or the account as a whole, under the permission of an authorizer
 * who may differ from the worker acting. The public coroutines queue the work and tell
 * _afterTicketAction what is left of the ticket, if anything. The run coroutines start from the
 * stored account, work out its voided form and the kitchen orders concerned, persist both together
 * and only then update the open tickets and the kitchen. A void that leaves the caller's ticket
 * without lines closes the account.
 */
#include "apps/tepali_pos/data/tickets/pos_tickets.h"

#include <algorithm>
#include <utility>

#include <QPointer>
#include <QSet>

#include "apps/tepali_pos/data/kitchen/pos_kitchen.h"
#include "apps/tepali_pos/data/business/business_backend.h"
#include "apps/tepali_pos/data/context/model_context.h"
#include "apps/tepali_pos/data/context/pos_refusals.h"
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

QCoro::Task<std::optional<Ticket>> PosTickets::voidItem(Ticket ticket, QString itemId, PosWorker authorizer,
                                                        PosWorker worker, QString reason) {
    const Ticket started = ticket;
    const QPointer<PosTickets> self(this);
    auto task = m_context._serialized(
        [this, ticket = std::move(ticket), itemId = std::move(itemId), authorizer = std::move(authorizer),
         worker = std::move(worker),
         reason = std::move(reason)]() { return runVoidItem(ticket, itemId, authorizer, worker, reason); });
    const std::optional<Ticket> answer = co_await std::move(task);
    if (self) {
        // The answer is none when the void closed the account, and otherwise the ticket that is to
        // take the place of the one it started from.
        _afterTicketAction(started, answer);
    }
    co_return answer;
}

QCoro::Task<Ticket> PosTickets::voidTicket(Ticket ticket, PosWorker authorizer, PosWorker worker,
                                           QString reason) {
    const QPointer<PosTickets> self(this);
    const Ticket started = ticket;
    auto task = m_context._serialized(
        [this, ticket = std::move(ticket), authorizer = std::move(authorizer), worker = std::move(worker),
         reason = std::move(reason)]() { return runVoidTicket(ticket, authorizer, worker, reason); });
    const Ticket voided = co_await std::move(task);
    if (self) {
        _afterTicketAction(started, std::nullopt);
    }
    co_return voided;
}

QCoro::Task<std::optional<Ticket>> PosTickets::runVoidItem(Ticket ticket, QString itemId,
                                                           PosWorker authorizer, PosWorker worker,
                                                           QString reason) {
    // The permission is asked of the authorizer, whose id also goes on the void; the worker's id
    // is only passed on with the stored change.
    ModelContext::_require(authorizer, Permission::ordersVoid, refusals::voidNotAllowed(authorizer.name()));
    const Ticket saved =
        savedVersionOf(ticket.id(), QStringLiteral("Solo se anulan productos de una cuenta guardada"));
    const QDateTime now = m_context.clock()->now();
    const Ticket savedWithVoid = saved.voidItem(itemId, now, authorizer.id(), reason);
    // The caller's unsaved lines stay on its ticket, over the account as stored.
    const Ticket answer = onStoredAccount(ticket).voidItem(itemId, now, authorizer.id(), reason);

    // Judged on the caller's ticket, so unsaved lines keep the account open. With l1 stored and l4
    // unsaved, voiding l1 leaves l4 and voids just that line; without l4 the whole account is
    // closed.
    if (answer.isEmpty()) {
        // Starts from the account before the line's void. From savedWithVoid, the line asked for
        // would no longer count as sent, and _newlyVoided would leave it out of what the kitchen
        // is told.
        const Ticket voided = saved.voidTicket(now, authorizer.id(), reason);
        const QList<TicketItem> newlyVoided = _newlyVoided(saved, voided);
        const QStringList ids = itemIdsOf(newlyVoided);
        const QList<KitchenOrder> orders = m_kitchen._voidInKitchen(ticket.id(), ids);
        const QPointer<PosTickets> self(this);
        auto persisted = m_store.persist(TicketVoided(voided, newlyVoided, worker.id(), now, itemId, orders));
        co_await std::move(persisted);
        // The void is already stored, so the caller gets the same answer even when there is no
        // model left to update.
        if (!self || m_context.disposed()) {
            co_return std::nullopt;
        }
        _closeAccount(voided, TicketStatus::voided);
        m_kitchen._afterKitchenVoid(orders, ids);
        notifyChanged();
        co_return std::nullopt;
    }

    // Looked up in the account after the void, so that the stored change carries the line in its
    // voided state.
    const auto line = std::find_if(savedWithVoid.items().cbegin(), savedWithVoid.items().cend(),
                                   [&itemId](const TicketItem& item) { return item.id() == itemId; });
    const QList<KitchenOrder> orders = m_kitchen._voidInKitchen(ticket.id(), {itemId});
    const QPointer<PosTickets> self(this);
    auto persisted = m_store.persist(ItemVoided(savedWithVoid, *line, worker.id(), now, orders));
    co_await std::move(persisted);
    if (!self || m_context.disposed()) {
        co_return answer;
    }
    // The open account gets the stored lines alone, while the caller's answer keeps its unsaved
    // ones.
    m_openTickets.replace(savedWithVoid);
    m_kitchen._afterKitchenVoid(orders, {itemId});
    notifyChanged();
    co_return answer;
}

// Only the id of the caller's ticket is used: its unsaved lines are neither stored nor part of the
// returned account.
QCoro::Task<Ticket> PosTickets::runVoidTicket(Ticket ticket, PosWorker authorizer, PosWorker worker,
                                              QString reason) {
    ModelContext::_require(authorizer, Permission::ordersVoid, refusals::voidNotAllowed(authorizer.name()));
    const Ticket saved = savedVersionOf(
        ticket.id(), QStringLiteral("Esta cuenta no está guardada: vacía el ticket en su lugar"));
    const QDateTime now = m_context.clock()->now();
    const Ticket voided = saved.voidTicket(now, authorizer.id(), reason);
    const QList<TicketItem> newlyVoided = _newlyVoided(saved, voided);
    const QStringList ids = itemIdsOf(newlyVoided);
    const QList<KitchenOrder> orders = m_kitchen._voidInKitchen(ticket.id(), ids);

    const QPointer<PosTickets> self(this);
    auto persisted =
        m_store.persist(TicketVoided(voided, newlyVoided, worker.id(), now, std::nullopt, orders));
    co_await std::move(persisted);
    if (!self || m_context.disposed()) {
        co_return voided;
    }
    _closeAccount(voided, TicketStatus::voided);
    m_kitchen._afterKitchenVoid(orders, ids);
    notifyChanged();
    co_return voided;
}

// Returns a copy of the open account, so a caller can hold it across an await while the open
// tickets change. For an account that is not open, refuseClosed gets the first word, so that a
// closed one is refused as closed; the caller's own text is thrown if that returns.
Ticket PosTickets::savedVersionOf(const QString& ticketId, const QString& refusal) const {
    const Ticket* stored = m_openTickets.find(ticketId);
    if (stored == nullptr) {
        refuseClosed(ticketId);
        throw PosActionException(refusal);
    }
    return *stored;
}

// Gives the lines that were sent before, in their state after the void. With l1 sent, l2 voided
// earlier and l3 pending, only l1 is returned. The status afterwards is not looked at, so this
// fits a void of the whole account, not of one line.
QList<TicketItem> PosTickets::_newlyVoided(const Ticket& before, const Ticket& after) {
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

} // namespace tepali
