/*
 * Builds the three possible answers to a lock request. The constructor is private, so new results
 * come from the factories, which never set granted and offline together.
 */
#include "tepali_data/services/ticket_lock_result.h"

#include <utility>

namespace tepali {

TicketLockResult::TicketLockResult(bool granted, bool offline, std::optional<QString> deviceName,
                                   std::optional<QString> workerName)
    : m_granted(granted)
    , m_offline(offline)
    , m_deviceName(std::move(deviceName))
    , m_workerName(std::move(workerName)) {}

TicketLockResult TicketLockResult::granted() {
    return TicketLockResult(true, false, std::nullopt, std::nullopt);
}

TicketLockResult TicketLockResult::offline() {
    return TicketLockResult(false, true, std::nullopt, std::nullopt);
}

// Held elsewhere means that both flags are false. Both names may be missing, so callers should
// test the flags, not the names.
TicketLockResult TicketLockResult::heldBy(std::optional<QString> deviceName,
                                          std::optional<QString> workerName) {
    return TicketLockResult(false, false, std::move(deviceName), std::move(workerName));
}

} // namespace tepali
