/*
 * Holds the current PIN lockout in memory and replaces it as a whole with each new state. Wrong
 * PINs and sign-ins work out the next state and store it through the back end, and failures are
 * audited as well. The back end's change notice runs the other way and overwrites the state held
 * here with the stored one.
 */
#include "apps/tepali_pos/data/signin/pin_sign_in.h"

#include <chrono>
#include <utility>

#include "tepali_core/base/ids.h"

namespace tepali {

PinSignIn::PinSignIn(std::shared_ptr<const Clock> clock, SignInBackend& backend,
                     std::function<void(AuditEntry)> audit)
    : m_clock(std::move(clock))
    , m_backend(backend)
    , m_audit(std::move(audit)) {
    // The lambda captures `this` and the back end lives longer, so the destructor must disconnect
    // it, or a later notice would reach a destroyed object.
    m_storedChanged = QObject::connect(&m_backend.storedPinLockoutChanged(), &ChangeNotice::changed,
                                       [this] { loadStored(); });
}

PinSignIn::~PinSignIn() {
    QObject::disconnect(m_storedChanged);
}

void PinSignIn::loadStored() {
    restorePinLockout(m_backend.storedPinLockout());
}

PinLockout PinSignIn::registerPinFailure(PinPrompt screen) {
    const QDateTime now = m_clock->now();
    if (m_lockout.isLocked(now)) {
        return m_lockout;
    }
    // Worked out from the state before the failure, so the fifth wrong PIN is audited as attempt 5
    // whatever count the new state holds.
    const int attempt = m_lockout.failures() + 1;
    m_lockout = m_lockout.registerFailure(now);
    m_backend.savePinLockout(m_lockout);
    m_audit(AuditEntry::pinFailed(newUuidV7(), now, screen, attempt));
    if (m_lockout.isLocked(now)) {
        const auto seconds =
            std::chrono::duration_cast<std::chrono::seconds>(m_lockout.currentLockDuration());
        m_audit(AuditEntry::pinLocked(newUuidV7(), now, screen, seconds.count()));
    }
    return m_lockout;
}

void PinSignIn::registerPinSuccess() {
    // Zero failures alone are not enough to skip the write: a lockout count left over from earlier
    // runs would make the next lock longer.
    if (m_lockout.failures() == 0 && m_lockout.lockouts() == 0 && !m_lockout.lockedUntil()) {
        return;
    }
    m_lockout = m_lockout.registerSuccess();
    m_backend.savePinLockout(m_lockout);
}

void PinSignIn::restorePinLockout(PinLockout lockout) {
    m_lockout = std::move(lockout);
}

} // namespace tepali
