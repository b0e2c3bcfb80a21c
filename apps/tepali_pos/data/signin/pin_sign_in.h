#pragma once

#include <functional>
#include <memory>

#include "tepali_core/base/clock.h"
#include "tepali_core/events/audit.h"
#include "tepali_core/staff/pin_lockout.h"

namespace tepali {

/// The guard of every PIN typed on this device, on the sign-in screen and in the supervisor's
/// dialog alike: wrong PINs are counted, audited and stored, and enough of them lock every PIN
/// prompt for a while. One lockout for both prompts, or a signed-in worker could guess a supervisor's
/// PIN in the dialog without limit.
class PinSignIn {
public:
    /// Stores each new lockout through `store` and records audit entries through `audit`.
    PinSignIn(std::shared_ptr<const Clock> clock, std::function<void(const PinLockout&)> store,
              std::function<void(AuditEntry)> audit);

    /// Counts a wrong PIN typed on `screen` and answers the lockout as it now stands. While locked
    /// nothing is counted, stored or audited.
    PinLockout registerPinFailure(PinPrompt screen);
    /// Clears the lockout. Only two callers may report a success: the PIN screen once a worker signed
    /// in, and the supervisor dialog once the PIN's worker holds the permission asked for. The right
    /// PIN of a worker who lacks that permission is no success: the dialog reports nothing, so it
    /// neither clears nor counts, or a signed-in worker could guess a supervisor's PIN four times, type
    /// his own, and start again for ever.
    void registerPinSuccess();
    const PinLockout& pinLockout() const { return m_lockout; }
    /// The clock the lockout runs on, which the prompts' countdowns read too.
    const std::shared_ptr<const Clock>& clock() const { return m_clock; }
    /// Takes the stored lockout over at start.
    void restorePinLockout(PinLockout lockout);

private:
    std::shared_ptr<const Clock> m_clock;
    std::function<void(const PinLockout&)> m_store;
    std::function<void(AuditEntry)> m_audit;
    PinLockout m_lockout;
};

} // namespace tepali
