/*
 * Maps "local_records" between SQL rows, typed records and value sets. Reading goes through
 * fromRow into an immutable-style record; writing starts from a companion holding the required
 * columns, to which callers add the optional ones. The schema at the end, fromRow and the
 * companion methods repeat the same column names, so a change to a column has to be made in each
 * of them.
 */
#include "tepali_data/database/local_records_table.h"

#include <utility>

namespace tepali {

// Three plain texts come first and three optional ones follow, so the compiler won't notice two
// swapped arguments of the same kind; fromRow depends on this exact order.
LocalRecord::LocalRecord(QString entity, QString id, QString businessId, std::optional<QString> ticketId,
                         std::optional<QString> cashSessionId, std::optional<QString> state,
                         QDateTime createdAt, QString payload)
    : m_entity(std::move(entity))
    , m_id(std::move(id))
    , m_businessId(std::move(businessId))
    , m_ticketId(std::move(ticketId))
    , m_cashSessionId(std::move(cashSessionId))
    , m_state(std::move(state))
    , m_createdAt(std::move(createdAt))
    , m_payload(std::move(payload)) {}

// Ticket, cash session and state are read as optional; the other texts use the plain reader.
LocalRecord LocalRecord::fromRow(const SqlRow& row) {
    return LocalRecord(row.text(QStringLiteral("entity")), row.text(QStringLiteral("id")),
                       row.text(QStringLiteral("business_id")), row.optionalText(QStringLiteral("ticket_id")),
                       row.optionalText(QStringLiteral("cash_session_id")),
                       row.optionalText(QStringLiteral("state")), row.time(QStringLiteral("created_at")),
                       row.text(QStringLiteral("payload")));
}

// Field names here are in camel case, such as "businessId", unlike the column "business_id".
RowDescription LocalRecord::describe() const {
    RowDescription description(QStringLiteral("LocalRecord"));
    description.field("entity", m_entity)
        .field("id", m_id)
        .field("businessId", m_businessId)
        .field("ticketId", m_ticketId)
        .field("cashSessionId", m_cashSessionId)
        .field("state", m_state)
        .field("createdAt", m_createdAt)
        .field("payload", m_payload);
    return description;
}

// Gives only the five required columns. Ticket, cash session and state are not part of the set
// until the matching with... method adds them.
LocalRecordsCompanion LocalRecordsCompanion::insert(const QString& entity, const QString& id,
                                                    const QString& businessId, const QDateTime& createdAt,
                                                    const QString& payload) {
    return LocalRecordsCompanion()
        .with(QStringLiteral("entity"), entity)
        .with(QStringLiteral("id"), id)
        .with(QStringLiteral("business_id"), businessId)
        .with(QStringLiteral("created_at"), sqlTime(createdAt))
        .with(QStringLiteral("payload"), payload);
}

// Returns a new set and leaves this one unchanged, so the result must be used. Passing no value
// still adds the column, which is different from not calling the method at all.
LocalRecordsCompanion LocalRecordsCompanion::withTicketId(const std::optional<QString>& ticketId) const {
    return with(QStringLiteral("ticket_id"), sqlText(ticketId));
}

LocalRecordsCompanion
LocalRecordsCompanion::withCashSessionId(const std::optional<QString>& cashSessionId) const {
    return with(QStringLiteral("cash_session_id"), sqlText(cashSessionId));
}

LocalRecordsCompanion LocalRecordsCompanion::withState(const std::optional<QString>& state) const {
    return with(QStringLiteral("state"), sqlText(state));
}

// Lets a set be built with the payload alone, starting from an empty companion, without the
// columns that insert demands.
LocalRecordsCompanion LocalRecordsCompanion::withPayload(const QString& payload) const {
    return with(QStringLiteral("payload"), payload);
}

// The flag is true for exactly the three columns that fromRow reads as optional; keep the two in
// step. The creation time is an integer column, which is why insert converts it with sqlTime and
// fromRow reads it through time().
LocalRecordsTable::LocalRecordsTable()
    : Table(TableSchema(QStringLiteral("local_records"),
                        {{QStringLiteral("entity"), ColumnType::text, false},
                         {QStringLiteral("id"), ColumnType::text, false},
                         {QStringLiteral("business_id"), ColumnType::text, false},
                         {QStringLiteral("ticket_id"), ColumnType::text, true},
                         {QStringLiteral("cash_session_id"), ColumnType::text, true},
                         {QStringLiteral("state"), ColumnType::text, true},
                         {QStringLiteral("created_at"), ColumnType::integer, false},
                         {QStringLiteral("payload"), ColumnType::text, false}},
                        {QStringLiteral("entity"), QStringLiteral("id")})) {}

} // namespace tepali
