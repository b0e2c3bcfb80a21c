#pragma once

#include <QString>

#include "tepali_data/database/companion.h"
#include "tepali_data/database/row_value.h"
#include "tepali_data/database/table.h"

namespace tepali {

/// One row of "sync_cursors": how far one configuration table has been pulled.
class SyncCursor : public RowValue<SyncCursor> {
public:
    SyncCursor(QString entity, qint64 lastSyncSeq);
    static SyncCursor fromRow(const SqlRow& row);

    const QString& entity() const { return m_entity; }
    qint64 lastSyncSeq() const { return m_lastSyncSeq; }

    bool operator==(const SyncCursor&) const = default;
    /// The fields in order, for the text and JSON forms.
    RowDescription describe() const;

private:
    QString m_entity;
    qint64 m_lastSyncSeq;
};

class SyncCursorsCompanion : public Companion<SyncCursorsCompanion> {
public:
    static SyncCursorsCompanion insert(const QString& entity);
    SyncCursorsCompanion withLastSyncSeq(qint64 lastSyncSeq) const;
};

class SyncCursorsTable : public Table<SyncCursor, SyncCursorsCompanion> {
public:
    SyncCursorsTable();
};

} // namespace tepali
