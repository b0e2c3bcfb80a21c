#pragma once

#include <QString>

namespace tepali {

/// Which incoming orders ring for a worker: QR table orders, link orders, both or neither.
struct OrderAlerts {
    bool tables = true;
    bool delivery = true;

    /// The Spanish text of the choice, as the settings show it.
    QString label() const;

    bool operator==(const OrderAlerts&) const = default;
};

} // namespace tepali
