/*
 * Defines the logging categories with warnings as the lowest level shown by default; the quoted
 * names are what logging rules match.
 */
#include "tepali_data/logging/log_categories.h"

namespace tepali {

Q_LOGGING_CATEGORY(databaseLog, "tepali.database", QtWarningMsg)
Q_LOGGING_CATEGORY(syncLog, "tepali.sync", QtWarningMsg)
Q_LOGGING_CATEGORY(backendLog, "tepali.backend", QtWarningMsg)
Q_LOGGING_CATEGORY(kitchenLinkLog, "tepali.kitchen-link", QtWarningMsg)
Q_LOGGING_CATEGORY(printingLog, "tepali.printing", QtWarningMsg)
Q_LOGGING_CATEGORY(posLog, "tepali.pos", QtWarningMsg)

} // namespace tepali
