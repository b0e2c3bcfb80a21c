#pragma once

#include <optional>
#include <utility>

#include "tepali_data/database/table_schema.h"
#include "tepali_data/database/transaction.h"

namespace tepali {

/// A table object of the typed layer: typed rows out (`Row::fromRow`), typed value sets in
/// (`Companion::values`). Conditions and orderings are SQL written by the calling store with "?"
/// placeholders, bound to `parameters`. Every operation runs inside the given transaction.
template <typename Row, typename Companion> class Table {
public:
    explicit Table(TableSchema schema)
        : m_schema(std::move(schema)) {}

    const TableSchema& schema() const { return m_schema; }

    void insert(Transaction& transaction, const Companion& row) const {
        transaction.execute(sql::insert(m_schema, row.values()), row.values().values());
    }

    void upsert(Transaction& transaction, const Companion& row) const {
        transaction.execute(sql::upsert(m_schema, row.values()), row.values().values());
    }

    /// Sets the given columns on the rows that match; answers how many changed.
    qint64 update(Transaction& transaction, const Companion& changes, const QString& condition,
                  const QList<SqlValue>& parameters = {}) const {
        transaction.execute(sql::update(m_schema, changes.values(), condition),
                            changes.values().values() + parameters);
        return transaction.changes();
    }

    /// Rows matching `clauses` ("WHERE ... ORDER BY ... LIMIT ?"; empty for every row).
    QList<Row> select(Transaction& transaction, const QString& clauses = {},
                      const QList<SqlValue>& parameters = {}) const {
        QList<Row> rows;
        for (const SqlRow& row : transaction.select(sql::select(m_schema, clauses), parameters)) {
            rows.append(Row::fromRow(row));
        }
        return rows;
    }

    std::optional<Row> selectFirst(Transaction& transaction, const QString& clauses = {},
                                   const QList<SqlValue>& parameters = {}) const {
        const auto row = transaction.selectFirst(sql::select(m_schema, clauses), parameters);
        if (!row) {
            return std::nullopt;
        }
        return Row::fromRow(*row);
    }

    qint64 count(Transaction& transaction, const QString& condition = {},
                 const QList<SqlValue>& parameters = {}) const {
        return transaction.select(sql::count(m_schema, condition), parameters)
            .constFirst()
            .integer(QStringLiteral("n"));
    }

    /// Deletes the rows that match; answers how many went.
    qint64 remove(Transaction& transaction, const QString& condition,
                  const QList<SqlValue>& parameters = {}) const {
        transaction.execute(sql::remove(m_schema, condition), parameters);
        return transaction.changes();
    }

private:
    TableSchema m_schema;
};

} // namespace tepali
