/*
 * Builds the shared table set once, on first use.
 */
#include "tepali_data/database/database_tables.h"

namespace tepali {

const DatabaseTables& DatabaseTables::instance() {
    static const DatabaseTables tables;
    return tables;
}

} // namespace tepali
