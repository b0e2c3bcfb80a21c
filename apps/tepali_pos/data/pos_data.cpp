#include "apps/tepali_pos/data/pos_data.h"

#include <memory>
#include <utility>

#include "apps/tepali_pos/data/business/pos_business.h"
#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/data/catalog/pos_catalogue.h"
#include "apps/tepali_pos/data/device/device_unlinking.h"
#include "apps/tepali_pos/data/documents/pos_customers.h"
#include "apps/tepali_pos/data/documents/pos_documents.h"
#include "apps/tepali_pos/data/inbox/order_inbox.h"
#include "apps/tepali_pos/data/kitchen/pos_kitchen.h"
#include "apps/tepali_pos/data/pos_backend.h"
#include "apps/tepali_pos/data/printing/pos_printers.h"
#include "apps/tepali_pos/data/remote_operations.h"
#include "apps/tepali_pos/data/sale_close.h"
#include "apps/tepali_pos/data/signin/pin_sign_in.h"
#include "apps/tepali_pos/data/snapshot_takeover.h"
#include "apps/tepali_pos/data/tickets/pos_ticket_locks.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/data/tickets/ticket_editor.h"

namespace tepali {

/// Each topic takes the siblings it reads in its constructor, those declared below it before they are
/// built; the steps across topics come last, each over the topics it touches and telling them once
/// through `notifyWorkingSetChanged`.
struct PosData::Parts {
    Parts(PosData& model, ModelContext& context, PosBackend& backend)
        : business(context, backend.business())
        , signIn(context.clock(), backend.signIn(),
                 [&model](AuditEntry entry) { model.audit(std::move(entry)); })
        , kitchen(context, backend.business(), backend.kitchen())
        , tickets(context, backend.business(), backend.tickets(), backend.storing(), kitchen, locks)
        , cash(context, backend.business(), backend.cash(), backend.storing())
        , customers(context, backend.customerDirectory())
        , documents(context, backend.business(), backend.invoicing(), cash)
        , inbox(context, backend.business(), backend.inbox(), cash, tickets, locks, printers)
        , locks(context, backend.business(), backend.ticketLocks(), tickets)
        , catalogue(context, backend.business(), backend.catalogue())
        , printers(context, backend.business(), backend.printers(), cash, kitchen, tickets)
        , unlinking(context, backend.business(), backend.unlinking(), kitchen, printers, tickets)
        , saleClose(context, business, backend.storing(), cash, tickets, kitchen, printers,
                    inbox.deliveryCharges(), [&model] { model.notifyWorkingSetChanged(); })
        , snapshotTakeover(cash, tickets, kitchen, [&model] { model.notifyWorkingSetChanged(); })
        , remoteOperations(cash, tickets, kitchen, snapshotTakeover,
                           [&model] { model.notifyWorkingSetChanged(); }) {}

    PosBusiness business;
    PinSignIn signIn;
    PosKitchen kitchen;
    PosTickets tickets;
    PosCash cash;
    PosCustomers customers;
    PosDocuments documents;
    OrderInbox inbox;
    PosTicketLocks locks;
    PosCatalogue catalogue;
    PosPrinters printers;
    DeviceUnlinking unlinking;
    SaleClose saleClose;
    SnapshotTakeover snapshotTakeover;
    RemoteOperations remoteOperations;
};

PosData::PosData(std::unique_ptr<PosBackend> backend, std::shared_ptr<const Clock> clock, QObject* parent)
    : QObject(parent)
    , m_context(std::move(clock), backend->storing(),
                [&business = backend->business()] { return business.syncOperationsNow(); })
    , m_parts(std::make_unique<Parts>(*this, m_context, *backend))
    , m_backend(std::move(backend)) {
    const auto passOn = [this] {
        if (!m_context.disposed() && !m_tellingTopics) {
            Q_EMIT changed();
        }
    };
    connect(&m_parts->business, &PosBusiness::changed, this, passOn);
    connect(&m_parts->kitchen, &PosKitchen::changed, this, passOn);
    connect(&m_parts->tickets, &PosTickets::changed, this, passOn);
    connect(&m_parts->cash, &PosCash::changed, this, passOn);
    connect(&m_parts->customers, &PosCustomers::changed, this, passOn);
    connect(&m_parts->inbox, &OrderInbox::changed, this, passOn);
    connect(&m_parts->catalogue, &PosCatalogue::changed, this, passOn);
    connect(&m_parts->printers, &PosPrinters::changed, this, passOn);
    m_backend->attach(*this);
}

PosData::~PosData() = default;

OrderInbox& PosData::inbox() {
    return m_parts->inbox;
}

const OrderInbox& PosData::inbox() const {
    return m_parts->inbox;
}

PosCash& PosData::cash() {
    return m_parts->cash;
}

const PosCash& PosData::cash() const {
    return m_parts->cash;
}

PosCustomers& PosData::customers() {
    return m_parts->customers;
}

const PosCustomers& PosData::customers() const {
    return m_parts->customers;
}

PosDocuments& PosData::documents() {
    return m_parts->documents;
}

const PosDocuments& PosData::documents() const {
    return m_parts->documents;
}

PosTicketLocks& PosData::locks() {
    return m_parts->locks;
}

const PosTicketLocks& PosData::locks() const {
    return m_parts->locks;
}

PosCatalogue& PosData::catalogue() {
    return m_parts->catalogue;
}

const PosCatalogue& PosData::catalogue() const {
    return m_parts->catalogue;
}

PosPrinters& PosData::printers() {
    return m_parts->printers;
}

const PosPrinters& PosData::printers() const {
    return m_parts->printers;
}

DeviceUnlinking& PosData::unlinking() {
    return m_parts->unlinking;
}

const DeviceUnlinking& PosData::unlinking() const {
    return m_parts->unlinking;
}

PosTickets& PosData::tickets() {
    return m_parts->tickets;
}

const PosTickets& PosData::tickets() const {
    return m_parts->tickets;
}

PosKitchen& PosData::kitchen() {
    return m_parts->kitchen;
}

const PosKitchen& PosData::kitchen() const {
    return m_parts->kitchen;
}

PosBusiness& PosData::business() {
    return m_parts->business;
}

const PosBusiness& PosData::business() const {
    return m_parts->business;
}

PinSignIn& PosData::signIn() {
    return m_parts->signIn;
}

const PinSignIn& PosData::signIn() const {
    return m_parts->signIn;
}

QString PosData::deviceNameOf(const std::optional<QString>& deviceId) const {
    return m_parts->business.deviceNameOf(deviceId);
}

QString PosData::businessName() const {
    return m_parts->business.businessName();
}

QList<ProductCategory> PosData::categories() const {
    return m_parts->business.categories();
}

QCoro::Task<std::optional<PosWorker>> PosData::verifyPin(QString pin) {
    return m_parts->business.verifyPin(std::move(pin));
}

QList<PosTable> PosData::tables() const {
    return m_parts->business.tables();
}

QList<Product> PosData::products() const {
    return m_parts->business.products();
}

QString PosData::workerName(const QString& id) const {
    return m_parts->business.workerName(id);
}

QCoro::Task<> PosData::refresh() {
    return m_parts->business.refresh();
}

QCoro::Task<> PosData::syncOperationsNow() {
    return m_parts->business.syncOperationsNow();
}

std::optional<QString> PosData::receiptSeries() const {
    return m_parts->business.receiptSeries();
}

DocumentSettings PosData::chargeDocuments() const {
    return m_parts->business.chargeDocuments();
}

QCoro::Task<ClosedSale> PosData::charge(ChargeRequest request) {
    return m_parts->saleClose.charge(std::move(request));
}

void PosData::restoreOperations(std::optional<CashSession> session, std::optional<ReceiptNumber> lastReceipt,
                                QList<Ticket> openTickets, QList<ClosedSale> sales,
                                const QList<KitchenOrder>& kitchenOrders) {
    m_parts->snapshotTakeover.takeOver(std::move(session), std::move(lastReceipt), std::move(openTickets),
                                       std::move(sales), kitchenOrders);
}

void PosData::applyRemoteOperations(std::optional<CashSession> session,
                                    const QList<KitchenOrder>& kitchenOrders,
                                    std::optional<ReceiptNumber> lastReceipt, QList<Ticket> openTickets,
                                    QList<ClosedSale> sales) {
    m_parts->remoteOperations.apply(std::move(session), kitchenOrders, std::move(lastReceipt),
                                    std::move(openTickets), std::move(sales));
}

bool PosData::_sameItems(const Ticket& a, const Ticket& b) {
    return RemoteOperations::sameItems(a, b);
}

void PosData::notifyChanged() {
    if (m_context.disposed()) {
        return;
    }
    m_tellingTopics = true;
    m_parts->business.notifyChanged();
    m_tellingTopics = false;
    Q_EMIT changed();
}

void PosData::notifyWorkingSetChanged() {
    if (m_context.disposed()) {
        return;
    }
    m_tellingTopics = true;
    Q_EMIT m_parts->cash.changed();
    Q_EMIT m_parts->tickets.changed();
    Q_EMIT m_parts->kitchen.changed();
    m_tellingTopics = false;
    Q_EMIT changed();
}

void PosData::dispose() {
    if (m_context.disposed()) {
        return;
    }
    m_backend->shutDown();
    m_context.markDisposed();
    m_parts->locks.stopLockTimer();
    m_parts->inbox.stopInboxTimer();
    disconnect(this, &PosData::changed, nullptr, nullptr);
    disconnect(&m_parts->business, &PosBusiness::changed, nullptr, nullptr);
    disconnect(&m_parts->kitchen, &PosKitchen::kitchenNotice, nullptr, nullptr);
    disconnect(&m_parts->tickets, &PosTickets::goHomeAsked, nullptr, nullptr);
    disconnect(&m_parts->tickets.editor(), &TicketEditor::ticketReplaced, nullptr, nullptr);
}

QString PosData::newId() const {
    return m_context.newId();
}

void PosData::audit(AuditEntry entry) {
    m_context.audit(std::move(entry));
}

void PosData::rememberWorker(PosWorker worker) {
    m_backend->workerSignedIn(worker);
    m_worker = std::move(worker);
    notifyChanged();
}

void PosData::_require(const PosWorker& worker, Permission permission, const QString& refusal) {
    ModelContext::_require(worker, permission, refusal);
}

} // namespace tepali
