#pragma once

#include "apps/tepali_pos/data/linked/linked_device_parts.h"
#include "apps/tepali_pos/startup/linked_road.h"

namespace tepali {

/// The road that opens a linked device's model over the backend's services with `options`, whose
/// clock gives way to start-up's.
LinkedRoad openLinkedDevice(LinkedDeviceOptions options = {});

} // namespace tepali
