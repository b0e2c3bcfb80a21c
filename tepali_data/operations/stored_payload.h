#pragma once

#include <QString>

#include "tepali_core/base/json.h"

namespace tepali {

/// The JSON object of a stored payload; anything else means the file was damaged and raises a format error.
Json storedPayload(const QString& payload);

} // namespace tepali
