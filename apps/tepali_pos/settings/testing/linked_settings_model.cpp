/*
 * A settings model for tests whose answers are set through plain fields and whose calls are
 * counted. What isn't overridden falls back to PrintingModel, and unlinking can be held open or
 * refused.
 */
#include "apps/tepali_pos/settings/testing/linked_settings_model.h"

#include <qcoro/qcorotimer.h>

#include "tepali_core/base/errors.h"

namespace tepali::test {

LinkedSettingsModel::LinkedSettingsModel(std::shared_ptr<FixedClock> clock)
    : PrintingModel(std::move(clock)) {}

KitchenConnection LinkedSettingsModel::kitchenConnection() const {
    return kitchen;
}

bool LinkedSettingsModel::supportsWindowsPrinters() const {
    return windows;
}

bool LinkedSettingsModel::supportsBluetoothPrinters() const {
    return bluetooth;
}

void LinkedSettingsModel::searchKitchen() {
    ++searches;
}

int LinkedSettingsModel::pendingPrints() const {
    // An unset override gives the real count; a set zero still counts as an override.
    return pending.value_or(PrintingModel::pendingPrints());
}

int LinkedSettingsModel::failedPrints() const {
    return failed.value_or(PrintingModel::failedPrints());
}

QCoro::Task<> LinkedSettingsModel::unlinkOnServer(QString) {
    ++unlinks;
    // The flag is read again after each short sleep, so a test can look at the waiting screen and
    // then release it.
    while (holdUnlink) {
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
    }
    // Checked after the wait, so a refusal can still be set while the call is held.
    if (unlinkRefusal) {
        throw PosActionException(*unlinkRefusal);
    }
}

} // namespace tepali::test
