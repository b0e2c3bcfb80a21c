/*
 * Turns a charge request into a stored sale in two stages. The queued stage takes the account as
 * stored, makes its checks, builds the closed sale and persists it, and only then updates the
 * kitchen, the cash and the tickets in memory. The outer stage waits for that, leaves the charged
 * ticket and starts the slip and registration of a link order. After each wait the model may be
 * gone or disposed: the sale is still returned, but no topic is touched any more.
 */
#include "apps/tepali_pos/data/sale_close.h"

#include <algorithm>
#include <memory>
#include <utility>

#include <QSet>

#include "apps/tepali_pos/data/business/pos_business.h"
#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/data/context/model_context.h"
#include "apps/tepali_pos/data/context/pos_refusals.h"
#include "apps/tepali_pos/data/context/storing_backend.h"
#include "apps/tepali_pos/data/inbox/delivery_charges.h"
#include "apps/tepali_pos/data/kitchen/pos_kitchen.h"
#include "apps/tepali_pos/data/printing/pos_printers.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "tepali_core/base/errors.h"
#include "tepali_core/sale/sale_closing.h"

namespace tepali {

SaleClose::SaleClose(ModelContext& context, const PosBusiness& business, StoringBackend& store, PosCash& cash,
                     PosTickets& tickets, PosKitchen& kitchen, PosPrinters& printers,
                     DeliveryCharges& deliveries, std::function<void()> workingSetChanged)
    : m_context(context)
    , m_business(business)
    , m_store(store)
    , m_cash(cash)
    , m_tickets(tickets)
    , m_kitchen(kitchen)
    , m_printers(printers)
    , m_deliveries(deliveries)
    , m_workingSetChanged(std::move(workingSetChanged)) {}

QCoro::Task<ClosedSale> SaleClose::charge(ChargeRequest request) {
    // The worker's id and the ticket are copied out here because the request is moved into the
    // queued lambda below, and both are needed after the wait.
    const QString workerId = request.worker.id();
    const Ticket started = request.ticket;
    // Shared, so that the flags can still be read after the wait even when the model, and this
    // object with it, no longer exists.
    const std::shared_ptr<const ModelLife> life = m_context.life();
    auto task = m_context._serialized([this, request = std::move(request)]() { return run(request); });
    const ClosedSale sale = co_await std::move(task);
    if (life->gone || life->disposed) {
        co_return sale;
    }
    m_tickets.leaveCharged(started);
    // The slip may wait a minute on a dead printer and the registration on a lost connection: they
    // run on their own after the charge, with their own notices, so that neither the cashier nor the
    // device's other saves and charges wait for them.
    if (const std::optional<DeliveryOrder> linkOrder = m_deliveries.deliveryOrderForSale(sale)) {
        m_deliveries.printAndRegisterDelivery(*linkOrder, sale, workerId);
    }
    co_return sale;
}

QCoro::Task<ClosedSale> SaleClose::run(ChargeRequest request) {
    // References into the request stay valid across the wait below, because the coroutine takes it
    // by value and keeps it in its own frame.
    const PosWorker& worker = request.worker;
    // What goes to the kitchen is decided on the account as stored when the charge's turn comes: a
    // save queued before it may have sent lines the caller's copy still shows as pending, and one
    // charged or voided since is sold no more.
    const Ticket ticket = m_tickets.onStoredAccount(request.ticket, PosTickets::CopiedPlace::refused);
    // Whose permission allows the discount: the supervisor who authorised it, else the worker.
    const PosWorker& discountAuthorizer =
        request.discountAuthorizedBy ? *request.discountAuthorizedBy : worker;
    // The refusals from here to the document check come before the closing, so a charge they stop
    // draws no order number and stores nothing. A supervisor's authorisation covers the discount
    // alone: the worker still needs the permission to charge.
    ModelContext::_require(worker, Permission::paymentsRegister, refusals::chargeTicket());
    if (request.discount) {
        ModelContext::_require(discountAuthorizer, Permission::discountsApply,
                               refusals::discountNotAllowed(discountAuthorizer.name()));
    }
    // Matched by ticket id against the sales the cash holds, so a second charge of the same
    // ticket, queued behind the first, is refused instead of getting a receipt of its own.
    if (std::any_of(m_cash.sales().cbegin(), m_cash.sales().cend(),
                    [&ticket](const ClosedSale& sale) { return sale.ticket().id() == ticket.id(); })) {
        throw PosActionException(QStringLiteral("Este ticket ya se cobró"));
    }
    const std::optional<QString> series = m_business.receiptSeries();
    if (!series) {
        throw PosActionException(
            QStringLiteral("Este equipo no tiene serie de recibos: vuelve a vincularlo"));
    }
    // A sale note passes without being listed among the business's documents; any other kind must
    // be available there.
    if (request.kind != SaleDocumentKind::saleNote &&
        !m_business.chargeDocuments().available().contains(request.kind)) {
        throw PosActionException(refusals::documentNotIssued(request.kind));
    }

    // One instant serves the sale, the order number and the kitchen order, so they agree even when
    // the charge straddles midnight.
    const QDateTime now = m_context.clock()->now();
    // A last receipt in another series does not count: a device moved to a new series starts at
    // that series' first number. The cash learns the number only in `recordSale`, after the store
    // has answered, so until then its last receipt stays as it was.
    const std::optional<ReceiptNumber>& last = m_cash.lastReceipt();
    const ReceiptNumber number =
        !last || last->series() != *series ? ReceiptNumber::first(*series) : last->next();
    // The order number is passed as a callback, so one is drawn from the tickets only if the
    // closing asks for it.
    const SaleClosingResult closed = SaleClosing::close({
        .at = now,
        .ticket = ticket,
        .payments = request.payments,
        .discount = request.discount,
        .discountAuthorizedBy = discountAuthorizer.id(),
        .document = request.kind,
        .customer = request.customer,
        .receiptId = m_context.newId(),
        .receiptNumber = number,
        .session = m_cash.openCashSession(),
        .workerId = worker.id(),
        .nextOrderNumber = [this, now] { return m_tickets.takeOrderNumber(now).format(); },
    });

    const Ticket& charged = closed.sale.ticket();
    // The pending ids come from the ticket before the closing, while the lines sent are taken from
    // the charged ticket, in the state the closing left them. With line a already sent and line b
    // pending, `sent` holds only the charged b.
    QSet<QString> pendingIds;
    for (const TicketItem& item : ticket.pendingItems()) {
        pendingIds.insert(item.id());
    }
    QList<TicketItem> sent;
    for (const TicketItem& item : charged.items()) {
        if (pendingIds.contains(item.id())) {
            sent.append(item);
        }
    }
    // Judged on the ticket before the closing: one line already past pending makes this an
    // addition, while a ticket whose lines are all pending is a first order.
    const bool isAddition =
        std::any_of(ticket.items().cbegin(), ticket.items().cend(),
                    [](const TicketItem& item) { return item.status() != ItemStatus::pending; });
    const std::optional<KitchenOrder> order =
        pendingIds.isEmpty() ? std::nullopt : m_tickets.kitchenSend(charged, sent, isAddition, worker, now);
    // Asked while the tickets still hold the account; `removeCharged` lets it go further down.
    const bool neverSaved = !m_tickets.isSavedTicket(ticket.id());

    const std::shared_ptr<const ModelLife> life = m_context.life();
    // Stored before the topics change. If the store throws, the coroutine ends at this wait, with
    // no sale recorded in the cash and the account not removed.
    auto stored = m_store.persist(SaleClosed(closed.sale, sent, neverSaved, order));
    co_await std::move(stored);
    if (life->gone || life->disposed) {
        co_return closed.sale;
    }

    // The listeners are told after the kitchen, the cash and the tickets have all changed, so none
    // of them finds the sale recorded while its account is still open.
    m_kitchen.afterKitchenSend(order);
    m_cash.recordSale(closed.session, number, closed.sale);
    m_tickets.removeCharged(charged);
    m_workingSetChanged();
    m_printers.openDrawerAfterSale(closed.sale);
    m_deliveries.deliveryCharged(ticket.id(), closed.sale, worker);
    co_return closed.sale;
}

} // namespace tepali
