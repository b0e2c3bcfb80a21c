#pragma once

#include "apps/tepali_pos/data/local_pos_data.h"
#include "apps/tepali_pos/startup/linked_road.h"

namespace tepali {

/// The road that opens a linked device's model over the backend's services, with the model's
/// periods (tests shorten them).
LinkedRoad openLinkedDevice(LocalPosTimings timings = {});

} // namespace tepali
