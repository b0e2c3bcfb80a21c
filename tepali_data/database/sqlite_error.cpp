/*
 * Keeps the extended code whole; code() masks it, so 1299 gives 19.
 */
#include "tepali_data/database/sqlite_error.h"

#include <utility>

namespace tepali {

SqliteError::SqliteError(QString message, int extendedCode)
    : TepaliError(std::move(message))
    , m_extendedCode(extendedCode) {}

} // namespace tepali
