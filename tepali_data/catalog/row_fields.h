#pragma once

#include <string_view>

#include <QString>

#include "tepali_core/base/json.h"

namespace tepali::row_fields {

// Readers of mirrored configuration rows, as the back office may have written them.

/// The text under `key`, an empty text included; anything else raises the format error
/// "Falta «key» en una fila del catálogo".
QString text(const Json& row, std::string_view key);

/// A whole number unchanged, a fractional one truncated toward zero, a text parsed as a decimal whole
/// number; 0 for a text that does not parse and for anything else, a missing key included.
qint64 whole(const Json& row, std::string_view key);

/// True unless "active" is exactly false.
bool active(const Json& row);

/// True only when the value under `key` is exactly true.
bool isTrue(const Json& row, std::string_view key);

/// The value under `key`, or null when the row lacks it.
Json valueOf(const Json& row, std::string_view key);

/// Raises the type error "«key» no es válido en una fila del catálogo" unless the value under `key` is
/// absent, null or passes `accepts`.
template <typename Accepts> void requireType(const Json& row, std::string_view key, Accepts accepts);

[[noreturn]] void typeFailure(std::string_view key);

template <typename Accepts> void requireType(const Json& row, std::string_view key, Accepts accepts) {
    const Json value = valueOf(row, key);
    if (!value.is_null() && !accepts(value)) {
        typeFailure(key);
    }
}

} // namespace tepali::row_fields
