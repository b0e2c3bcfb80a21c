/*
 * Saves an order at its tables and moves an account to other ones. The public coroutines hand the
 * work to the context's _serialized and, once it is done, pass the ticket they were given to
 * _afterTicketAction; the run coroutines do the work itself. Those check, persist and only then
 * change the open tickets, so a refusal or a write that throws leaves the open tickets as they
 * were. The model may be gone after an await, so a QPointer to it is tested before a member is
 * touched.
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

/// Microseconds cannot be kept: a relabelled order moves its label time on by the smallest step
/// a time holds, so that the new label always wins a merge.
constexpr qint64 kLabelStepMs = 1;

QSet<QString> idsOf(const QList<TicketItem>& items) {
    QSet<QString> ids;
    for (const TicketItem& item : items) {
        ids.insert(item.id());
    }
    return ids;
}

} // namespace

QCoro::Task<Ticket> PosTickets::saveToTable(Ticket ticket, PosWorker worker) {
    const QPointer<PosTickets> self(this);
    // Copied before the ticket is moved into the queue: _afterTicketAction needs it as the caller
    // handed it over, not as saved.
    const Ticket started = ticket;
    auto saving = _saveQueued(std::move(ticket), std::move(worker));
    const Ticket saved = co_await std::move(saving);
    if (self) {
        _afterTicketAction(started, std::nullopt);
    }
    co_return saved;
}

QCoro::Task<Ticket> PosTickets::_saveQueued(Ticket ticket, PosWorker worker) {
    // The lambda is no coroutine itself: runSaveToTable takes its parameters by value, so the
    // running save holds its own copies of the ticket and the worker.
    auto task = m_context._serialized([this, ticket = std::move(ticket), worker = std::move(worker)]() {
        return runSaveToTable(ticket, worker);
    });
    co_return co_await std::move(task);
}

QCoro::Task<Ticket> PosTickets::changeTables(Ticket ticket, QStringList tableIds, PosWorker worker) {
    const QPointer<PosTickets> self(this);
    const Ticket started = ticket;
    auto task = m_context._serialized(
        [this, ticket = std::move(ticket), tableIds = std::move(tableIds), worker = std::move(worker)]() {
            return runChangeTables(ticket, tableIds, worker);
        });
    const Ticket moved = co_await std::move(task);
    if (self) {
        _afterTicketAction(started, moved);
    }
    co_return moved;
}

// Goes through the same _serialized as saves and moves, so the copy is laid over the stored
// account in turn with them, not between their steps.
QCoro::Task<Ticket> PosTickets::accountInTurn(Ticket copy) {
    auto task = m_context._serialized(
        [this, copy = std::move(copy)]() -> QCoro::Task<Ticket> { co_return onStoredAccount(copy); });
    co_return co_await std::move(task);
}

QCoro::Task<Ticket> PosTickets::runSaveToTable(Ticket copy, PosWorker worker) {
    ModelContext::_require(worker, Permission::ordersCreate, refusals::takeOrders());
    const Ticket ticket = onStoredAccount(copy, CopiedPlace::refused);
    if (ticket.mode() != ServiceMode::dineIn || ticket.tableIds().isEmpty()) {
        throw PosActionException(QStringLiteral("Elige una mesa para guardar el pedido"));
    }
    if (ticket.isEmpty()) {
        throw PosActionException(QStringLiteral("El ticket está vacío"));
    }
    ensureTablesFree(ticket.id(), ticket.tableIds());

    const QDateTime now = m_context.clock()->now();
    // This and the pending ids are read before the ticket is changed: once marked as sent, the new
    // lines can no longer be told from the old ones.
    const bool neverSaved = !isSavedTicket(ticket.id());
    const QSet<QString> pendingIds = idsOf(ticket.pendingItems());
    // One line past pending is enough, a voided one included. With l1 sent and l4 pending this is
    // an addition that sends l4 alone.
    const bool isAddition =
        std::any_of(ticket.items().cbegin(), ticket.items().cend(),
                    [](const TicketItem& item) { return item.status() != ItemStatus::pending; });

    Ticket saved = ticket.opened(now, worker.id());
    // An account saved before keeps its number. A new one is taken after the refusals above, so a
    // refused save uses none up.
    if (!saved.orderNumber()) {
        saved = saved.withOrderNumber(takeOrderNumber(now).format());
    }
    saved = saved.markPendingAsSent(now);
    // Picked from the saved ticket, not from the pending lines themselves, so that they carry
    // their state after being sent.
    QList<TicketItem> sent;
    for (const TicketItem& item : saved.items()) {
        if (pendingIds.contains(item.id())) {
            sent.append(item);
        }
    }
    const std::optional<KitchenOrder> order = kitchenSend(saved, sent, isAddition, worker, now);

    const QPointer<PosTickets> self(this);
    auto stored = m_store.persist(TicketSaved(saved, sent, neverSaved, now, order));
    co_await std::move(stored);
    // The write has gone through by now, so the caller still gets the saved ticket. The pointer is
    // tested first because m_context is itself a member.
    if (!self || m_context.disposed()) {
        co_return saved;
    }

    m_kitchen.afterKitchenSend(order);
    m_openTickets.put(saved);
    notifyChanged();
    co_return saved;
}

QCoro::Task<Ticket> PosTickets::runChangeTables(Ticket ticket, QStringList tableIds, PosWorker worker) {
    ModelContext::_require(worker, Permission::ordersCreate, refusals::moveTables());
    const Ticket stored =
        savedVersionOf(ticket.id(), QStringLiteral("Guarda la cuenta en su mesa antes de moverla"));
    // The account's own id goes along, as it may already sit at one of the tables asked for: s-2
    // may become s-2 and s-1.
    ensureTablesFree(ticket.id(), tableIds);

    const Ticket moved = stored.withTables(tableIds);
    // The caller's unsaved lines stay on its ticket, over the account as stored.
    const Ticket answer = onStoredAccount(ticket).withTables(tableIds);
    const QStringList previousTables = stored.tableIds();
    const QDateTime now = m_context.clock()->now();
    const QString label = kitchenLabel(moved);
    QList<KitchenOrder> relabelled;
    for (const KitchenOrder& order : m_kitchen.kitchenOrdersOf(ticket.id())) {
        // Ready orders keep the label they had, and an order that already bears the new label
        // keeps its label time.
        if (order.status() == KitchenStatus::ready || order.label() == label) {
            continue;
        }
        QDateTime labelAt = now;
        // An order labelled at or after the present time moves on from its own time: with now at
        // 12:00:00.000 and a label of 12:00:05.000, the new one is 12:00:05.001.
        if (order.labelAt() && *order.labelAt() >= now) {
            labelAt = order.labelAt()->addMSecs(kLabelStepMs);
        }
        relabelled.append(order._copy({.label = label, .labelAt = std::optional<QDateTime>(labelAt)}));
    }

    const QSet<QString> previous(previousTables.cbegin(), previousTables.cend());
    const QPointer<PosTickets> self(this);
    auto persisted = m_store.persist(TicketTablesChanged(moved, previous, worker.id(), now, relabelled));
    co_await std::move(persisted);
    if (!self || m_context.disposed()) {
        co_return answer;
    }

    // The moved account is kept without the caller's unsaved lines: with l1 stored and l4 unsaved,
    // this holds l1 while the answer holds both.
    m_openTickets.replace(moved);
    m_kitchen._rememberChanged(relabelled);
    notifyChanged();
    co_return answer;
}

} // namespace tepali
