/*
 * Saves dine-in tickets to their tables, moves them between tables and sends their new lines to
 * the kitchen. The public coroutines hand a run step to _serialized; that step checks permission
 * and tables, builds the new values, awaits persist, and only then updates m_openTickets and
 * m_kitchenOrders and notifies. A refusal or a failed persist therefore leaves both collections as
 * they were. The object can be disposed or destroyed during an await, so each step looks again
 * before it touches shared state. The lookups and kitchen helpers further down read the same
 * collections, and voiding uses them too.
 */
#include "apps/tepali_pos/data/pos_data.h"

#include <algorithm>
#include <utility>

#include <QPointer>

#include "apps/tepali_pos/data/inbox/delivery_charges.h"
#include "apps/tepali_pos/data/inbox/order_inbox.h"
#include "apps/tepali_pos/data/pos_refusals.h"
#include "apps/tepali_pos/data/tickets/pos_ticket_locks.h"
#include "tepali_core/base/errors.h"

namespace tepali {

namespace {

/// Microseconds cannot be kept: a relabelled order moves its label time on by the smallest step
/// a time holds, so that the new label always wins a merge.
constexpr qint64 kLabelStepMs = 1;

// Returns a copy, so the result outlives a temporary list passed in by the caller. An unknown id
// gives nullopt, and the callers choose the fallback text.
std::optional<PosTable> tableById(const QList<PosTable>& tables, const QString& id) {
    for (const PosTable& table : tables) {
        if (table.id == id) {
            return table;
        }
    }
    return std::nullopt;
}

QSet<QString> idsOf(const QList<TicketItem>& items) {
    QSet<QString> ids;
    for (const TicketItem& item : items) {
        ids.insert(item.id());
    }
    return ids;
}

} // namespace

// Once the save has succeeded, the current ticket is dropped if it is still the one saved. A
// refusal thrown by the queued step leaves through the co_await, so the ticket then stays on the
// screen's side unchanged.
QCoro::Task<Ticket> PosData::saveToTable(Ticket ticket, PosWorker worker) {
    // Goes null if this object is destroyed while the save is awaited. The saved ticket is still
    // returned then, but no member may be used.
    const QPointer<PosData> self(this);
    auto saving = _saveQueued(std::move(ticket), std::move(worker));
    const Ticket saved = co_await std::move(saving);
    if (self) {
        _afterTicketAction(saved.id(), std::nullopt);
    }
    co_return saved;
}

QCoro::Task<Ticket> PosData::_saveQueued(Ticket ticket, PosWorker worker) {
    // The closure owns its ticket and worker, because it may run after the coroutine arguments
    // they came from have been moved or released.
    auto task = _serialized([this, ticket = std::move(ticket), worker = std::move(worker)]() {
        return runSaveToTable(ticket, worker);
    });
    co_return co_await std::move(task);
}

// Replaces the current ticket with next, or clears it and gives back its lock when next is empty.
// The id is compared first because the worker may have opened another ticket during the await: if
// A finishes saving while B is current, B must not be cleared.
void PosData::_afterTicketAction(const QString& ticketId, std::optional<Ticket> next) {
    if (disposed() || !m_currentTicket || m_currentTicket->id() != ticketId) {
        return;
    }
    if (next) {
        m_currentTicket = std::move(next);
    } else {
        m_currentTicket.reset();
        m_readOnlyReason.reset();
        // Started, not awaited, as the sale screen gives a ticket back when it leaves it.
        auto releasing = m_locks->releaseTicket();
    }
    Q_EMIT currentTicketReplaced(std::nullopt);
    notifyChanged();
}

// Unlike saveToTable, this does not touch the current ticket; the caller gets the moved ticket
// back and decides what to do with it.
QCoro::Task<Ticket> PosData::changeTables(Ticket ticket, QStringList tableIds, PosWorker worker) {
    auto task =
        _serialized([this, ticket = std::move(ticket), tableIds = std::move(tableIds),
                     worker = std::move(worker)]() { return runChangeTables(ticket, tableIds, worker); });
    co_return co_await std::move(task);
}

// The checks that can refuse come before the order number is taken, since takeOrderNumber advances
// a counter that is not rolled back. A refused save uses up no number.
QCoro::Task<Ticket> PosData::runSaveToTable(Ticket ticket, PosWorker worker) {
    _require(worker, Permission::ordersCreate, refusals::takeOrders());
    if (ticket.mode() != ServiceMode::dineIn || ticket.tableIds().isEmpty()) {
        throw PosActionException(QStringLiteral("Elige una mesa para guardar el pedido"));
    }
    if (ticket.isEmpty()) {
        throw PosActionException(QStringLiteral("El ticket está vacío"));
    }
    ensureTablesFree(ticket.id(), ticket.tableIds());

    const QDateTime now = m_clock->now();
    // Read before the ticket is put in m_openTickets below; afterwards the answer would be false
    // for a first save too.
    const bool neverSaved = !isSavedTicket(ticket.id());
    // Noted before markPendingAsSent runs. After that call the lines of this round could not be
    // told from those sent in earlier rounds.
    const QSet<QString> pendingIds = idsOf(ticket.pendingItems());
    // Any line that is no longer pending marks this as a later round. Three pending lines give
    // false; two sent lines and one pending give true, and so does one voided line beside a
    // pending one.
    const bool isAddition =
        std::any_of(ticket.items().cbegin(), ticket.items().cend(),
                    [](const TicketItem& item) { return item.status() != ItemStatus::pending; });

    Ticket saved = ticket.opened(now, worker.id());
    // A number already given is kept, so a second round for the same table goes out under the
    // number of the first.
    if (!saved.orderNumber()) {
        saved = saved.withOrderNumber(takeOrderNumber(now).format());
    }
    saved = saved.markPendingAsSent(now);
    // The lines are taken from the saved ticket rather than the one passed in, so that they carry
    // the state and time markPendingAsSent gave them.
    QList<TicketItem> sent;
    for (const TicketItem& item : saved.items()) {
        if (pendingIds.contains(item.id())) {
            sent.append(item);
        }
    }
    const std::optional<KitchenOrder> order = kitchenSend(saved, sent, isAddition, worker, now);

    auto stored = m_backend->persist(TicketSaved(saved, sent, neverSaved, now, order));
    co_await std::move(stored);
    // The ticket is already stored at this point, so it is returned as a success; only the update
    // of memory, the kitchen print and the notification are skipped.
    if (disposed()) {
        co_return saved;
    }

    afterKitchenSend(order);
    // Searched after the await, as the list may have changed in the meantime. A known ticket keeps
    // its position and a new one goes to the end.
    const auto at = std::find_if(m_openTickets.begin(), m_openTickets.end(),
                                 [&saved](const Ticket& open) { return open.id() == saved.id(); });
    if (at != m_openTickets.end()) {
        *at = saved;
    } else {
        m_openTickets.append(saved);
    }
    notifyChanged();
    co_return saved;
}

// Works on two versions of the ticket. The stored one is moved and persisted, while the caller's
// copy is moved and returned, so lines added but not yet saved stay with the caller and are not
// written as a side effect of the move.
QCoro::Task<Ticket> PosData::runChangeTables(Ticket ticket, QStringList tableIds, PosWorker worker) {
    _require(worker, Permission::ordersCreate, refusals::moveTables());
    const auto stored = std::find_if(m_openTickets.cbegin(), m_openTickets.cend(),
                                     [&ticket](const Ticket& open) { return open.id() == ticket.id(); });
    if (stored == m_openTickets.cend()) {
        throw PosActionException(QStringLiteral("Guarda la cuenta en su mesa antes de moverla"));
    }
    // The ticket's own tables do not count as taken, so going from table 1 to tables 1 and 2 needs
    // only table 2 to be free.
    ensureTablesFree(ticket.id(), tableIds);

    const Ticket moved = stored->withTables(tableIds);
    const Ticket answer = ticket.withTables(tableIds);
    const QStringList previousTables = stored->tableIds();
    const QDateTime now = m_clock->now();
    const QString label = kitchenLabel(moved);
    QList<KitchenOrder> relabelled;
    for (const KitchenOrder& order : kitchenOrdersOf(ticket.id())) {
        // An order that is ready keeps its old label, and one that already shows the new label
        // needs no change. Neither is persisted again.
        if (order.status() == KitchenStatus::ready || order.label() == label) {
            continue;
        }
        QDateTime labelAt = now;
        // The clock may stand still or run behind the last label. With a label time of
        // 12:00:00.500 and a clock at 12:00:00.500 or 12:00:00.200, the new time becomes
        // 12:00:00.501.
        if (order.labelAt() && *order.labelAt() >= now) {
            labelAt = order.labelAt()->addMSecs(kLabelStepMs);
        }
        relabelled.append(order._copy({.label = label, .labelAt = std::optional<QDateTime>(labelAt)}));
    }

    const QSet<QString> previous(previousTables.cbegin(), previousTables.cend());
    auto persisted = m_backend->persist(TicketTablesChanged(moved, previous, worker.id(), now, relabelled));
    co_await std::move(persisted);
    if (disposed()) {
        co_return answer;
    }

    // The list is searched again instead of using the iterator found earlier, which a change
    // during the await could have made invalid.
    for (Ticket& open : m_openTickets) {
        if (open.id() == moved.id()) {
            open = moved;
            break;
        }
    }
    _rememberKitchen(relabelled);
    if (!relabelled.isEmpty()) {
        m_backend->kitchenOrdersChanged();
    }
    notifyChanged();
    co_return answer;
}

// The counter is created on first use with this device's order letter. next returns a new counter
// beside the number, and the counter has to be stored back, or the following call would start from
// the same state.
OrderNumber PosData::takeOrderNumber(const QDateTime& now) {
    if (!m_orderCounter) {
        m_orderCounter = OrderNumberCounter(orderLetter());
    }
    auto [counter, number] = m_orderCounter->next(now);
    m_orderCounter = counter;
    // In demo mode the counter advances in memory alone.
    if (!isDemo()) {
        m_backend->saveOrderCounter(counter);
    }
    return number;
}

bool PosData::isSavedTicket(const QString& ticketId) const {
    return std::any_of(m_openTickets.cbegin(), m_openTickets.cend(),
                       [&ticketId](const Ticket& open) { return open.id() == ticketId; });
}

// Stops at the first match in m_openTickets; use openTicketsAt where several tickets may share the
// table.
std::optional<Ticket> PosData::openTicketAt(const QString& tableId) const {
    for (const Ticket& open : m_openTickets) {
        if (open.tableIds().contains(tableId)) {
            return open;
        }
    }
    return std::nullopt;
}

QList<Ticket> PosData::openTicketsAt(const QString& tableId) const {
    QList<Ticket> found;
    for (const Ticket& open : m_openTickets) {
        if (open.tableIds().contains(tableId)) {
            found.append(open);
        }
    }
    return found;
}

QString PosData::tableName(const QString& tableId) const {
    const std::optional<PosTable> table = tableById(tables(), tableId);
    return table ? table->name : QStringLiteral("Mesa");
}

// Keeps the order of the ids given, so tables named "A1" and "A2" give "A1 + A2". A table that
// cannot be found still takes its place as "Mesa".
QString PosData::tablesLabel(const QStringList& tableIds) const {
    const QList<PosTable> floor = tables();
    QStringList names;
    for (const QString& id : tableIds) {
        const std::optional<PosTable> table = tableById(floor, id);
        names.append(table ? table->name : QStringLiteral("Mesa"));
    }
    return names.join(QStringLiteral(" + "));
}

// Picks the text that tells the kitchen where an order goes. Without tables, the first match wins:
// delivery place, link order, eating in, customer name, plain take-away. With tables, their names
// are joined and the area may follow.
QString PosData::kitchenLabel(const Ticket& ticket) const {
    if (ticket.tableIds().isEmpty()) {
        if (const std::optional<QString> place = m_inbox->deliveryCharges().deliveryPlace(ticket.id())) {
            return *place;
        }
        if (ticket.orderNumber() && ticket.orderNumber()->startsWith(QStringLiteral("DL-"))) {
            return QStringLiteral("Pedido por enlace");
        }
        if (ticket.mode() == ServiceMode::dineIn) {
            return QStringLiteral("Comer aquí");
        }
        if (ticket.customerName()) {
            return QStringLiteral("Para llevar · ") + *ticket.customerName();
        }
        return QStringLiteral("Para llevar");
    }
    QString label = tablesLabel(ticket.tableIds());
    const QList<PosTable> floor = tables();
    QSet<QString> areas;
    bool missingArea = false;
    for (const QString& id : ticket.tableIds()) {
        const std::optional<PosTable> table = tableById(floor, id);
        if (table && table->areaName) {
            areas.insert(*table->areaName);
        } else {
            missingArea = true;
        }
    }
    // The area is added only if each table was found with one and they all agree. Two tables in
    // "Terraza" end in " — Terraza"; one in "Terraza" and one in "Interior", or one without an
    // area, get no ending.
    if (!missingArea && areas.size() == 1 && !areas.cbegin()->isEmpty()) {
        label += QStringLiteral(" — ") + *areas.cbegin();
    }
    return label;
}

// Follows the conditions of kitchenLabel: a ticket with tables, a delivery place or a "DL-" number
// is labelled by those, and the customer name would not appear. Change the two together.
bool PosData::takesCustomerName(const Ticket& ticket) const {
    return ticket.isOpen() && ticket.mode() == ServiceMode::takeAway && ticket.tableIds().isEmpty() &&
           !m_inbox->deliveryCharges().deliveryPlace(ticket.id()) &&
           !(ticket.orderNumber() && ticket.orderNumber()->startsWith(QStringLiteral("DL-")));
}

std::optional<QString> PosData::categoryIdOfProduct(const QString& productId) const {
    for (const Product& product : products()) {
        if (product.id() == productId) {
            return product.categoryId();
        }
    }
    return std::nullopt;
}

std::optional<ProductCategory> PosData::categoryOf(const QString& categoryId) const {
    for (const ProductCategory& category : categories()) {
        if (category.id() == categoryId) {
            return category;
        }
    }
    return std::nullopt;
}

// Collects the ticket's orders from the map and returns them with the earliest sent first.
QList<KitchenOrder> PosData::kitchenOrdersOf(const QString& ticketId) const {
    QList<KitchenOrder> orders;
    for (const KitchenOrder& order : m_kitchenOrders) {
        if (order.ticketId() == ticketId) {
            orders.append(order);
        }
    }
    // Ties broken by id, so that the order never depends on how the map happens to iterate.
    std::sort(orders.begin(), orders.end(), [](const KitchenOrder& a, const KitchenOrder& b) {
        return a.sentAt() != b.sentAt() ? a.sentAt() < b.sentAt() : a.id() < b.id();
    });
    return orders;
}

// Orders for which forScreen gives nothing are left out of the summary. With output set to
// "printer" no category filter is handed over.
std::optional<KitchenStatus> PosData::kitchenStatusOf(const QString& ticketId) const {
    const std::optional<QSet<QString>> screen =
        kitchenOutput() != QStringLiteral("printer") ? kitchenScreenCategories() : std::nullopt;
    QList<KitchenOrder> handled;
    for (const KitchenOrder& order : kitchenOrdersOf(ticketId)) {
        if (const std::optional<KitchenOrder> shown = order.forScreen(screen)) {
            handled.append(*shown);
        }
    }
    return KitchenOrder::summarize(handled);
}

// An order already known is merged with the incoming one instead of being overwritten, so the
// order in which versions arrive is left to mergedWith. The merged value is complete before insert
// runs, which keeps the iterator valid while it is read.
void PosData::_rememberKitchen(const QList<KitchenOrder>& orders) {
    for (const KitchenOrder& order : orders) {
        const auto known = m_kitchenOrders.constFind(order.id());
        m_kitchenOrders.insert(order.id(),
                               known == m_kitchenOrders.cend() ? order : known->mergedWith(order));
    }
}

// Only builds the order; nothing is stored or printed here. The caller persists the result with
// the ticket and passes it to afterKitchenSend, which accepts an empty one.
std::optional<KitchenOrder> PosData::kitchenSend(const Ticket& ticket, const QList<TicketItem>& sent,
                                                 bool isAddition, const PosWorker& worker,
                                                 const QDateTime& now) const {
    return KitchenOrder::send({
        .at = now,
        .categoryOf = [this](const QString& productId) { return categoryIdOfProduct(productId); },
        .deviceId = deviceId(),
        .id = newId(),
        .isAddition = isAddition,
        .items = sent,
        .label = kitchenLabel(ticket),
        .sentBy = worker.id(),
        .sentByName = worker.name(),
        .ticket = ticket,
    });
}

// To be called after persist has succeeded, as paper cannot be taken back. An empty order means
// there is nothing to remember, announce or print.
void PosData::afterKitchenSend(const std::optional<KitchenOrder>& order) {
    if (!order) {
        return;
    }
    _rememberKitchen({*order});
    m_backend->kitchenOrdersChanged();
    if (!isDemo()) {
        m_backend->kitchenPrint(KitchenPrintKind::order, *order, {});
    }
}

// Throws on the first table held by another open ticket and names that table in the message. An
// empty list of tables passes.
void PosData::ensureTablesFree(const QString& ticketId, const QStringList& tableIds) const {
    for (const Ticket& other : m_openTickets) {
        if (other.id() == ticketId) {
            continue;
        }
        for (const QString& tableId : tableIds) {
            if (other.tableIds().contains(tableId)) {
                throw PosActionException(tableName(tableId) + QStringLiteral(" ya tiene una cuenta abierta"));
            }
        }
    }
}

} // namespace tepali
