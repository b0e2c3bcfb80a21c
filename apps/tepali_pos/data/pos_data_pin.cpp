/*
 * Counts wrong PIN entries, saving and auditing each one counted, and clears the record after a
 * correct entry.
 */
#include "apps/tepali_pos/data/pos_data.h"

#include <chrono>

namespace tepali {

PinLockout PosData::registerPinFailure(PinPrompt screen) {
    const QDateTime now = m_clock->now();
    // Attempts during a lock are neither counted nor audited.
    if (m_pinLockout.isLocked(now)) {
        return m_pinLockout;
    }
    // Read before the lockout is replaced: after two failures, this one is audited as attempt 3.
    const int attempt = m_pinLockout.failures() + 1;
    m_pinLockout = m_pinLockout.registerFailure(now);
    m_backend->savePinLockout(m_pinLockout);
    audit(AuditEntry::pinFailed(newId(), now, screen, attempt));
    // Only the failure that starts a lock gets here with it locked.
    if (m_pinLockout.isLocked(now)) {
        const auto seconds =
            std::chrono::duration_cast<std::chrono::seconds>(m_pinLockout.currentLockDuration());
        audit(AuditEntry::pinLocked(newId(), now, screen, seconds.count()));
    }
    return m_pinLockout;
}

void PosData::registerPinSuccess() {
    // With nothing to clear, no write is made.
    if (m_pinLockout.failures() == 0 && m_pinLockout.lockouts() == 0 && !m_pinLockout.lockedUntil()) {
        return;
    }
    m_pinLockout = m_pinLockout.registerSuccess();
    m_backend->savePinLockout(m_pinLockout);
}

} // namespace tepali
