#include "apps/tepali_pos/data/pos_data.h"

#include <memory>
#include <utility>

#include "apps/tepali_pos/data/documents/pos_customers.h"
#include "apps/tepali_pos/data/inbox/order_inbox.h"
#include "tepali_core/base/errors.h"
#include "tepali_core/base/ids.h"

namespace tepali {

PosData::PosData(PosBackend& backend, std::shared_ptr<const Clock> clock, QObject* parent)
    : QObject(parent)
    , m_backend(&backend)
    , m_clock(std::move(clock))
    , m_signIn(
          m_clock, [this](const PinLockout& lockout) { m_backend->savePinLockout(lockout); },
          [this](AuditEntry entry) { audit(std::move(entry)); })
    , m_customers(std::make_unique<PosCustomers>(*this, backend))
    , m_inbox(std::make_unique<OrderInbox>(*this, backend)) {
    connect(m_customers.get(), &PosCustomers::changed, this, &PosData::notifyChanged);
    connect(m_inbox.get(), &OrderInbox::changed, this, &PosData::notifyChanged);
}

PosData::~PosData() = default;

void PosData::notifyChanged() {
    if (!m_disposed) {
        Q_EMIT changed();
    }
}

void PosData::dispose() {
    if (m_disposed) {
        return;
    }
    m_backend->shutDown();
    m_disposed = true;
    stopLockTimer();
    m_inbox->stopInboxTimer();
    disconnect(this, &PosData::changed, nullptr, nullptr);
    disconnect(this, &PosData::kitchenNotice, nullptr, nullptr);
    disconnect(this, &PosData::printProblem, nullptr, nullptr);
    disconnect(this, &PosData::goHomeAsked, nullptr, nullptr);
    disconnect(this, &PosData::currentTicketReplaced, nullptr, nullptr);
}

QString PosData::newId() const {
    return newUuidV7();
}

void PosData::audit(AuditEntry entry) {
    m_queue.post([this, event = PosEvent(Audited(std::move(entry)))] { return m_backend->persist(event); });
}

void PosData::rememberWorker(PosWorker worker) {
    m_backend->workerSignedIn(worker);
    m_worker = std::move(worker);
    notifyChanged();
}

void PosData::setCurrentTicket(std::optional<Ticket> ticket) {
    m_currentTicket = std::move(ticket);
}

void PosData::setReadOnlyReason(std::optional<QString> reason) {
    m_readOnlyReason = std::move(reason);
}

void PosData::_require(const PosWorker& worker, Permission permission, const QString& refusal) {
    if (!worker.can(permission)) {
        throw PosActionException(refusal);
    }
}

} // namespace tepali
