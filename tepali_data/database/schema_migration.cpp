/*
 * Creates or upgrades the tables, then makes sure the indexes exist. The stored version decides
 * between onCreate, onUpgrade and neither, and the new version is written before the commit, so
 * tables and version change together or not at all.
 */
#include "tepali_data/database/schema_migration.h"

#include "tepali_data/database/database_tables.h"
#include "tepali_data/database/sqlite_connection.h"
#include "tepali_data/database/transaction.h"

namespace tepali {

void SchemaMigration::onCreate(Transaction& transaction) const {
    const DatabaseTables& tables = DatabaseTables::instance();
    for (const TableSchema* schema :
         {&tables.localRecords.schema(), &tables.outboxOps.schema(), &tables.mirrorRows.schema(),
          &tables.syncCursors.schema(), &tables.deviceSettings.schema()}) {
        transaction.execute(schema->createStatement());
    }
}

void SchemaMigration::onUpgrade(Transaction& transaction, int fromVersion) const {
    if (fromVersion < 2) {
        transaction.execute(DatabaseTables::instance().localRecords.schema().createStatement());
    }
}

// Has to follow the table steps, because an index needs its table: in a version 1 file
// local_records exists only after onUpgrade.
void SchemaMigration::beforeOpen(Transaction& transaction) const {
    transaction.execute(QStringLiteral(
        "CREATE INDEX IF NOT EXISTS local_records_ticket ON local_records (entity, ticket_id)"));
    transaction.execute(QStringLiteral(
        "CREATE INDEX IF NOT EXISTS local_records_session ON local_records (entity, cash_session_id)"));
    transaction.execute(
        QStringLiteral("CREATE INDEX IF NOT EXISTS local_records_state ON local_records (entity, state)"));
    transaction.execute(
        QStringLiteral("CREATE INDEX IF NOT EXISTS outbox_ops_synced ON outbox_ops (synced_at)"));
}

void SchemaMigration::run(SqliteConnection& connection) const {
    // One transaction, so that a crash mid-way leaves the file as it was rather than half-migrated.
    connection.execute(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        Transaction transaction(connection);
        // SQLite answers 0 for a file whose version was never set, which marks a new file. The
        // write lock is already held here, so no other connection can change the version before it
        // is stored.
        const int stored = connection.userVersion();
        if (stored == 0) {
            onCreate(transaction);
        } else if (stored < currentVersion) {
            onUpgrade(transaction, stored);
        }
        beforeOpen(transaction);
        if (stored != currentVersion) {
            connection.setUserVersion(currentVersion);
        }
        connection.execute(QStringLiteral("COMMIT"));
    } catch (...) {
        // Also covers a COMMIT that fails and leaves the transaction open.
        connection.rollbackQuietly();
        throw;
    }
}

} // namespace tepali
