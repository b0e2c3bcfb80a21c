#pragma once

#include "tepali_core/base/json_fields.h"

namespace tepali {

/// How the inboxes' records (QR and link orders, payment alerts) word their failures: a key missing or
/// of the wrong type fails the whole reading with one format error, "«id» falta o no es válido en un
/// pedido QR".
constexpr JsonRecord inboxRecord(const char* name) {
    constexpr const char* invalid = "«%1» falta o no es válido en %2";
    return {name, JsonErrorKind::format, invalid, JsonErrorKind::format, invalid};
}

} // namespace tepali
