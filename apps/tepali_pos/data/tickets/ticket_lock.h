#pragma once

#include <chrono>
#include <optional>

#include <QString>

namespace tepali {

/// What the back end answered to a lock request.
enum class LockState { granted, heldByOther, offline };

/// The back end's answer to a request for a ticket's edit lock.
struct LockAnswer {
    LockState state = LockState::offline;
    /// The holder's device, when another one holds the lock.
    std::optional<QString> deviceName{};
    /// The holder's worker, when another one holds the lock.
    std::optional<QString> workerName{};

    bool operator==(const LockAnswer&) const = default;
};

/// Whether this device may edit the ticket now.
struct TicketAccess {
    bool granted = false;
    /// Why not, shown as it stands when refused.
    std::optional<QString> message{};
    /// Shown while access is granted under special conditions (no connection).
    std::optional<QString> notice{};

    bool operator==(const TicketAccess&) const = default;
};

/// The durations of the edit-lock lease. Tests shorten them; the clock decides the lease and its
/// margin, a timer the renewals, and the sync wait bounds the sync before a granted lock answers.
struct TicketLockTimings {
    /// How long a granted or renewed lock lasts on the back end.
    std::chrono::milliseconds lease = std::chrono::seconds(120);
    /// How often a held lock is renewed while the ticket is being edited.
    std::chrono::milliseconds renewal = std::chrono::seconds(60);
    /// A lease this close to its end is asked for again instead of trusted.
    std::chrono::milliseconds margin = std::chrono::seconds(10);
    /// How long a granted lock waits for the operations sync before answering.
    std::chrono::milliseconds syncWait = std::chrono::seconds(2);
};

} // namespace tepali
