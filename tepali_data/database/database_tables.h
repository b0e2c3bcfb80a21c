#pragma once

#include "tepali_data/database/device_settings_table.h"
#include "tepali_data/database/local_records_table.h"
#include "tepali_data/database/mirror_rows_table.h"
#include "tepali_data/database/outbox_ops_table.h"
#include "tepali_data/database/sync_cursors_table.h"

namespace tepali {

/// The five tables of the local database.
struct DatabaseTables {
    LocalRecordsTable localRecords;
    OutboxOpsTable outboxOps;
    MirrorRowsTable mirrorRows;
    SyncCursorsTable syncCursors;
    DeviceSettingsTable deviceSettings;

    /// The one shared set: table objects hold only their schema.
    static const DatabaseTables& instance();
};

} // namespace tepali
