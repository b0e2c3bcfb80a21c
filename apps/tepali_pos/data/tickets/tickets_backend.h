#pragma once

#include <QString>

#include "tepali_core/sale/numbering.h"

namespace tepali {

/// What the tickets ask of the model's back end beyond storing their events: this device's order
/// numbering.
class TicketsBackend {
public:
    virtual ~TicketsBackend() = default;

    /// The letter of this device's daily order numbers.
    virtual QString orderLetter() const = 0;
    /// Stores the order counter as the device setting; nothing in the demonstration.
    virtual void saveOrderCounter(const OrderNumberCounter& counter) = 0;
};

} // namespace tepali
