#include "apps/tepali_pos/data/pos_data.h"

#include <exception>
#include <memory>
#include <utility>

#include <QPointer>
#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/data/catalog/pos_catalogue.h"
#include "apps/tepali_pos/data/device/device_unlinking.h"
#include "apps/tepali_pos/data/kitchen/pos_kitchen.h"
#include "apps/tepali_pos/data/model_gone.h"
#include "apps/tepali_pos/data/pos_backend.h"
#include "apps/tepali_pos/data/printing/pos_printers.h"
#include "apps/tepali_pos/data/tickets/pos_ticket_locks.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/data/tickets/ticket_editor.h"
#include "apps/tepali_pos/data/documents/pos_customers.h"
#include "apps/tepali_pos/data/documents/pos_documents.h"
#include "apps/tepali_pos/data/inbox/order_inbox.h"
#include "tepali_core/base/errors.h"
#include "tepali_core/base/ids.h"
#include "tepali_data/async/with_timeout.h"

namespace tepali {

PosData::PosData(std::unique_ptr<PosBackend> backend, std::shared_ptr<const Clock> clock, QObject* parent)
    : QObject(parent)
    , m_clock(std::move(clock))
    , m_signIn(
          m_clock, [this](const PinLockout& lockout) { m_backend->business().savePinLockout(lockout); },
          [this](AuditEntry entry) { audit(std::move(entry)); })
    , m_kitchen(std::make_unique<PosKitchen>(*this, backend->kitchen()))
    , m_tickets(std::make_unique<PosTickets>(*this, backend->tickets(), backend->storing()))
    , m_cash(std::make_unique<PosCash>(*this, backend->cash(), backend->storing()))
    , m_customers(std::make_unique<PosCustomers>(*this, backend->customerDirectory()))
    , m_documents(std::make_unique<PosDocuments>(*this, backend->invoicing()))
    , m_inbox(std::make_unique<OrderInbox>(*this, backend->inbox()))
    , m_locks(std::make_unique<PosTicketLocks>(*this, backend->ticketLocks()))
    , m_catalogue(std::make_unique<PosCatalogue>(*this, backend->catalogue()))
    , m_printers(std::make_unique<PosPrinters>(*this, backend->printers()))
    , m_unlinking(std::make_unique<DeviceUnlinking>(*this, backend->unlinking()))
    , m_backend(std::move(backend)) {
    const auto passOn = [this] {
        if (!m_disposed && !m_tellingTopics) {
            Q_EMIT changed();
        }
    };
    connect(m_kitchen.get(), &PosKitchen::changed, this, passOn);
    connect(m_tickets.get(), &PosTickets::changed, this, passOn);
    connect(m_cash.get(), &PosCash::changed, this, passOn);
    connect(m_customers.get(), &PosCustomers::changed, this, passOn);
    connect(m_inbox.get(), &OrderInbox::changed, this, passOn);
    connect(m_catalogue.get(), &PosCatalogue::changed, this, passOn);
    connect(m_printers.get(), &PosPrinters::changed, this, passOn);
    m_backend->attach(*this);
}

PosData::~PosData() = default;

bool PosData::isDemo() const {
    return m_backend->business().isDemo();
}

QString PosData::deviceId() const {
    return m_backend->business().deviceId();
}

QString PosData::deviceNameOf(const std::optional<QString>& deviceId) const {
    return m_backend->business().deviceNameOf(deviceId);
}

QString PosData::businessName() const {
    return m_backend->business().businessName();
}

QList<ProductCategory> PosData::categories() const {
    return m_backend->business().categories();
}

QList<PaymentMethod> PosData::paymentMethods() const {
    return m_backend->business().paymentMethods();
}

QList<Discount> PosData::discounts() const {
    return m_backend->business().discounts();
}

QCoro::Task<std::optional<PosWorker>> PosData::verifyPin(QString pin) {
    return m_backend->business().verifyPin(std::move(pin));
}

QList<PosTable> PosData::tables() const {
    return m_backend->business().tables();
}

QList<Product> PosData::products() const {
    return m_backend->business().products();
}

QString PosData::workerName(const QString& id) const {
    return m_backend->business().workerName(id);
}

QCoro::Task<> PosData::refresh() {
    return m_backend->business().refresh();
}

QCoro::Task<> PosData::syncOperationsNow() {
    return m_backend->business().syncOperationsNow();
}

std::optional<QString> PosData::receiptSeries() const {
    return m_backend->business().receiptSeries();
}

DocumentSettings PosData::chargeDocuments() const {
    return m_backend->business().chargeDocuments();
}

std::optional<SyncFigures> PosData::syncFigures() const {
    return m_backend->business().syncFigures();
}

std::optional<QString> PosData::photoUrl(const Product& product) const {
    return m_backend->business().photoUrl(product);
}

void PosData::notifyChanged() {
    if (!m_disposed) {
        Q_EMIT backendChanged();
        Q_EMIT changed();
    }
}

void PosData::notifyWorkingSetChanged() {
    if (m_disposed) {
        return;
    }
    m_tellingTopics = true;
    Q_EMIT m_cash->changed();
    Q_EMIT m_tickets->changed();
    Q_EMIT m_kitchen->changed();
    m_tellingTopics = false;
    Q_EMIT changed();
}

void PosData::dispose() {
    if (m_disposed) {
        return;
    }
    m_backend->shutDown();
    m_disposed = true;
    m_locks->stopLockTimer();
    m_inbox->stopInboxTimer();
    disconnect(this, &PosData::changed, nullptr, nullptr);
    disconnect(this, &PosData::backendChanged, nullptr, nullptr);
    disconnect(m_kitchen.get(), &PosKitchen::kitchenNotice, nullptr, nullptr);
    disconnect(m_tickets.get(), &PosTickets::goHomeAsked, nullptr, nullptr);
    disconnect(&m_tickets->editor(), &TicketEditor::ticketReplaced, nullptr, nullptr);
}

QString PosData::newId() const {
    return newUuidV7();
}

void PosData::audit(AuditEntry entry) {
    m_queue.post(
        [this, event = PosEvent(Audited(std::move(entry)))] { return m_backend->storing().persist(event); });
}

void PosData::rememberWorker(PosWorker worker) {
    m_backend->workerSignedIn(worker);
    m_worker = std::move(worker);
    notifyChanged();
}

void PosData::_require(const PosWorker& worker, Permission permission, const QString& refusal) {
    if (!worker.can(permission)) {
        throw PosActionException(refusal);
    }
}

QCoro::Task<> PosData::syncFirst(std::chrono::milliseconds limit) {
    const QPointer<PosData> self(this);
    try {
        auto sync = syncOperationsNow();
        auto bounded = withTimeout(std::move(sync), limit, QString());
        co_await std::move(bounded);
    } catch (const std::exception&) {
        // A late or failed sync reports itself; the operation then decides on the state as it is.
    }
    if (!self) {
        throw modelGone();
    }
}

} // namespace tepali
