/*
 * Gives a row of local_records three shapes: a value to read, a companion that collects the
 * columns to write, and a table type that ties the two together. A row is written through a
 * companion and comes back through fromRow as a LocalRecord. The record has no setters, so a
 * change goes through another companion instead of an edited value.
 */
#pragma once

#include <optional>

#include <QDateTime>
#include <QString>

#include "tepali_data/database/companion.h"
#include "tepali_data/database/row_value.h"
#include "tepali_data/database/table.h"

namespace tepali {

/// One row of "local_records": an operation record of this device or of another device of the business.
class LocalRecord : public RowValue<LocalRecord> {
public:
    LocalRecord(QString entity, QString id, QString businessId, std::optional<QString> ticketId,
                std::optional<QString> cashSessionId, std::optional<QString> state, QDateTime createdAt,
                QString payload);
    static LocalRecord fromRow(const SqlRow& row);

    const QString& entity() const { return m_entity; }
    const QString& id() const { return m_id; }
    const QString& businessId() const { return m_businessId; }
    const std::optional<QString>& ticketId() const { return m_ticketId; }
    const std::optional<QString>& cashSessionId() const { return m_cashSessionId; }
    const std::optional<QString>& state() const { return m_state; }
    const QDateTime& createdAt() const { return m_createdAt; }
    const QString& payload() const { return m_payload; }

    // Compares field by field, with the payload as plain text, so payloads that differ by a single
    // space make two records unequal.
    bool operator==(const LocalRecord&) const = default;
    /// The fields in order, for the text and JSON forms.
    RowDescription describe() const;

private:
    QString m_entity;
    QString m_id;
    QString m_businessId;
    // This field and the next two may be missing. An empty optional is not the same as an empty
    // text, and equality tells them apart.
    std::optional<QString> m_ticketId;
    std::optional<QString> m_cashSessionId;
    std::optional<QString> m_state;
    QDateTime m_createdAt;
    QString m_payload;
};

class LocalRecordsCompanion : public Companion<LocalRecordsCompanion> {
public:
    // Leaves out the three optional fields; a caller that has them chains the with methods on the
    // result.
    static LocalRecordsCompanion insert(const QString& entity, const QString& id, const QString& businessId,
                                        const QDateTime& createdAt, const QString& payload);
    LocalRecordsCompanion withTicketId(const std::optional<QString>& ticketId) const;
    LocalRecordsCompanion withCashSessionId(const std::optional<QString>& cashSessionId) const;
    LocalRecordsCompanion withState(const std::optional<QString>& state) const;
    LocalRecordsCompanion withPayload(const QString& payload) const;
};

class LocalRecordsTable : public Table<LocalRecord, LocalRecordsCompanion> {
public:
    LocalRecordsTable();
};

} // namespace tepali
