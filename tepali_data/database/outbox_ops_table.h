/*
 * Describes a queued operation as a value for reading, a companion for writing and a table type
 * that joins them. An OutboxOp has no setters: progress is recorded by writing a companion with
 * new attempts, error or sync time, and seen by reading the row again.
 */
#pragma once

#include <optional>

#include <QDateTime>
#include <QString>

#include "tepali_data/database/companion.h"
#include "tepali_data/database/row_value.h"
#include "tepali_data/database/table.h"

namespace tepali {

/// One row of "outbox_ops": an operation waiting for, or accepted by, the backend.
class OutboxOp : public RowValue<OutboxOp> {
public:
    OutboxOp(QString id, QString entity, QString payloadJson, QDateTime createdAt, qint64 attempts,
             std::optional<QString> lastError, std::optional<QDateTime> syncedAt);
    static OutboxOp fromRow(const SqlRow& row);

    const QString& id() const { return m_id; }
    const QString& entity() const { return m_entity; }
    const QString& payloadJson() const { return m_payloadJson; }
    const QDateTime& createdAt() const { return m_createdAt; }
    qint64 attempts() const { return m_attempts; }
    const std::optional<QString>& lastError() const { return m_lastError; }
    const std::optional<QDateTime>& syncedAt() const { return m_syncedAt; }

    // Times compare to the millisecond, so an operation built in memory with a fraction in
    // createdAt differs from the same one read back from the file.
    bool operator==(const OutboxOp&) const = default;
    /// The fields in order, for the text and JSON forms.
    RowDescription describe() const;

private:
    QString m_id;
    QString m_entity;
    QString m_payloadJson;
    QDateTime m_createdAt;
    qint64 m_attempts;
    std::optional<QString> m_lastError;
    std::optional<QDateTime> m_syncedAt;
};

class OutboxOpsCompanion : public Companion<OutboxOpsCompanion> {
public:
    static OutboxOpsCompanion insert(const QString& id, const QString& entity, const QString& payloadJson,
                                     const QDateTime& createdAt);
    // These three are const and return the companion to go on with, so the result of each call
    // must be used.
    OutboxOpsCompanion withAttempts(qint64 attempts) const;
    OutboxOpsCompanion withLastError(const std::optional<QString>& lastError) const;
    OutboxOpsCompanion withSyncedAt(const std::optional<QDateTime>& syncedAt) const;
};

class OutboxOpsTable : public Table<OutboxOp, OutboxOpsCompanion> {
public:
    OutboxOpsTable();
};

} // namespace tepali
