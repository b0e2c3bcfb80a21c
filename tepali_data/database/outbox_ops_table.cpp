/*
 * Carries queued operations to and from outbox_ops. A companion starts from insert with the four
 * values known at queuing time, the with methods set the columns that change later, and fromRow
 * reads the whole row back. Times are stored as whole seconds, so a time read back can lack the
 * fraction it was written with.
 */
#include "tepali_data/database/outbox_ops_table.h"

#include <utility>

namespace tepali {

OutboxOp::OutboxOp(QString id, QString entity, QString payloadJson, QDateTime createdAt, qint64 attempts,
                   std::optional<QString> lastError, std::optional<QDateTime> syncedAt)
    : m_id(std::move(id))
    , m_entity(std::move(entity))
    , m_payloadJson(std::move(payloadJson))
    , m_createdAt(std::move(createdAt))
    , m_attempts(attempts)
    , m_lastError(std::move(lastError))
    , m_syncedAt(std::move(syncedAt)) {}

// NULL is a normal state for last_error and synced_at, so they go through the optional readers;
// the other five columns throw a FormatError on NULL.
OutboxOp OutboxOp::fromRow(const SqlRow& row) {
    return OutboxOp(row.text(QStringLiteral("id")), row.text(QStringLiteral("entity")),
                    row.text(QStringLiteral("payload_json")), row.time(QStringLiteral("created_at")),
                    row.integer(QStringLiteral("attempts")), row.optionalText(QStringLiteral("last_error")),
                    row.optionalTime(QStringLiteral("synced_at")));
}

RowDescription OutboxOp::describe() const {
    RowDescription description(QStringLiteral("OutboxOp"));
    description.field("id", m_id)
        .field("entity", m_entity)
        .field("payloadJson", m_payloadJson)
        .field("createdAt", m_createdAt)
        .field("attempts", m_attempts)
        .field("lastError", m_lastError)
        .field("syncedAt", m_syncedAt);
    return description;
}

// A createdAt of 10:00:00.750 is stored as the second 10:00:00, because sqlTime keeps no fraction.
OutboxOpsCompanion OutboxOpsCompanion::insert(const QString& id, const QString& entity,
                                              const QString& payloadJson, const QDateTime& createdAt) {
    return OutboxOpsCompanion()
        .with(QStringLiteral("id"), id)
        .with(QStringLiteral("entity"), entity)
        .with(QStringLiteral("payload_json"), payloadJson)
        .with(QStringLiteral("created_at"), sqlTime(createdAt));
}

// Sets the count and does not add to it, so the caller passes the new total: 3 after the third
// try, not 1.
OutboxOpsCompanion OutboxOpsCompanion::withAttempts(qint64 attempts) const {
    return with(QStringLiteral("attempts"), attempts);
}

// An empty optional becomes an explicit NULL, which lets an update clear an earlier error. Not
// calling this method leaves the column out of the companion instead.
OutboxOpsCompanion OutboxOpsCompanion::withLastError(const std::optional<QString>& lastError) const {
    return with(QStringLiteral("last_error"), sqlText(lastError));
}

OutboxOpsCompanion OutboxOpsCompanion::withSyncedAt(const std::optional<QDateTime>& syncedAt) const {
    return with(QStringLiteral("synced_at"), sqlTime(syncedAt));
}

OutboxOpsTable::OutboxOpsTable()
    : Table(TableSchema(QStringLiteral("outbox_ops"),
                        {{QStringLiteral("id"), ColumnType::text, false},
                         {QStringLiteral("entity"), ColumnType::text, false},
                         {QStringLiteral("payload_json"), ColumnType::text, false},
                         {QStringLiteral("created_at"), ColumnType::integer, false},
                         {QStringLiteral("attempts"), ColumnType::integer, false, true},
                         {QStringLiteral("last_error"), ColumnType::text, true},
                         {QStringLiteral("synced_at"), ColumnType::integer, true}},
                        {QStringLiteral("id")})) {}

} // namespace tepali
