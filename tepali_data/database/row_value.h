#pragma once

#include <QHashFunctions>
#include <QString>

#include "tepali_core/base/json.h"
#include "tepali_data/database/row_description.h"

namespace tepali {

/// Base of the row values: the text and JSON forms and the hash, all from the row's `describe()`.
/// Equal rows have equal text forms, so they hash alike.
template <typename Self> class RowValue {
public:
    QString toString() const { return static_cast<const Self&>(*this).describe().text(); }
    Json toJson() const { return static_cast<const Self&>(*this).describe().json(); }
    bool operator==(const RowValue&) const = default;

    friend size_t qHash(const Self& row, size_t seed = 0) { return qHash(row.toString(), seed); }
};

} // namespace tepali
