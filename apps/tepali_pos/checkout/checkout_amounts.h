#pragma once

#include "tepali_core/base/money.h"

namespace tepali {

/// The share of `due` that lines worth `ticked` pay out of a ticket worth `total`: ticked × due ÷ total
/// rounded half up to the céntimo, worked out in 128 bits so that no product of amounts overflows;
/// zero when `total` is zero.
Money shareOfDue(Money ticked, Money due, Money total);

} // namespace tepali
