/*
 * Reads a JSON whole number as a signed 64-bit value without wrapping.
 */
#include "tepali_core/json_number.h"

#include <limits>

namespace tepali {

std::optional<qint64> strictWhole(const Json& value) {
    // Unsigned values go to the range check below: 9223372036854775808 would turn negative in a
    // plain cast.
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        return value.get<qint64>();
    }
    if (value.is_number_unsigned()) {
        const auto number = value.get<quint64>();
        if (number > quint64(std::numeric_limits<qint64>::max())) {
            return std::nullopt;
        }
        return qint64(number);
    }
    return std::nullopt;
}

} // namespace tepali
