#pragma once

#include <QtGlobal>

namespace tepali {

/// A product's or option's stock as the catalogue holds it now.
struct StockLevel {
    qint64 count = 0;
    /// Whether the product or option counts its stock at all.
    bool tracked = false;

    bool operator==(const StockLevel&) const = default;
};

} // namespace tepali
