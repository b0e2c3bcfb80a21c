/*
 * Reduces an error to a loggable reason: a JSON error keeps just its numeric id, others go through
 * `workerErrorText`.
 */
#include "tepali_data/logging/failure_reason.h"

#include "tepali_core/base/json.h"
#include "tepali_data/async/future_within.h"

namespace tepali {

QString failureReason(const std::exception& error) {
    if (const auto* json = dynamic_cast<const Json::exception*>(&error)) {
        return QStringLiteral("JSON no válido (error %1)").arg(json->id);
    }
    return workerErrorText(error);
}

} // namespace tepali
