#pragma once

#include "tepali_core/staff/pin_lockout.h"
#include "tepali_data/async/change_notice.h"

namespace tepali {

/// Where the PIN lockout of this device is kept between runs.
class SignInBackend {
public:
    virtual ~SignInBackend() = default;

    /// Stores the lockout as the device setting; nothing in the demonstration.
    virtual void savePinLockout(const PinLockout& lockout) = 0;
    /// The lockout as the back end last read it; none (no failure) before it read one, and always in
    /// the demonstration, which reads nothing.
    virtual PinLockout storedPinLockout() const = 0;
    /// Announced once the lockout was read again; the sign-in loads it.
    virtual const ChangeNotice& storedPinLockoutChanged() const = 0;
};

} // namespace tepali
