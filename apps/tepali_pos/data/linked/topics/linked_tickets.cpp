/*
 * Gives tickets their order letter, passes the order counter to and from the device settings, and
 * turns the server's lock results into answers for the tickets. Both server calls hold their own
 * pointer to the lock service, so they touch no member after a wait.
 */
#include "apps/tepali_pos/data/linked/topics/linked_tickets.h"

#include <utility>

#include "apps/tepali_pos/data/linked/linked_context.h"
#include "apps/tepali_pos/data/linked/sync/linked_uploads.h"
#include "tepali_core/base/json.h"
#include "tepali_data/device/device_settings_store.h"
#include "tepali_data/services/ticket_locks.h"

namespace tepali {

LinkedTickets::LinkedTickets(const LinkedContext& context, LinkedUploads& uploads,
                             std::shared_ptr<TicketLocks> locks)
    : m_context(context)
    , m_uploads(uploads)
    , m_ticketLocks(std::move(locks)) {}

QString LinkedTickets::orderLetter() const {
    return m_context.identity.orderLetter().value_or(QStringLiteral("A"));
}

void LinkedTickets::saveOrderCounter(const OrderNumberCounter& counter) {
    // A counter that yields no JSON is not written, so the setting keeps its earlier value.
    if (const std::optional<Json> json = counter.toJson()) {
        m_context.writeSetting(device_setting::orderCounter, QString::fromStdString(json->dump()));
    }
}

void LinkedTickets::keepStoredOrderCounter(OrderNumberCounter counter) {
    m_storedOrderCounter = std::move(counter);
    m_storedOrderCounterChanged.announce();
}

QCoro::Task<LockAnswer> LinkedTickets::lockOnServer(QString ticketId, QString workerId) {
    const std::shared_ptr<TicketLocks> locks = m_ticketLocks;
    auto lock = locks->lock(ticketId, workerId);
    const TicketLockResult result = co_await std::move(lock);
    if (result.isGranted()) {
        co_return LockAnswer{.state = LockState::granted};
    }
    if (result.isOffline()) {
        co_return LockAnswer{.state = LockState::offline};
    }
    // Neither granted nor offline leaves a lock held elsewhere, the one answer that names the
    // holder's device and worker.
    co_return LockAnswer{
        .state = LockState::heldByOther,
        .deviceName = result.deviceName(),
        .workerName = result.workerName(),
    };
}

QCoro::Task<> LinkedTickets::unlockOnServer(QString ticketId) {
    const std::shared_ptr<TicketLocks> locks = m_ticketLocks;
    // The upload goes first so that the next holder of the ticket can find this device's changes
    // on the server. The wait has a limit, so the lock is not kept indefinitely.
    auto upload = m_uploads.uploadWithin(m_context.timings.unlockUploadWait);
    co_await std::move(upload);
    auto unlock = locks->unlock(ticketId);
    co_await std::move(unlock);
}

} // namespace tepali
