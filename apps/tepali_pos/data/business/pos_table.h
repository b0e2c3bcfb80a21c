#pragma once

#include <optional>

#include <QString>

namespace tepali {

/// A table of the floor plan as the sale screen offers it.
struct PosTable {
    QString id;
    QString name;
    /// The dining area the table belongs to; none when the business groups no tables.
    std::optional<QString> areaName;

    bool operator==(const PosTable&) const = default;
};

} // namespace tepali
