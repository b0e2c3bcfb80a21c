#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include <QString>
#include <QTimer>

#include "tepali_core/base/clock.h"
#include "tepali_data/device/device_identity.h"

namespace tepali {

class CustomerDirectory;
class DeviceSettingsStore;
class MirrorStore;
class OperationsStore;
class OutboxRepository;
class PosData;
class TepaliLocalDatabase;

/// The periods and bounded waits of a linked device; tests shorten them.
struct LinkedBackendTimings {
    std::chrono::milliseconds configTick{std::chrono::seconds(60)};
    std::chrono::milliseconds operationsTick{std::chrono::seconds(15)};
    /// How old the last full configuration download may get before the next pull is a full one.
    std::chrono::seconds fullPullAge{std::chrono::hours(12)};
    /// The wait for pending uploads before unlinking, before releasing a ticket lock and before
    /// reading the cash history.
    std::chrono::milliseconds unlinkUploadWait{std::chrono::seconds(60)};
    std::chrono::milliseconds unlockUploadWait{std::chrono::seconds(10)};
    std::chrono::milliseconds historyUploadWait{std::chrono::seconds(5)};
};

/// What every part of a linked device's back end works with: the device, its open file with the
/// stores over it, the clock, the periods, and the model once attached. The back end holds it and its
/// parts hold it by reference, so that none of them outlives the back end.
struct LinkedContext {
    LinkedContext(std::shared_ptr<TepaliLocalDatabase> database, DeviceIdentity identity,
                  std::shared_ptr<const Clock> clock, LinkedBackendTimings timings);

    /// Writes a device setting without waiting; a failure is only logged.
    void writeSetting(const QString& name, const QString& value) const;

    /// The model that owns the back end, from `attach` on; a body looks for it after each wait, since
    /// the back end goes with it.
    PosData* model = nullptr;
    const std::shared_ptr<const Clock> clock;
    const DeviceIdentity identity;
    const std::shared_ptr<TepaliLocalDatabase> database;
    const LinkedBackendTimings timings;
    const std::shared_ptr<DeviceSettingsStore> settings;
    const std::shared_ptr<MirrorStore> mirror;
    const std::shared_ptr<OutboxRepository> outbox;
    const std::shared_ptr<CustomerDirectory> customerDirectory;
    const std::shared_ptr<OperationsStore> operations;
};

/// A running timer that calls `tick` every `period`; its owner keeps it, so that the ticks go with it.
std::unique_ptr<QTimer> startedTimer(std::chrono::milliseconds period, std::function<void()> tick);

} // namespace tepali
