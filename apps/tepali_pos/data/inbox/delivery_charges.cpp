/*
 * Links the orders that arrive by link to the sales that charge them, and reports each charge to
 * the server. Loading an order asks the server first and then puts a take-away ticket in the
 * editor; once that ticket is charged, the order passes from the loaded orders to the pending
 * registrations. A pending one stays until the server answers, so later retries find it, and one
 * attempt runs per order at a time. Charges are also recognised by order number and time, without
 * the order having been loaded. The inbox may end during a wait, so a guarded pointer to it is
 * checked before members are used again.
 */
#include "apps/tepali_pos/data/inbox/delivery_charges.h"

#include <algorithm>
#include <functional>
#include <utility>

#include <QDeadlineTimer>
#include <QPointer>

#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/data/inbox/order_inbox.h"
#include "apps/tepali_pos/data/business/business_backend.h"
#include "apps/tepali_pos/data/context/model_context.h"
#include "apps/tepali_pos/data/context/pos_error.h"
#include "apps/tepali_pos/data/context/pos_refusals.h"
#include "apps/tepali_pos/data/tickets/pos_ticket_locks.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/data/tickets/ticket_editor.h"
#include "apps/tepali_pos/data/printing/pos_printers.h"
#include "tepali_core/base/errors.h"
#include "tepali_data/async/signal_wait.h"
#include "tepali_data/logging/log_categories.h"

namespace tepali {

namespace {

/// A sale made this long before a link order's date, on the same day, still charged it: the cashier
/// may have charged the customer before the order reached the inbox.
constexpr qint64 kEarlySaleSeconds = 30 * 60;

// The answer's state that picks the ending of the notice in _takeDelivery.
const QString kRejected = QStringLiteral("rejected");
// Compared with the start of the text from describePosError to recognise a lost connection, so
// both texts have to change together.
const QString kOffline = QStringLiteral("Sin internet");

/// Waits for the registration to end, never raising.
QCoro::Task<> settled(std::shared_ptr<TaskOutcome<void>> outcome,
                      std::optional<std::chrono::milliseconds> limit = std::nullopt) {
    // The flag comes first because the signal is emitted once: whoever starts waiting after it
    // would miss it.
    if (!outcome->done) {
        co_await signalOf(&outcome->signal, &TaskSettled::settled, limit);
    }
}

} // namespace

DeliveryCharges::DeliveryCharges(OrderInbox& inbox, ModelContext& context, BusinessBackend& business,
                                 InboxBackend& backend, PosCash& cash, PosTickets& tickets,
                                 PosTicketLocks& locks, PosPrinters& printers)
    : m_inbox(inbox)
    , m_context(context)
    , m_business(business)
    , m_cash(cash)
    , m_tickets(tickets)
    , m_locks(locks)
    , m_printers(printers)
    , m_backend(backend) {}

QCoro::Task<Ticket> DeliveryCharges::loadDeliveryOrder(DeliveryOrder order, PosWorker worker) {
    ModelContext::_require(worker, Permission::paymentsRegister, refusals::loadOrderForCharging());
    PosTickets& tickets = m_tickets;
    TicketEditor& editor = tickets.editor();
    if (editor.ticket()) {
        // Loading the order that is already in the editor keeps that ticket as it stands and only
        // brings the sale screen forward, without asking the server or making a second ticket.
        const auto loaded = m_deliveryLoaded.constFind(editor.ticket()->id());
        if (loaded != m_deliveryLoaded.cend() && loaded->id() == order.id()) {
            if (!m_context.disposed()) {
                Q_EMIT tickets.goHomeAsked();
            }
            m_inbox.notifyChanged();
            const Ticket current = *editor.ticket();
            co_return current;
        }
        // Refused before the server is asked, so no load is reported for an order that never
        // reaches the editor.
        if (editor.hasUnsavedWork()) {
            throw PosActionException(
                QStringLiteral("Termina o vacía la cuenta que estás armando antes de cargar el pedido"));
        }
    }

    const QPointer<OrderInbox> owner(&m_inbox);
    // Holds its own copies of the ids, and stays a local of this coroutine so that it lives until
    // the awaited call ends.
    const std::function<QCoro::Task<DeliveryAnswer>()> step = [this, id = order.id(),
                                                               workerId = worker.id()] {
        return m_backend.loadDeliveryOnServer(id, workerId);
    };
    auto call = m_inbox._deliveryCall(order, step);
    co_await std::move(call);
    // The server may have answered already, but without the inbox there is nowhere to put the
    // ticket, so the caller gets an error instead.
    if (!owner) {
        throw StateError(QStringLiteral("Se cerró el punto de venta antes de terminar: inténtalo otra vez"));
    }
    m_inbox.markSeenHere(order.id());
    // Started without waiting: the ticket below is built from the order passed in, not from what
    // the poll brings.
    m_inbox.pollDeliveryOrders();

    // The order number on the ticket matters later: it is how a sale is matched to its order and
    // how dropRejected recognises the ticket.
    Ticket ticket(Ticket::Fields{
        .id = m_context.newId(),
        .mode = ServiceMode::takeAway,
        .orderNumber = order.number(),
    });
    const QList<Product> current = m_business.products();
    QStringList soldOut;
    for (const QrOrderLine& line : order.lines()) {
        ticket = ticket.addItem(line.toTicketItem(m_context.newId(), worker.id()));
        // A sold-out line is still added and its name goes into the notice, leaving the decision
        // to the cashier. Stock counts for tracked products alone; the others depend on being
        // available.
        for (const Product& product : current) {
            if (product.id() == line.productId() &&
                (!product.available() || (product.trackStock() && product.stockQty() < 1))) {
                soldOut.append(line.name());
                break;
            }
        }
    }
    // A saved ticket gives up its lock before another ticket takes its place in the editor. An
    // unsaved one skips this step.
    if (editor.ticket() && tickets.isSavedTicket(editor.ticket()->id())) {
        auto release = m_locks.releaseTicket();
        co_await std::move(release);
        // Unlike after the server call, this ends without an error: the ticket is answered but
        // neither recorded nor shown.
        if (!owner) {
            co_return ticket;
        }
    }
    // deliveryCharged looks the order up by this ticket id, so the entry has to exist before the
    // ticket is in the editor and can be charged.
    m_deliveryLoaded.insert(ticket.id(), order);
    tickets.keepDeliveryPlace(ticket.id(), order.place());
    const QString notice =
        soldOut.isEmpty() ? QStringLiteral("Pedido ") + order.number() + QStringLiteral(" de ") +
                                order.customer() + QStringLiteral(" cargado: cóbralo cuando llegue el pago")
                          : QStringLiteral("Pedido ") + order.number() + QStringLiteral(" cargado. Ojo: ") +
                                soldOut.join(QStringLiteral(", ")) + QStringLiteral(" figura agotado");
    editor._replace(ticket, notice);
    if (!m_context.disposed()) {
        Q_EMIT tickets.goHomeAsked();
    }
    m_inbox._deliveryChanged();
    co_return ticket;
}

bool DeliveryCharges::deliveryLoadedHere(const DeliveryOrder& order) const {
    // The entries are keyed by ticket, so finding an order means going through the values.
    return std::any_of(m_deliveryLoaded.cbegin(), m_deliveryLoaded.cend(),
                       [&order](const DeliveryOrder& loaded) { return loaded.id() == order.id(); });
}

void DeliveryCharges::dropRejected(const DeliveryOrder& order) {
    // From here on, charging a ticket made from this order finds no entry in deliveryCharged and
    // records no pending registration.
    m_deliveryLoaded.removeIf([&order](const auto& entry) { return entry.value().id() == order.id(); });
    PosTickets& tickets = m_tickets;
    TicketEditor& editor = tickets.editor();
    // Compared by order number because the entry that linked ticket and order has just been
    // removed. A saved ticket is left in the editor.
    if (editor.ticket() && editor.ticket()->orderNumber() == order.number() &&
        !tickets.isSavedTicket(editor.ticket()->id())) {
        editor._replace(std::nullopt, QStringLiteral("Pedido ") + order.number() +
                                          QStringLiteral(" descartado: se quitó de la venta"));
        m_inbox.notifyChanged();
    }
}

// Knows the orders that went through deliveryCharged; a sale matched by number and time alone is
// not found here.
std::optional<DeliveryOrder> DeliveryCharges::deliveryOrderForSale(const ClosedSale& sale) const {
    const auto found = m_deliveryBySale.constFind(sale.ticket().id());
    return found != m_deliveryBySale.cend() ? std::optional<DeliveryOrder>(*found) : std::nullopt;
}

void DeliveryCharges::deliveryCharged(const QString& chargedTicketId, const ClosedSale& sale,
                                      const PosWorker& worker) {
    // The lookup uses the id of the ticket that was charged, while what is stored below uses the
    // id of the sale's ticket; the two come in separately and may differ. Tickets that hold no
    // loaded order end here.
    const auto loaded = m_deliveryLoaded.constFind(chargedTicketId);
    if (loaded == m_deliveryLoaded.cend()) {
        return;
    }
    // Copied because the erase that follows destroys the entry it is read from.
    const DeliveryOrder order = *loaded;
    m_deliveryLoaded.erase(loaded);
    const QString ticketId = sale.ticket().id();
    m_deliveryBySale.insert(ticketId, order);
    // Written before any call to the server, so a registration that fails or never starts is still
    // there for the retries and for deliveryUnlinkBlocker.
    m_deliveryPending.insert(order.id(), PendingDeliveryRegistration{order, ticketId, worker.id()});
    const std::optional<QString> payment =
        order.payment() ? std::optional<QString>(codeOf(*order.payment())) : std::nullopt;
    m_context.audit(AuditEntry::deliveryRegistered(m_context.newId(), m_context.clock()->now(), ticketId,
                                                   worker.id(), order.number(), order.id(),
                                                   sale.receipt().total(), payment));
    m_inbox._deliveryChanged();
}

QCoro::Task<> DeliveryCharges::printAndRegisterDelivery(DeliveryOrder order, ClosedSale sale,
                                                        QString workerId) {
    const QString ticketId = sale.ticket().id();
    const QPointer<OrderInbox> owner(&m_inbox);
    // A demonstration goes through the slip even without a receipt printer.
    if (m_printers.receiptPrinter() || m_business.isDemo()) {
        // The failure is kept instead of handled in the catch, so that the check of the inbox
        // comes before the printers are used again, whichever way the printing ended.
        std::exception_ptr failure;
        try {
            auto slip = m_printers.printDeliverySlip(order, sale);
            co_await std::move(slip);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!owner) {
            co_return;
        }
        if (failure) {
            m_printers.notifyPrintProblem(QStringLiteral("No se imprimió la hoja del pedido ") +
                                          order.number() + QStringLiteral(": ") + describePosError(failure));
        }
    }
    // Reached after a failed slip too: a printer problem must not keep the charge from the server.
    auto registration = _registerDelivery(order, ticketId, workerId);
    co_await std::move(registration);
}

std::optional<ClosedSale> DeliveryCharges::deliverySale(const DeliveryOrder& order) const {
    QList<ClosedSale> numbered;
    // The number alone does not settle the match: _chargeOf also compares the times.
    for (const ClosedSale& sale : m_cash.sales()) {
        if (sale.ticket().orderNumber() == order.number()) {
            numbered.append(sale);
        }
    }
    return _chargeOf(order, numbered);
}

QHash<QString, ClosedSale> DeliveryCharges::chargedSales(const QList<DeliveryOrder>& orders) const {
    // Grouping first means the cash's sales are gone through once for the whole list, not once per
    // order.
    const QHash<QString, QList<ClosedSale>> byNumber = _salesByOrderNumber(orders);
    QHash<QString, ClosedSale> charged;
    for (const DeliveryOrder& order : orders) {
        if (const std::optional<ClosedSale> sale = _chargeOf(order, byNumber.value(order.number()))) {
            charged.insert(order.id(), *sale);
        }
    }
    return charged;
}

QHash<QString, QList<ClosedSale>>
DeliveryCharges::_salesByOrderNumber(const QList<DeliveryOrder>& orders) const {
    QSet<QString> numbers;
    numbers.reserve(orders.size());
    for (const DeliveryOrder& order : orders) {
        numbers.insert(order.number());
    }
    QHash<QString, QList<ClosedSale>> byNumber;
    for (const ClosedSale& sale : m_cash.sales()) {
        const std::optional<QString>& number = sale.ticket().orderNumber();
        // Drops sales without an order number and those whose number no listed order has. The rest
        // keep the cash's order, which decides which match _chargeOf finds first.
        if (number && numbers.contains(*number)) {
            byNumber[*number].append(sale);
        }
    }
    return byNumber;
}

std::optional<ClosedSale> DeliveryCharges::_chargeOf(const DeliveryOrder& order,
                                                     const QList<ClosedSale>& sales) {
    const QDateTime placed = order.date();
    const QDate placedDay = placed.toLocalTime().date();
    for (const ClosedSale& sale : sales) {
        const QDateTime created = sale.receipt().createdAt();
        const bool after = created > placed;
        // For an order placed at 12:00, a sale at 11:40 is 1200 seconds early and counts, while
        // one at 11:30 is exactly 1800 and does not. For an order at 00:10, a sale at 23:55 is
        // close enough but falls on the day before, so it does not count. A sale at the very same
        // second gets in here, as it is not later than the order.
        const bool justBefore =
            created.secsTo(placed) < kEarlySaleSeconds && created.toLocalTime().date() == placedDay;
        if (after || justBefore) {
            // The first match in the list wins; later sales with the same number are not compared.
            return sale;
        }
    }
    return std::nullopt;
}

QCoro::Task<> DeliveryCharges::_registerDelivery(DeliveryOrder order, QString ticketId, QString workerId) {
    // A second caller for the same order finds the running attempt and waits for it instead of
    // sending another.
    std::shared_ptr<TaskOutcome<void>> outcome = m_deliveryRegistrations.value(order.id());
    if (!outcome) {
        outcome = std::make_shared<TaskOutcome<void>>();
        // Entered before the attempt starts, because a task runs at once up to its first wait and
        // could otherwise finish before it was listed.
        m_deliveryRegistrations.insert(order.id(), outcome);
        // Taken now because the order is moved into the attempt on the next line.
        const QString orderId = order.id();
        auto attempt = _takeDelivery(std::move(order), std::move(ticketId), std::move(workerId));
        // Not awaited, so the attempt goes on even if those waiting for it give up at their limit.
        trackRegistration(orderId, std::move(attempt), outcome);
    }
    auto waited = settled(outcome);
    co_await std::move(waited);
}

QCoro::Task<> DeliveryCharges::trackRegistration(QString orderId, QCoro::Task<> attempt,
                                                 std::shared_ptr<TaskOutcome<void>> outcome) {
    const QPointer<OrderInbox> owner(&m_inbox);
    co_await std::move(attempt);
    // Compares the outcome itself, so the entry is removed only while it still belongs to this
    // attempt.
    if (owner && m_deliveryRegistrations.value(orderId) == outcome) {
        m_deliveryRegistrations.remove(orderId);
    }
    // Done even when the inbox is gone, since the outcome is shared with the waiters and they must
    // still wake. The flag is set before the signal for those who begin to wait later.
    outcome->done = true;
    Q_EMIT outcome->signal.settled();
}

QCoro::Task<> DeliveryCharges::_takeDelivery(DeliveryOrder order, QString ticketId, QString workerId) {
    // Something else is already working on this order. The pending entry stays, so a later retry
    // can take it up.
    if (!m_inbox.takeBusy(order.id())) {
        co_return;
    }
    const QPointer<OrderInbox> owner(&m_inbox);
    std::exception_ptr failure;
    std::optional<DeliveryAnswer> answer;
    try {
        auto take = m_backend.takeDeliveryOnServer(order.id(), ticketId, workerId);
        answer.emplace(co_await std::move(take));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!owner) {
        co_return;
    }
    // Any answer settles the registration, even a refusal: the order leaves the pending ones and
    // the cashier is told. Only a call that failed is left to retry.
    if (answer) {
        m_inbox.forgetRegistered(order.id());
        m_deliveryPending.remove(order.id());
        if (!answer->ok()) {
            // A rejected order was charged here all the same, so the cashier has to act on the
            // sale; for other refusals the doubt is a double charge.
            const QString tail =
                answer->state() == kRejected
                    ? QStringLiteral("), pero se cobró aquí: avísale al cliente o anula la venta")
                    : QStringLiteral("). Revisa que no se haya cobrado dos veces");
            m_inbox.raiseDeliveryNotice(QStringLiteral("Ojo: ") + answer->problem() + QStringLiteral(" (") +
                                        order.number() + tail);
        }
    } else {
        const QString message = describePosError(failure);
        // Offline, nobody is told: the registration waits for the connection, and the log says so.
        qCWarning(posLog).noquote() << "El pedido" << order.number()
                                    << "no se registró en el servidor, se reintenta:" << message;
        // The set limits this to one notice per order, however many retries fail; the log line
        // above is written each time.
        if (!message.startsWith(kOffline) && !m_deliveryTaken.contains(order.id())) {
            m_deliveryTaken.insert(order.id());
            m_inbox.raiseDeliveryNotice(QStringLiteral("No se pudo registrar el pedido ") + order.number() +
                                        QStringLiteral(" en el servidor: ") + message +
                                        QStringLiteral(". Se reintenta solo"));
        }
    }
    // Shared by both outcomes, so that a failed order can be tried again. With the inbox gone
    // there is no mark left to clear.
    m_inbox.releaseBusy(order.id());
}

QList<std::pair<DeliveryOrder, ClosedSale>> DeliveryCharges::_deliveryChargedHere() const {
    QList<std::pair<DeliveryOrder, ClosedSale>> charged;
    const std::optional<QString> series = m_business.receiptSeries();
    // Without a series of its own, this point of sale cannot tell its sales from others, so none
    // is claimed.
    if (!series) {
        return charged;
    }
    const QHash<QString, ClosedSale> sales = chargedSales(m_inbox.deliveryInbox());
    for (const DeliveryOrder& order : m_inbox.deliveryInbox()) {
        if (m_inbox.deliveryForgotten(order.id())) {
            continue;
        }
        const auto sale = sales.constFind(order.id());
        // The cash's list may hold sales numbered under another series; registering those is not
        // this point's task.
        if (sale != sales.cend() && sale->receipt().number().series() == *series) {
            charged.append({order, *sale});
        }
    }
    return charged;
}

void DeliveryCharges::retryRegistrations(const QList<DeliveryOrder>& orders) {
    // Separates the two passes: listed orders go by their matching sale, and pending ones outside
    // the list go by the data kept when they were charged.
    QSet<QString> ids;
    ids.reserve(orders.size());
    for (const DeliveryOrder& order : orders) {
        ids.insert(order.id());
    }
    const std::optional<QString> series = m_business.receiptSeries();
    const QHash<QString, ClosedSale> sales = chargedSales(orders);
    for (const DeliveryOrder& order : orders) {
        if (m_inbox.deliveryBusy(order) || m_inbox.deliveryForgotten(order.id())) {
            continue;
        }
        const auto sale = sales.constFind(order.id());
        if (sale != sales.cend() && series && sale->receipt().number().series() == *series) {
            // Started without waiting; _registerDelivery takes care that an order already under
            // way is not sent twice.
            _registerDelivery(order, sale->ticket().id(), sale->receipt().workerId());
        }
    }
    // Works on a copy, because an attempt that ends at once removes its entry from the pending
    // ones during the loop.
    const QList<PendingDeliveryRegistration> waiting = m_deliveryPending.values();
    for (const PendingDeliveryRegistration& entry : waiting) {
        if (!ids.contains(entry.order.id()) && !m_inbox.deliveryBusy(entry.order)) {
            _registerDelivery(entry.order, entry.ticketId, entry.workerId);
        }
    }
}

QCoro::Task<> DeliveryCharges::registerDeliveriesNow() {
    const QPointer<OrderInbox> owner(&m_inbox);
    // Polls first, so that the orders matched below are the latest the inbox can get.
    auto poll = m_inbox.pollDeliveryOrders();
    co_await std::move(poll);
    if (!owner) {
        co_return;
    }
    for (const auto& [order, sale] : _deliveryChargedHere()) {
        _registerDelivery(order, sale.ticket().id(), sale.receipt().workerId());
    }
    // An order may appear in both loops; the second call then joins the attempt started by the
    // first.
    for (const PendingDeliveryRegistration& entry : m_deliveryPending.values()) {
        _registerDelivery(entry.order, entry.ticketId, entry.workerId);
    }
    // Copied because finished attempts leave the list while this waits for the others.
    const QList<std::shared_ptr<TaskOutcome<void>>> running = m_deliveryRegistrations.values();
    // One deadline for all of them, not one each: if the wait were 10 seconds and the first
    // attempt took 7, the rest would share 3. Attempts still running at the end carry on by
    // themselves.
    const QDeadlineTimer deadline(m_inbox.inboxTimings().registerWait);
    for (const std::shared_ptr<TaskOutcome<void>>& outcome : running) {
        // Once the time is up the limit is zero, never negative.
        const auto left = std::chrono::milliseconds(std::max<qint64>(0, deadline.remainingTime()));
        auto waited = settled(outcome, left);
        co_await std::move(waited);
    }
}

std::optional<QString> DeliveryCharges::deliveryUnlinkBlocker() const {
    // Both sources are needed: the pending ones cover charges of loaded orders, and the matched
    // ones cover sales made without loading an order the inbox still lists. No value means nothing
    // stands in the way.
    if (m_deliveryPending.isEmpty() && _deliveryChargedHere().isEmpty()) {
        return std::nullopt;
    }
    return QStringLiteral(
        "Hay pedidos por enlace cobrados aquí que el servidor todavía no registra: conéctate a "
        "internet y espera un momento");
}

} // namespace tepali
