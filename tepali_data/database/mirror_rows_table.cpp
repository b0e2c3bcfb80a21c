/*
 * Maps mirror_rows in both directions: insert collects column values for a write, fromRow turns a
 * result row into a MirrorRow, and the table constructor declares the columns. The column names
 * are repeated as plain text in all three places, so a rename has to be made in each of them.
 */
#include "tepali_data/database/mirror_rows_table.h"

#include <utility>

namespace tepali {

MirrorRow::MirrorRow(QString entity, QString id, QString businessId, qint64 syncSeq, QString payload)
    : m_entity(std::move(entity))
    , m_id(std::move(id))
    , m_businessId(std::move(businessId))
    , m_syncSeq(syncSeq)
    , m_payload(std::move(payload)) {}

// Uses the strict readers, so a NULL or a column left out of the SELECT throws a FormatError
// instead of giving a half-filled row.
MirrorRow MirrorRow::fromRow(const SqlRow& row) {
    return MirrorRow(row.text(QStringLiteral("entity")), row.text(QStringLiteral("id")),
                     row.text(QStringLiteral("business_id")), row.integer(QStringLiteral("sync_seq")),
                     row.text(QStringLiteral("payload")));
}

// Uses the C++ field names, such as businessId, not the column names. The hash is built from this
// text too.
RowDescription MirrorRow::describe() const {
    RowDescription description(QStringLiteral("MirrorRow"));
    description.field("entity", m_entity)
        .field("id", m_id)
        .field("businessId", m_businessId)
        .field("syncSeq", m_syncSeq)
        .field("payload", m_payload);
    return description;
}

MirrorRowsCompanion MirrorRowsCompanion::insert(const QString& entity, const QString& id,
                                                const QString& businessId, qint64 syncSeq,
                                                const QString& payload) {
    return MirrorRowsCompanion()
        .with(QStringLiteral("entity"), entity)
        .with(QStringLiteral("id"), id)
        .with(QStringLiteral("business_id"), businessId)
        .with(QStringLiteral("sync_seq"), syncSeq)
        .with(QStringLiteral("payload"), payload);
}

// The false flags match the strict reads in fromRow: a column made nullable here would also need
// an optional field and an optional read.
MirrorRowsTable::MirrorRowsTable()
    : Table(TableSchema(QStringLiteral("mirror_rows"),
                        {{QStringLiteral("entity"), ColumnType::text, false},
                         {QStringLiteral("id"), ColumnType::text, false},
                         {QStringLiteral("business_id"), ColumnType::text, false},
                         {QStringLiteral("sync_seq"), ColumnType::integer, false},
                         {QStringLiteral("payload"), ColumnType::text, false}},
                        {QStringLiteral("entity"), QStringLiteral("id")})) {}

} // namespace tepali
