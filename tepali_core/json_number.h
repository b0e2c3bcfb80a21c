#pragma once

#include <optional>

#include <QtGlobal>

#include "tepali_core/json.h"

namespace tepali {

/// The value when it is a JSON whole number (no fraction part written, within 64 bits); none for
/// fractions, numeric texts and everything else. Stored counters and build numbers are read this way.
std::optional<qint64> strictWhole(const Json& value);

} // namespace tepali
