/*
 * Opens a device through the same road as start-up, with the tests' clock, timings and scanner,
 * and waits in the constructor until the model is ready. The model runs on the client and database
 * of `device`, so it has to go before `device` does.
 */
#include "apps/tepali_pos/sale/testing/road_device.h"

#include <utility>

#include <gtest/gtest.h>

#include "apps/tepali_pos/startup/open_linked_device.h"
#include "tepali_data/testing/await_task.h"
#include "tepali_data/testing/silent_kitchen_scanner.h"

namespace tepali::test {

RoadDevice::RoadDevice(LinkedBusiness& business, QString deviceId, QString series, QString letter)
    : device(business, std::move(deviceId), std::move(series), std::move(letter)) {
    LinkedDeviceOptions options;
    options.clock = business.clock;
    options.timings = device.timings;
    options.printerPlatform = {};
    options.kitchenScanner = silentKitchenScanner();
    options.kitchenTimings = device.kitchenTimings;
    // The road hands out its back end while it builds; the address is kept without owning it.
    const LinkedRoad road =
        openLinkedDevice(std::move(options), [this](LinkedBackend& built) { m_backend = &built; });
    LinkedOpening opening{
        .client = device.client,
        .database = device.database,
        .identity = DeviceIdentity(LinkedBusiness::businessId, QStringLiteral("Cevichería Rosa"),
                                   device.deviceId, QStringLiteral("pos"),
                                   QStringLiteral("Caja ") + device.letter, device.series, device.letter),
        .clock = business.clock,
        .setStatus = [](const QString&) {},
    };
    m_data = awaitTask(road(std::move(opening)));
}

RoadDevice::~RoadDevice() {
    // The destructor's body runs before the members go, so `device` is still whole here.
    if (m_data) {
        m_data->dispose();
        m_data.reset();
    }
}

} // namespace tepali::test
