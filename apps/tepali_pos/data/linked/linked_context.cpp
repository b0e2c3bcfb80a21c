/*
 * Builds the local stores of a linked device around one shared database, so that settings, mirror,
 * outbox, customers and operations work on the same data, and offers two small helpers for
 * settings and repeating timers.
 */
#include "apps/tepali_pos/data/linked/linked_context.h"

#include <utility>

#include <qcoro/qcorotask.h>

#include "tepali_core/base/ids.h"
#include "tepali_data/customers/customer_directory.h"
#include "tepali_data/device/device_settings_store.h"
#include "tepali_data/logging/failure_reason.h"
#include "tepali_data/logging/log_categories.h"
#include "tepali_data/mirror/mirror_store.h"
#include "tepali_data/operations/operations_store.h"
#include "tepali_data/outbox/outbox_repository.h"

namespace tepali {

// The parameters are moved from, so later initializers read the members instead. Members are set
// up in the order of their declaration in the class, so clock, identity and database must be
// declared before the stores that use them.
LinkedContext::LinkedContext(std::shared_ptr<TepaliLocalDatabase> openDatabase, DeviceIdentity device,
                             std::shared_ptr<const Clock> time, LinkedBackendTimings periods)
    : clock(std::move(time))
    , identity(std::move(device))
    , database(std::move(openDatabase))
    , timings(periods)
    , settings(std::make_shared<DeviceSettingsStore>(database))
    , mirror(std::make_shared<MirrorStore>(database))
    , outbox(std::make_shared<OutboxRepository>(
          database, [] { return newUuidV7(); }, clock))
    , customerDirectory(
          std::make_shared<CustomerDirectory>(identity.businessId(), database, mirror, outbox, clock))
    , operations(
          std::make_shared<OperationsStore>(identity.businessId(), database, identity.deviceId(), clock)) {}

// Returns without waiting for the write. The inner coroutine takes all it needs as parameters by
// value and captures nothing, since the lambda is gone while the write may still be running.
void LinkedContext::writeSetting(const QString& name, const QString& value) const {
    auto write = [](std::shared_ptr<DeviceSettingsStore> store, QString key, QString text) -> QCoro::Task<> {
        try {
            auto stored = store->write(key, text);
            co_await std::move(stored);
        } catch (const std::exception& error) {
            // Nobody awaits the write, so the log is the only place where a failure shows.
            qCWarning(databaseLog) << "No se guardó el ajuste" << key << failureReason(error);
        }
    };
    write(settings, name, value);
}

// The first tick comes after one full period, not at once. The caller owns the timer, and
// destroying it ends the ticks.
std::unique_ptr<QTimer> startedTimer(std::chrono::milliseconds period, std::function<void()> tick) {
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(period);
    QObject::connect(timer.get(), &QTimer::timeout, timer.get(), std::move(tick));
    timer->start();
    return timer;
}

} // namespace tepali
