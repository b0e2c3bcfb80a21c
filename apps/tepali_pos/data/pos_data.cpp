#include "apps/tepali_pos/data/pos_data.h"

#include <memory>
#include <utility>

#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/data/catalog/pos_catalogue.h"
#include "apps/tepali_pos/data/device/device_unlinking.h"
#include "apps/tepali_pos/data/kitchen/pos_kitchen.h"
#include "apps/tepali_pos/data/pos_backend.h"
#include "apps/tepali_pos/data/printing/pos_printers.h"
#include "apps/tepali_pos/data/tickets/pos_ticket_locks.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/data/tickets/ticket_editor.h"
#include "apps/tepali_pos/data/documents/pos_customers.h"
#include "apps/tepali_pos/data/documents/pos_documents.h"
#include "apps/tepali_pos/data/inbox/order_inbox.h"

namespace tepali {

PosData::PosData(std::unique_ptr<PosBackend> backend, std::shared_ptr<const Clock> clock, QObject* parent)
    : QObject(parent)
    , m_context(std::move(clock), backend->storing(),
                [&business = backend->business()] { return business.syncOperationsNow(); })
    , m_business(m_context, backend->business())
    , m_signIn(m_context.clock(), backend->signIn(), [this](AuditEntry entry) { audit(std::move(entry)); })
    , m_kitchen(m_context, backend->business(), backend->kitchen())
    , m_tickets(m_context, backend->business(), backend->tickets(), backend->storing(), m_kitchen, m_locks)
    , m_cash(m_context, backend->business(), backend->cash(), backend->storing())
    , m_customers(m_context, backend->customerDirectory())
    , m_documents(m_context, backend->business(), backend->invoicing(), m_cash)
    , m_inbox(m_context, backend->business(), backend->inbox(), m_cash, m_tickets, m_locks, m_printers)
    , m_locks(m_context, backend->business(), backend->ticketLocks(), m_tickets)
    , m_catalogue(m_context, backend->business(), backend->catalogue())
    , m_printers(m_context, backend->business(), backend->printers(), m_cash, m_kitchen, m_tickets)
    , m_unlinking(m_context, backend->business(), backend->unlinking(), m_kitchen, m_printers, m_tickets)
    , m_saleClose(m_context, m_business, backend->storing(), m_cash, m_tickets, m_kitchen, m_printers,
                  m_inbox.deliveryCharges(), [this] { notifyWorkingSetChanged(); })
    , m_snapshotTakeover(m_cash, m_tickets, m_kitchen, [this] { notifyWorkingSetChanged(); })
    , m_remoteOperations(m_cash, m_tickets, m_kitchen, m_snapshotTakeover,
                         [this] { notifyWorkingSetChanged(); })
    , m_backend(std::move(backend)) {
    const auto passOn = [this] {
        if (!m_context.disposed() && !m_tellingTopics) {
            Q_EMIT changed();
        }
    };
    connect(&m_business, &PosBusiness::changed, this, passOn);
    connect(&m_kitchen, &PosKitchen::changed, this, passOn);
    connect(&m_tickets, &PosTickets::changed, this, passOn);
    connect(&m_cash, &PosCash::changed, this, passOn);
    connect(&m_customers, &PosCustomers::changed, this, passOn);
    connect(&m_inbox, &OrderInbox::changed, this, passOn);
    connect(&m_catalogue, &PosCatalogue::changed, this, passOn);
    connect(&m_printers, &PosPrinters::changed, this, passOn);
    m_backend->attach(*this);
}

PosData::~PosData() = default;

QString PosData::deviceNameOf(const std::optional<QString>& deviceId) const {
    return m_business.deviceNameOf(deviceId);
}

QString PosData::businessName() const {
    return m_business.businessName();
}

QList<ProductCategory> PosData::categories() const {
    return m_business.categories();
}

QCoro::Task<std::optional<PosWorker>> PosData::verifyPin(QString pin) {
    return m_business.verifyPin(std::move(pin));
}

QList<PosTable> PosData::tables() const {
    return m_business.tables();
}

QList<Product> PosData::products() const {
    return m_business.products();
}

QString PosData::workerName(const QString& id) const {
    return m_business.workerName(id);
}

QCoro::Task<> PosData::refresh() {
    return m_business.refresh();
}

QCoro::Task<> PosData::syncOperationsNow() {
    return m_business.syncOperationsNow();
}

std::optional<QString> PosData::receiptSeries() const {
    return m_business.receiptSeries();
}

DocumentSettings PosData::chargeDocuments() const {
    return m_business.chargeDocuments();
}

QCoro::Task<ClosedSale> PosData::charge(ChargeRequest request) {
    return m_saleClose.charge(std::move(request));
}

void PosData::restoreOperations(std::optional<CashSession> session, std::optional<ReceiptNumber> lastReceipt,
                                QList<Ticket> openTickets, QList<ClosedSale> sales,
                                const QList<KitchenOrder>& kitchenOrders) {
    m_snapshotTakeover.takeOver(std::move(session), std::move(lastReceipt), std::move(openTickets),
                                std::move(sales), kitchenOrders);
}

void PosData::applyRemoteOperations(std::optional<CashSession> session,
                                    const QList<KitchenOrder>& kitchenOrders,
                                    std::optional<ReceiptNumber> lastReceipt, QList<Ticket> openTickets,
                                    QList<ClosedSale> sales) {
    m_remoteOperations.apply(std::move(session), kitchenOrders, std::move(lastReceipt),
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
    m_business.notifyChanged();
    m_tellingTopics = false;
    Q_EMIT changed();
}

void PosData::notifyWorkingSetChanged() {
    if (m_context.disposed()) {
        return;
    }
    m_tellingTopics = true;
    Q_EMIT m_cash.changed();
    Q_EMIT m_tickets.changed();
    Q_EMIT m_kitchen.changed();
    m_tellingTopics = false;
    Q_EMIT changed();
}

void PosData::dispose() {
    if (m_context.disposed()) {
        return;
    }
    m_backend->shutDown();
    m_context.markDisposed();
    m_locks.stopLockTimer();
    m_inbox.stopInboxTimer();
    disconnect(this, &PosData::changed, nullptr, nullptr);
    disconnect(&m_business, &PosBusiness::changed, nullptr, nullptr);
    disconnect(&m_kitchen, &PosKitchen::kitchenNotice, nullptr, nullptr);
    disconnect(&m_tickets, &PosTickets::goHomeAsked, nullptr, nullptr);
    disconnect(&m_tickets.editor(), &TicketEditor::ticketReplaced, nullptr, nullptr);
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
