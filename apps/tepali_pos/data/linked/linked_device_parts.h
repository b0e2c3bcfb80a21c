#pragma once

#include <memory>

#include "apps/tepali_pos/data/linked/linked_backend.h"

namespace tepali {

class BackendClient;

/// What a linked device's back end takes besides the backend: its clock and periods, which tests
/// shorten, and the search for the kitchen display, which tests keep off every network.
struct LinkedDeviceOptions {
    std::shared_ptr<const Clock> clock = Clock::system();
    LinkedBackendTimings timings{};
    PrinterPlatform printerPlatform = PrinterPlatform::current();
    KitchenScanner kitchenScanner = KitchenScanner::standard();
    KitchenClientTimings kitchenTimings{};
};

/// The back end's parts for the device `identity` over its open `database`: every backend service over
/// `client` with its own time limits, and product photos from the storage bucket "carta".
LinkedBackendParts linkedDeviceParts(const std::shared_ptr<BackendClient>& client,
                                     std::shared_ptr<TepaliLocalDatabase> database, DeviceIdentity identity,
                                     LinkedDeviceOptions options = {});

} // namespace tepali
