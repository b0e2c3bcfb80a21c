/*
 * Reads a JSON payload kept on the device, throwing an error that carries the raw text unless it
 * is an object.
 */
#include "tepali_data/operations/stored_payload.h"

#include <utility>

#include "tepali_core/base/errors.h"

namespace tepali {

Json storedPayload(const QString& payload) {
    auto object = parseJson(payload);
    if (!object || !object->is_object()) {
        throw FormatError(QStringLiteral("Un registro guardado en el equipo no es un objeto JSON"), payload);
    }
    return std::move(*object);
}

} // namespace tepali
