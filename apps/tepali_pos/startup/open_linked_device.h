#pragma once

#include <functional>

#include "apps/tepali_pos/data/linked/linked_device_parts.h"
#include "apps/tepali_pos/startup/linked_road.h"

namespace tepali {

/// The road that opens a linked device's model over the backend's services with `options`, whose
/// clock gives way to start-up's. It hands `built`, when given, the device's back end before starting
/// it: a test keeps it to read the device's own figures for as long as the model lives.
LinkedRoad openLinkedDevice(LinkedDeviceOptions options = {}, std::function<void(LinkedBackend&)> built = {});

} // namespace tepali
