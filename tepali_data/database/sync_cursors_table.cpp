/*
 * Maps a sync_cursors row between its SQL columns and a typed value. Rows are read by column name,
 * so fromRow, the companion and the schema must spell "entity" and "last_sync_seq" alike.
 */
#include "tepali_data/database/sync_cursors_table.h"

#include <utility>

namespace tepali {

SyncCursor::SyncCursor(QString entity, qint64 lastSyncSeq)
    : m_entity(std::move(entity))
    , m_lastSyncSeq(lastSyncSeq) {}

SyncCursor SyncCursor::fromRow(const SqlRow& row) {
    return SyncCursor(row.text(QStringLiteral("entity")), row.integer(QStringLiteral("last_sync_seq")));
}

RowDescription SyncCursor::describe() const {
    RowDescription description(QStringLiteral("SyncCursor"));
    description.field("entity", m_entity).field("lastSyncSeq", m_lastSyncSeq);
    return description;
}

// Sets only the key; when inserted without withLastSyncSeq, the cursor starts at the column's
// default, 0.
SyncCursorsCompanion SyncCursorsCompanion::insert(const QString& entity) {
    return SyncCursorsCompanion().with(QStringLiteral("entity"), entity);
}

SyncCursorsCompanion SyncCursorsCompanion::withLastSyncSeq(qint64 lastSyncSeq) const {
    return with(QStringLiteral("last_sync_seq"), lastSyncSeq);
}

// With entity as the whole primary key there is one cursor per entity, and an upsert overwrites
// it.
SyncCursorsTable::SyncCursorsTable()
    : Table(TableSchema(QStringLiteral("sync_cursors"),
                        {{QStringLiteral("entity"), ColumnType::text, false},
                         {QStringLiteral("last_sync_seq"), ColumnType::integer, false, true}},
                        {QStringLiteral("entity")})) {}

} // namespace tepali
