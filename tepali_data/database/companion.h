#pragma once

#include "tepali_data/database/table_schema.h"

namespace tepali {

/// Base of the typed value sets of each table: `with...` methods return a copy with one more column
/// given. A default-built value set gives no column (for updates).
template <typename Self> class Companion {
public:
    const ValueSet& values() const { return m_values; }

protected:
    Self with(const QString& column, SqlValue value) const {
        Self copy = static_cast<const Self&>(*this);
        copy.m_values = m_values.with(column, std::move(value));
        return copy;
    }

private:
    ValueSet m_values;
};

} // namespace tepali
