#pragma once

#include <QLoggingCategory>

namespace tepali {

// One category per area. Warnings show by default, debug and info stay off; enable them with
// QT_LOGGING_RULES="tepali.sync.debug=true". A line says what failed and why, never a key, token,
// PIN, PIN hash or payload.
Q_DECLARE_LOGGING_CATEGORY(databaseLog)
Q_DECLARE_LOGGING_CATEGORY(syncLog)
Q_DECLARE_LOGGING_CATEGORY(backendLog)
Q_DECLARE_LOGGING_CATEGORY(kitchenLinkLog)
Q_DECLARE_LOGGING_CATEGORY(printingLog)
// The point-of-sale model: failures it swallows on purpose (a lock not renewed, a stored row
// skipped, a count not read, an order poll that failed).
Q_DECLARE_LOGGING_CATEGORY(posLog)

} // namespace tepali
