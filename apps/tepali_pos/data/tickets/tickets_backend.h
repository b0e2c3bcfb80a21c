#pragma once

#include <optional>

#include <QString>

#include "tepali_core/sale/numbering.h"
#include "tepali_data/async/change_notice.h"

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
    /// The order counter stored under this device's letter as the back end last read it; none before
    /// it read one, and always in the demonstration, which reads nothing.
    virtual std::optional<OrderNumberCounter> storedOrderCounter() const = 0;
    /// Announced once a stored counter was read; the tickets load it.
    virtual const ChangeNotice& storedOrderCounterChanged() const = 0;
};

} // namespace tepali
