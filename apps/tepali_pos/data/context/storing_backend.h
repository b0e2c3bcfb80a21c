#pragma once

#include <qcoro/qcorotask.h>

#include "tepali_core/events/events.h"

namespace tepali {

/// Where the events the model's operations decided are kept: the tickets, the cash and a charge
/// store theirs through it.
class StoringBackend {
public:
    virtual ~StoringBackend() = default;

    /// Stores the event (linked device) or applies its stock change (demonstration).
    virtual QCoro::Task<> persist(PosEvent event) = 0;
};

} // namespace tepali
