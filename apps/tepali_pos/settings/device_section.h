#pragma once

#include <functional>

#include "apps/tepali_pos/data/signin/pos_worker.h"

class QWidget;

namespace tepali {

class PosData;

/// The body of the device section: who this device is in the business, its receipt series and order
/// letter, the app's version and, on a linked device given `onUnlinked`, the unlink card.
QWidget* deviceSection(PosData& data, // the back end's names and series, and the unlink card's PIN check
                       const PosWorker& worker, const std::function<void()>& onUnlinked);

} // namespace tepali
