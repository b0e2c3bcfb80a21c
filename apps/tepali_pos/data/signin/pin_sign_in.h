#pragma once

#include <functional>
#include <memory>

#include <QMetaObject>

#include "apps/tepali_pos/data/signin/sign_in_backend.h"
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
    /// Loads the lockout `backend` stored each time it reads it again, stores each new one there, and
    /// records audit entries through `audit`; `backend` outlives it.
    PinSignIn(std::shared_ptr<const Clock> clock, SignInBackend& backend,
              std::function<void(AuditEntry)> audit);
    ~PinSignIn();
    PinSignIn(const PinSignIn&) = delete;
    PinSignIn& operator=(const PinSignIn&) = delete;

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

private:
    /// Takes over the lockout the back end read, each time it announces one.
    void loadStored();
    void restorePinLockout(PinLockout lockout);

    std::shared_ptr<const Clock> m_clock;
    SignInBackend& m_backend;
    std::function<void(AuditEntry)> m_audit;
    PinLockout m_lockout;
    QMetaObject::Connection m_storedChanged;
};

} // namespace tepali
