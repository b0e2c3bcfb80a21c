#pragma once

#include "tepali_data/kitchen/lan_network.h"

namespace tepali {

/// A scanner that knows no local address, so that it never probes a network: tests reach their
/// display through the endpoints they give.
KitchenScanner silentKitchenScanner();

} // namespace tepali
